#pragma once

#include "engine/narrative/StoryScript.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::narrative {

/// Turns the text of a story script into its program, line by line: one statement a line,
/// expressions typed against the declared globals, section names resolved at the end.
class ScriptCompiler {
public:
    static std::shared_ptr<const StoryScript> Compile(std::string_view text, std::string source,
                                                      std::vector<std::string>& errors);
};

}  // namespace engine::narrative
