#pragma once

#include "engine/events/Subscription.h"
#include "engine/narrative/Story.h"
#include "engine/narrative/Value.h"

#include <string>
#include <utility>
#include <vector>

namespace engine::narrative {
class StoryAsset;
}

namespace game {

/// Keeps the story globals and the game flags of the same names as one value during a
/// conversation: flags go into the story as it starts, and every assignment the story makes
/// is written back at once through FlagManager.Set. Globals without a flag keep their last
/// value in memory until the game ends; nothing of it is saved. No conversation may name a
/// currency (the content check refuses it): a write here would bypass its earned and spent
/// totals.
class DialogueVariables {
public:
    /// Every global of the globals story, with its starting value.
    explicit DialogueVariables(const engine::narrative::StoryAsset* loadGlobalsJSON);

    /// The flags into the story, then listens to its assignments.
    void StartListening(engine::narrative::Story& story);
    void StopListening(engine::narrative::Story& story);
    /// Each known global into the story: its flag's value (integer, bool or text flags), or
    /// the value remembered when it has no flag.
    void VariablesToStory(engine::narrative::Story& story);
    /// An assignment of the story: remembered and written to the flag of that name.
    void VariableChanged(const std::string& name, const engine::narrative::Value& value);

    const std::vector<std::pair<std::string, engine::narrative::Value>>& Variables() const { return _variables; }
    const engine::narrative::Value* Find(const std::string& name) const;

private:
    std::vector<std::pair<std::string, engine::narrative::Value>> _variables;
    engine::Subscription _listening;
};

}  // namespace game
