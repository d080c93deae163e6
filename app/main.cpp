/*
 * Runs the game from its command line: a parse failure exits with 2, otherwise the exit code is
 * Run's result.
 */
#include "app/CommandLine.h"
#include "app/GameApp.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto commandLine = app::CommandLine::Parse(args, error);
    if (!commandLine) {
        std::cerr << "prankels: " << error << "\n" << app::CommandLine::Usage();
        return 2;
    }
    return app::GameApp(std::move(*commandLine)).Run();
}
