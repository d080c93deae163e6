#pragma once

#include "engine/narrative/Value.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::narrative {

namespace detail {
struct Program;
}

/// A global a script declares: its name, kind and starting value.
struct GlobalDeclaration {
    std::string name;
    ValueKind kind = ValueKind::Int;
    Value initial;
    int line = 0;
};

/// A tag written on a line of a script, where it was written.
struct TagUse {
    std::string tag;
    int line = 0;
};

/// A story script compiled once, when its content loads, and shared by every story that runs
/// it. The format is described in docs/STORY_SCRIPTS.md.
class StoryScript {
public:
    /// Compiles the text. Each problem goes into `errors` as "source:line: message"; with any
    /// problem there is no script.
    static std::shared_ptr<const StoryScript> Compile(std::string_view text, std::string source,
                                                      std::vector<std::string>& errors);

    ~StoryScript();

    /// Where the script came from (its file), for messages.
    const std::string& Source() const { return _source; }
    /// Its globals, in the order they are declared.
    const std::vector<GlobalDeclaration>& Globals() const { return _globals; }
    /// Every tag of every line, in the order of the script.
    const std::vector<TagUse>& Tags() const { return _tags; }
    const detail::Program& Program() const { return *_program; }

private:
    StoryScript() = default;
    friend class ScriptParser;

    std::string _source;
    std::vector<GlobalDeclaration> _globals;
    std::vector<TagUse> _tags;
    std::unique_ptr<detail::Program> _program;
};

}  // namespace engine::narrative
