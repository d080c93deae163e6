#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

/// What the game was asked to do on its command line.
struct CommandLine {
    bool headless = false;
    bool fast = false;
    std::optional<long> frames;
    std::string scene;
    std::string script;
    std::string contentRoot;
    bool help = false;

    /// Parses the arguments; on a mistake returns nullopt and fills `error`.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};

}  // namespace app
