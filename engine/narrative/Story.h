#pragma once

#include "engine/events/Event.h"
#include "engine/narrative/StoryScript.h"
#include "engine/narrative/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::narrative {

/// One run of a story script: line by line, choice by choice, with its own globals. Nothing
/// of it is saved. A fault while it runs (a division by zero, a loop that never reaches a
/// line) ends the story with a logged error; it never throws.
class Story {
public:
    struct Choice {
        int Index = 0;
        std::string Text;
    };

    /// Raised inside Continue for each assignment the script makes, in order, with the
    /// global's name and new value; SetGlobal does not raise it.
    engine::Event<const std::string&, const Value&> VariableChanged;

    /// A story at the start of its first section. Without a script it has ended already.
    explicit Story(std::shared_ptr<const StoryScript> script);
    ~Story();

    /// Whether another line follows (false once the story waits for a choice or has ended).
    bool CanContinue() const { return _canContinue; }
    /// Runs to the next line and returns its text; empty when the story reached its choices
    /// or its end without one. Refused (logged) when it cannot continue.
    std::string Continue();
    /// The text and the tags of the line the last Continue reached.
    const std::string& CurrentText() const { return _text; }
    const std::vector<std::string>& CurrentTags() const { return _tags; }
    /// The choices offered now, numbered from 0.
    const std::vector<Choice>& CurrentChoices() const { return _choices; }
    /// Takes an offered choice; the story then continues where it leads. False (logged) for
    /// an index that is not offered.
    bool ChooseChoiceIndex(int index);
    /// No further line and no choice: the story is over.
    bool HasEnded() const { return _ended; }
    /// The runtime fault that ended the story, or empty.
    const std::string& Error() const { return _error; }

    /// The globals' names, in the order the script declares them.
    std::vector<std::string> GlobalNames() const;
    /// A global's value, or none for a name the script does not declare.
    std::optional<Value> GetGlobal(std::string_view name) const;
    /// Sets a global without raising VariableChanged. An int may go into a float global;
    /// any other change of kind, or an undeclared name, is refused (logged).
    bool SetGlobal(std::string_view name, const Value& value);

    const std::string& Source() const;

private:
    struct State;
    enum class Stop { Line, Wait, End, Fault };

    Stop Run(State& state, bool live);
    void Finish(Stop stop);
    void Fail(int line, const std::string& message);

    std::shared_ptr<const StoryScript> _script;
    std::unique_ptr<State> _state;
    std::string _text;
    std::vector<std::string> _tags;
    std::vector<Choice> _choices;
    std::vector<int> _choiceTargets;
    std::vector<int> _choiceSteps;
    bool _canContinue = false;
    bool _ended = true;
    std::string _error;
};

}  // namespace engine::narrative
