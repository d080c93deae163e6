#pragma once

#include "app/CommandLine.h"
#include "app/HeadlessScript.h"
#include "engine/ui/UiDriver.h"

#include <cstdint>
#include <memory>

namespace engine {
class Engine;
}

namespace app {

/// The game executable: starts the engine on the first scene (or the one asked for) and runs
/// frames headless or in a window until the frame budget, the script or a quit request ends it.
class GameApp {
public:
    /// Where a scripted run's random draws start, so the script plays the same every time.
    static constexpr uint64_t kScriptSeed = 24;

    explicit GameApp(CommandLine commandLine);
    ~GameApp();
    /// The process exit code: 0 on a clean run, 1 when a script check failed, 2 on bad input.
    int Run();

private:
    bool Start();
    int Loop(bool windowed);
    /// Tells a headless run without a script what it can be given, once.
    void SayHowToPlayHeadless() const;
    void RegisterCommands(HeadlessScript& script);
    void RegisterUiCommands(HeadlessScript& script);
    void RegisterSceneCommands(HeadlessScript& script);
    static bool HasDisplay();

    CommandLine _commandLine;
    std::unique_ptr<engine::Engine> _engine;
    std::optional<HeadlessScript> _script;
    engine::UiDriver _driver;
};

}  // namespace app
