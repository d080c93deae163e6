/*
 * Passes compilation on to ScriptCompiler.
 */
#include "engine/narrative/StoryScript.h"

#include "engine/narrative/internal/Program.h"
#include "engine/narrative/internal/ScriptCompiler.h"

namespace engine::narrative {

// Defined here because deleting the unique_ptr's detail::Program needs the complete type, which
// StoryScript.h only declares.
StoryScript::~StoryScript() = default;

std::shared_ptr<const StoryScript> StoryScript::Compile(std::string_view text, std::string source,
                                                        std::vector<std::string>& errors) {
    return ScriptCompiler::Compile(text, std::move(source), errors);
}

}  // namespace engine::narrative
