/*
 * Turns the argument list into a CommandLine and holds the help text that goes with it. Parse
 * walks the list once from left to right, writing into a default-filled struct, and stops at the
 * first mistake. The list must not start with the program's name, which would be refused as an
 * unknown option.
 */
#include "app/CommandLine.h"

#include "engine/util/Invariant.h"

namespace app {

const char* CommandLine::Usage() {
    return "Usage: prankels [--headless] [--frames N] [--fast] [--scene NAME] [--script FILE] [--content DIR]\n"
           "  --headless     run without a window (the default when there is no display)\n"
           "  --frames N     run N frames of 1/60 s, then quit\n"
           "  --fast         do not pace headless frames to real time\n"
           "  --scene NAME   start in that scene instead of the first one of content/build.json\n"
           "  --script FILE  run a headless input script (see README.md)\n"
           "  --content DIR  read content from DIR instead of the shipped content\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine line;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves i onto it, so the loop's own ++i then
        // steps past both. With "--frames 30 --fast", i goes from 0 to 1 here and to 2 for
        // "--fast". The next argument is taken whatever it looks like: "--scene --fast" asks for a
        // scene called "--fast".
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == "--headless") {
            line.headless = true;
        } else if (a == "--fast") {
            line.fast = true;
        } else if (a == "--help" || a == "-h") {
            line.help = true;
        } else if (a == "--frames") {
            auto v = value("a number of frames");
            if (!v) return std::nullopt;
            auto n = engine::Invariant::ParseInt(*v);
            // Zero is accepted and differs from leaving the option out, which is why frames is an
            // optional.
            if (!n || *n < 0) {
                error = "--frames needs a number of frames, not '" + *v + "'";
                return std::nullopt;
            }
            line.frames = static_cast<long>(*n);
        } else if (a == "--scene") {
            auto v = value("a scene name");
            if (!v) return std::nullopt;
            line.scene = *v;
        } else if (a == "--script") {
            auto v = value("a script file");
            if (!v) return std::nullopt;
            line.script = *v;
        } else if (a == "--content") {
            auto v = value("a content folder");
            if (!v) return std::nullopt;
            line.contentRoot = *v;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return line;
}

}  // namespace app
