#include "app/GameApp.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioModule.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/presentation/WindowPresenter.h"
#include "engine/util/Invariant.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>

namespace app {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
std::atomic<bool> g_stopRequested{false};

void OnSignal(int) { g_stopRequested = true; }

}  // namespace

GameApp::GameApp(CommandLine commandLine) : _commandLine(std::move(commandLine)) {}

GameApp::~GameApp() = default;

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
    if (!Start()) return 2;
    bool windowed = !_commandLine.headless && HasDisplay() && !_script;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    return Loop(windowed);
}

bool GameApp::Start() {
    engine::ContentStore& content = _engine->content();
    std::string scene = _commandLine.scene.empty() ? content.SceneNameAt(0) : _commandLine.scene;
    if (scene.empty()) {
        std::cerr << "prankels: content/build.json lists no scenes (content: " << content.Root().string() << ")\n";
        return false;
    }
    if (!content.HasScene(scene)) {
        std::cerr << "prankels: no scene named '" << scene << "' in " << (content.Root() / "build.json").string() << "\n";
        return false;
    }
    engine::Log::Info("Starting in scene '{}'", scene);
    return _engine->scenes().LoadSceneNow(scene);
}

void GameApp::RegisterCommands(HeadlessScript& script) {
    script.Register("frames", [](const std::vector<std::string>& args) -> HeadlessScript::Result {
        auto n = args.empty() ? std::nullopt : engine::Invariant::ParseInt(args[0]);
        if (!n || *n < 0) return {nullptr, "frames needs a number of frames"};
        auto left = std::make_shared<int64_t>(*n);
        return {[left] { return (*left)-- <= 0; }, ""};
    });
    script.Register("wait", [](const std::vector<std::string>& args) -> HeadlessScript::Result {
        auto s = args.empty() ? std::nullopt : engine::Invariant::ParseDouble(args[0]);
        if (!s || *s < 0) return {nullptr, "wait needs a number of seconds"};
        double until = engine::Time::time + *s;
        return {[until] { return engine::Time::time >= until - 1e-9; }, ""};
    });
    script.Register("quit", [this](const std::vector<std::string>&) -> HeadlessScript::Result {
        _engine->RequestQuit();
        return {};
    });
}

int GameApp::Loop(bool windowed) {
    if (windowed) {
        _engine->AddModule(std::make_unique<engine::WindowPresenter>());
        engine::AudioModule::Current()->UseWindowedBackend();
    }
    if (_script) RegisterCommands(*_script);
    const bool paced = windowed || !_commandLine.fast;
    auto next = std::chrono::steady_clock::now();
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
        if (_engine->HasQuit()) break;
        _engine->Step(kFrame);
        ++frame;
        if (paced) {
            next += std::chrono::microseconds(16667);
            auto now = std::chrono::steady_clock::now();
            if (next > now) {
                std::this_thread::sleep_until(next);
            } else if (now - next > std::chrono::milliseconds(250)) {
                next = now;  // fell far behind (a slow frame): do not rush to catch up
            }
        }
    }
    if (!_engine->HasQuit()) _engine->Quit();
    engine::Log::Info("Ran {} frames", frame);
    return exitCode;
}

}  // namespace app
