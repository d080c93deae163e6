/*
 * Runs the game from start to exit code. Run loads the script, if there is one, creates the
 * engine, lets Start check and load the first scene, and then hands over to Loop. Loop steps
 * fixed-length frames until a signal, the frame budget, the script or the engine ends them. Script
 * commands are registered as handlers that act through the engine, the UI driver and the game's
 * managers. A handler reports a mistake as error text, which fails the script and ends the run
 * with exit code 1.
 */
#include "app/GameApp.h"

#include "app/KeyboardControls.h"
#include "app/PlayerCommands.h"
#include "app/QuestCommands.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioModule.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Engine.h"
#include "engine/util/Random.h"
#include "engine/platform/Preferences.h"
#include "engine/core/FramePacer.h"
#include "engine/core/SceneManager.h"
#include "engine/net/HttpModule.h"
#include "engine/core/GameObject.h"
#include "engine/presentation/WindowPresenter.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Text.h"
#include "engine/util/Invariant.h"
#include "flow/scenes/SceneTransitionManager.h"
#include "flow/ui/UIManager.h"
#include "flow/ui/UIView.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace app {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Set by the signal handler and polled by Loop at the top of each frame, so the engine is shut
// down from the loop and not from inside the handler.
std::atomic<bool> g_stopRequested{false};

void OnSignal(int) { g_stopRequested = true; }

// Turns a driver outcome into a command result: success becomes an empty result, which the script
// treats as done at once, and a failure carries the driver's reason after the command's name.
HeadlessScript::Result Done(const engine::UiDriver::Outcome& outcome, const std::string& command) {
    if (outcome) return {};
    return {nullptr, command + ": " + outcome.reason};
}

// Puts words back together with single spaces, so the last argument of a command may hold spaces
// without quotes: for "expect-text Title Game Over", joining from 1 gives "Game Over". Runs of
// several spaces survive only inside quotes. A start past the end gives an empty string.
std::string Joined(const std::vector<std::string>& words, size_t from) {
    std::string out;
    for (size_t i = from; i < words.size(); ++i) out += (i > from ? " " : "") + words[i];
    return out;
}

std::string VisibleViewNames() {
    std::string names;
    for (game::ViewConfig* config : game::UIManager::RegisteredConfigs()) {
        game::UIView* view = game::UIManager::RegisteredView(config);
        if (view && view->IsVisible()) names += (names.empty() ? "" : ", ") + config->name();
    }
    return names.empty() ? "none" : names;
}

// The scene's file is the content folder's own or, when its build list builds on a base
// folder, the base's.
bool SceneFileExists(const std::filesystem::path& root, const std::string& scene) {
    const std::filesystem::path file = std::filesystem::path("scenes") / (scene + ".json");
    std::error_code ec;
    if (std::filesystem::is_regular_file(root / file, ec)) return true;
    std::ifstream in(root / "build.json");
    // Parsing with exceptions turned off yields a discarded value for a missing or malformed file.
    // That value is not an object, so the checks below answer false instead of throwing. Only one
    // level of base is followed: a base's own "base" is not looked at.
    const nlohmann::json build = nlohmann::json::parse(in, nullptr, false);
    const auto base = build.is_object() ? build.find("base") : build.end();
    return build.is_object() && base != build.end() && base->is_string() &&
           std::filesystem::is_regular_file(root / base->get<std::string>() / file, ec);
}

}  // namespace

GameApp::GameApp(CommandLine commandLine) : _commandLine(std::move(commandLine)) {}

// Defined here because the header only forward-declares Engine, and destroying the unique_ptr
// needs the complete type.
GameApp::~GameApp() = default;

// A variable that is set but empty counts as no display.
bool GameApp::HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

int GameApp::Run() {
    if (_commandLine.help) {
        std::cout << CommandLine::Usage();
        return 0;
    }
    // The script is read before the engine is created, so an unreadable file ends the run with 2
    // before any content is opened.
    if (!_commandLine.script.empty()) {
        std::string error;
        _script = HeadlessScript::Load(_commandLine.script, error);
        if (!_script) {
            std::cerr << "prankels: " << error << "\n";
            return 2;
        }
    }
    engine::Engine::Options options;
    options.runBootHooks = true;
    if (!_commandLine.contentRoot.empty()) options.contentRoot = _commandLine.contentRoot;
    _engine = std::make_unique<engine::Engine>(options);
    // A script plays out the same on every run: its minigames' draws come from one seed.
    if (_script) engine::Random::Seed(kScriptSeed);
    // Read before the first frame: the store holds the whole save, which may run to megabytes.
    engine::Preferences::Load();
    // Failures in Start have already been explained on stderr, so only the exit code is left to
    // give.
    if (!Start()) return 2;
    // A script keeps the run windowless even when a display exists. Without a script, a missing
    // display has the same effect as --headless.
    bool windowed = !_commandLine.headless && HasDisplay() && !_script;
    if (!windowed && !_script) SayHowToPlayHeadless();
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    return Loop(windowed);
}

// Checks from the outside in, so that the message names the first thing that is wrong: the build
// list, then a scene to start in, then its place in the list, then its file. A false from here, or
// from the load itself, makes Run return 2.
bool GameApp::Start() {
    engine::ContentStore& content = _engine->content();
    const std::filesystem::path buildList = content.Root() / "build.json";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(buildList, ec)) {
        std::cerr << "prankels: there is no " << buildList.string() << ": " << content.Root().string()
                  << " is not a content folder\n";
        return false;
    }
    // An empty name means --scene was not given, and the first listed scene is used. If that is
    // empty too, the list has no scenes.
    std::string scene = _commandLine.scene.empty() ? content.SceneNameAt(0) : _commandLine.scene;
    if (scene.empty()) {
        std::cerr << "prankels: " << buildList.string() << " lists no scenes\n";
        return false;
    }
    if (!content.HasScene(scene)) {
        std::cerr << "prankels: no scene named '" << scene << "' in " << buildList.string() << "\n";
        return false;
    }
    // Loading a scene without its file would run an empty scene as though all were well.
    if (!SceneFileExists(content.Root(), scene)) {
        std::cerr << "prankels: " << buildList.string() << " lists the scene '" << scene << "', but there is no "
                  << (content.Root() / "scenes" / (scene + ".json")).string() << "\n";
        return false;
    }
    engine::Log::Info("Starting in scene '{}'", scene);
    return _engine->scenes().LoadSceneNow(scene);
}

void GameApp::SayHowToPlayHeadless() const {
    // Without a window and a script nobody can press Play: say so once, or the game just waits.
    const std::string until = _commandLine.frames ? "for " + std::to_string(*_commandLine.frames) + " frames"
                                                  : "until it is stopped (Ctrl+C)";
    std::cerr << "prankels: running headless " << until << " with no input: pass --script FILE to play an input script"
              << (HasDisplay() ? ", or leave out --headless" : ", or run it where there is a display (DISPLAY or WAYLAND_DISPLAY)")
              << " for a window\n";
}

// Must run before the first Tick, since a line whose command has no handler fails the script.
// Several handlers capture this, so the GameApp has to stay in place for as long as the script is
// ticked.
void GameApp::RegisterCommands(HeadlessScript& script) {
    script.Register("frames", [](const std::vector<std::string>& args) -> HeadlessScript::Result {
        auto n = args.empty() ? std::nullopt : engine::Invariant::ParseInt(args[0]);
        if (!n || *n < 0) return {nullptr, "frames needs a number of frames"};
        // The count sits behind a shared pointer because the task's call operator is const and
        // copies of the task must share one count. The task is first asked before any frame is
        // stepped: "frames 2" sees 2, then 1, then 0 and is done, with two frames stepped in
        // between. "frames 0" is done at once.
        auto left = std::make_shared<int64_t>(*n);
        return {[left] { return (*left)-- <= 0; }, ""};
    });
    script.Register("wait", [](const std::vector<std::string>& args) -> HeadlessScript::Result {
        auto s = args.empty() ? std::nullopt : engine::Invariant::ParseDouble(args[0]);
        if (!s || *s < 0) return {nullptr, "wait needs a number of seconds"};
        double until = engine::Time::time + *s;
        // The small slack keeps rounding in the summed frame times from costing one more frame.
        return {[until] { return engine::Time::time >= until - 1e-9; }, ""};
    });
    // Hands back no task, so the script is not held up here. Loop checks HasQuit after the tick
    // and before stepping.
    script.Register("quit", [this](const std::vector<std::string>&) -> HeadlessScript::Result {
        _engine->RequestQuit();
        return {};
    });
    RegisterUiCommands(script);
    RegisterSceneCommands(script);
    RegisterPlayerCommands(script);
    RegisterQuestCommands(script);
}

void GameApp::RegisterUiCommands(HeadlessScript& script) {
    script.Register("press", [this](const std::vector<std::string>& args) -> HeadlessScript::Result {
        if (args.empty()) return {nullptr, "press needs the path of a button"};
        // Joining all the words lets a path with spaces go unquoted here. The drag commands and
        // expect-text take the path as a single word, so there it needs quotes.
        return Done(_driver.Press(Joined(args, 0)), "press");
    });
    script.Register("press-text", [this](const std::vector<std::string>& args) -> HeadlessScript::Result {
        if (args.empty()) return {nullptr, "press-text needs the text of a button"};
        return Done(_driver.PressText(Joined(args, 0)), "press-text");
    });
    script.Register("tap", [this](const std::vector<std::string>&) -> HeadlessScript::Result {
        return Done(_driver.Tap(), "tap");
    });
    script.Register("back", [this](const std::vector<std::string>&) -> HeadlessScript::Result {
        _driver.Back();
        return {};
    });
    script.Register("drag", [this](const std::vector<std::string>& args) -> HeadlessScript::Result {
        float numbers[3] = {0.0f, 0.0f, 0.0f};
        bool valid = args.size() == 4;
        // Reads DX, DY and SECONDS from args[1] to args[3] and stops at the first that is not a
        // number. With a wrong argument count valid starts out false, so args is never indexed.
        for (size_t i = 0; valid && i < 3; ++i) {
            auto number = engine::Invariant::ParseFloat(args[i + 1]);
            valid = number.has_value();
            if (valid) numbers[i] = *number;
        }
        if (!valid || numbers[2] < 0.0f) return {nullptr, "drag needs PATH DX DY SECONDS"};
        engine::UiDriver::Task task;
        auto outcome = _driver.StartDrag(args[0], numbers[0], numbers[1], numbers[2], task);
        if (!outcome) return {nullptr, "drag: " + outcome.reason};
        // The driver fills in the task when the drag starts; the script then asks it once per
        // frame and runs no further line until it is done.
        return {task, ""};
    });
    script.Register("drag-to", [this](const std::vector<std::string>& args) -> HeadlessScript::Result {
        auto seconds = args.size() == 3 ? engine::Invariant::ParseFloat(args[2]) : std::nullopt;
        if (!seconds || *seconds < 0.0f) return {nullptr, "drag-to needs PATH TARGET SECONDS"};
        engine::UiDriver::Task task;
        auto outcome = _driver.StartDragTo(args[0], args[1], *seconds, task);
        if (!outcome) return {nullptr, "drag-to: " + outcome.reason};
        return {task, ""};
    });
    script.Register("dump-ui", [this](const std::vector<std::string>&) -> HeadlessScript::Result {
        std::fputs(_driver.DumpTree().c_str(), stdout);
        // Flushed at once so that the tree is not held back in the stdout buffer while log and
        // error output goes on.
        std::fflush(stdout);
        return {};
    });
    script.Register("expect-text", [this](const std::vector<std::string>& args) -> HeadlessScript::Result {
        if (args.size() < 2) return {nullptr, "expect-text needs PATH TEXT"};
        engine::GameObject* node = _driver.Find(args[0]);
        auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
        if (!text) return {nullptr, "expect-text: there is no text at '" + args[0] + "'"};
        const std::string wanted = Joined(args, 1);
        // Either form matches, so a script can check the raw text or the stripped one. The failure
        // message shows the stripped text.
        if (text->text() == wanted || text->StrippedText() == wanted) return {};
        return {nullptr, "expect-text: '" + args[0] + "' reads \"" + text->StrippedText() + "\", not \"" + wanted + "\""};
    });
}

void GameApp::RegisterSceneCommands(HeadlessScript& script) {
    script.Register("expect-view", [](const std::vector<std::string>& args) -> HeadlessScript::Result {
        if (args.empty()) return {nullptr, "expect-view needs the name of a view"};
        for (game::ViewConfig* config : game::UIManager::RegisteredConfigs()) {
            game::UIView* view = game::UIManager::RegisteredView(config);
            // A view can be named by its config or by its game object. The first match decides the
            // result, and a config without a view can match by its own name only, which then fails
            // as not visible.
            if (config->name() != args[0] && (!view || view->gameObject()->name() != args[0])) continue;
            if (view && view->IsVisible()) return {};
            return {nullptr, "expect-view: '" + args[0] + "' is not visible (visible: " + VisibleViewNames() + ")"};
        }
        return {nullptr, "expect-view: no view '" + args[0] + "' is registered"};
    });
    script.Register("screenshot", [](const std::vector<std::string>& args) -> HeadlessScript::Result {
        const char* usage = "screenshot needs FILE, and may take WIDTH HEIGHT";
        // With FILE alone both sizes stay 0 and are passed on like that. A size that does not
        // parse leaves its optional empty, which the check below turns into the usage error.
        std::optional<int> width = 0, height = 0;
        if (args.size() == 3) {
            width = engine::Invariant::ParseInt32(args[1]);
            height = engine::Invariant::ParseInt32(args[2]);
        }
        if ((args.size() != 1 && args.size() != 3) || !width || !height || *width < 0 || *height < 0) return {nullptr, usage};
        engine::RenderModule* render = engine::RenderModule::Current();
        std::string error;
        if (!render || !render->Screenshot(args[0], error, *width, *height)) return {nullptr, "screenshot: " + error};
        engine::Log::Info("Screenshot written to '{}'", args[0]);
        return {};
    });
    script.Register("load", [](const std::vector<std::string>& args) -> HeadlessScript::Result {
        if (args.empty()) return {nullptr, "load needs a scene name"};
        game::SceneTransitionManager* scenes = game::SceneTransitionManager::Instance.Get();
        if (!scenes) return {nullptr, "load: no SceneTransitionManager is running"};
        game::SceneInfo* target = game::SceneTransitionManager::GetSceneInfo(Joined(args, 0));
        if (!target) return {nullptr, "load: no scene '" + Joined(args, 0) + "' in the scene catalogue"};
        // Refuses to start a load on top of a running one. The command does not wait for its own
        // load either, so lines that depend on the new scene need a "frames" or "wait" before
        // them.
        if (scenes->Loading()) return {nullptr, "load: another scene load is running"};
        scenes->LoadScene(target, 0);
        return {};
    });
}

// Each pass checks for a stop first, then the budget, then lets the script act, and only then
// steps the frame, so input from a command is seen by the frame that follows it. With --frames 3,
// frames 0, 1 and 2 are stepped and the fourth pass breaks.
int GameApp::Loop(bool windowed) {
    if (windowed) {
        _engine->AddModule(std::make_unique<engine::WindowPresenter>());
        _engine->AddModule(std::make_unique<KeyboardControls>());
        engine::AudioModule::Current()->UseWindowedBackend();
    }
    if (_script) RegisterCommands(*_script);
    // --fast counts only without a window; a windowed run is paced regardless. Game time moves by
    // kFrame per step either way, so pacing changes how long a run takes, not the time step.
    const bool paced = windowed || !_commandLine.fast;
    engine::FramePacer pacer(_engine->GetModule<engine::HttpModule>(), std::chrono::microseconds(16667));
    long frame = 0;
    int exitCode = 0;
    while (!_engine->HasQuit()) {
        if (g_stopRequested) {
            engine::Log::Info("Asked to stop");
            _engine->Quit();
            break;
        }
        if (_commandLine.frames && frame >= *_commandLine.frames) break;
        if (_script) {
            auto status = _script->Tick();
            if (status == HeadlessScript::Status::Failed) {
                std::cerr << "prankels: " << _script->Error() << "\n";
                exitCode = 1;
                break;
            }
            if (status == HeadlessScript::Status::Finished) break;
        }
        // A command may have quit the engine during the tick, and a quit engine must not be
        // stepped.
        if (_engine->HasQuit()) break;
        _engine->Step(kFrame);
        ++frame;
        pacer.WaitForNextFrame(paced);
    }
    // The budget and script exits leave the loop with the engine still running, while the signal
    // path has already quit it.
    if (!_engine->HasQuit()) _engine->Quit();
    engine::Log::Info("Ran {} frames", frame);
    return exitCode;
}

}  // namespace app
