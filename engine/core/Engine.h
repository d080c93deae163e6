#pragma once

#include "engine/core/EngineModule.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ContentStore;
class Lifecycle;
class RoutineScheduler;
class SceneManager;

/// The platform's runtime: owns the scenes, the lifecycle, the routines, the content store and
/// the modules, and runs one frame per Step. One engine is current at a time (tests make a
/// fresh one each); nothing in it sleeps.
class Engine {
public:
    struct Options {
        /// Where content/ lives; PRANKELS_CONTENT_DIR overrides the built-in default.
        std::filesystem::path contentRoot;
        /// Run the registered boot hooks before the first scene's objects wake (the game does;
        /// most engine tests do not).
        bool runBootHooks = false;
    };

    Engine();
    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    /// One frame: input, pending Starts, fixed steps, Update, routines, navigation, animators,
    /// LateUpdate, tweens, presentation, end-of-frame routines, destroys and scene switches.
    void Step(float deltaTime);

    void AddModule(std::unique_ptr<EngineModule> module);
    template <class T>
    T* GetModule() const {
        for (const auto& m : _modules) {
            if (auto* t = dynamic_cast<T*>(m.get())) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<EngineModule>>& Modules() const { return _modules; }

    Lifecycle& lifecycle() { return *_lifecycle; }
    RoutineScheduler& routines() { return *_routines; }
    SceneManager& scenes() { return *_scenes; }
    ContentStore& content() { return *_content; }
    const Options& options() const { return _options; }

    void SetFocus(bool hasFocus);
    void SetPaused(bool paused);
    /// Asks for the quit sequence at the end of the current frame.
    void RequestQuit();
    bool QuitRequested() const { return _quitRequested; }
    /// The quit sequence: OnApplicationQuit everywhere, every object disabled and destroyed,
    /// the preferences saved, modules given a bounded time for work in flight, the
    /// preferences saved again and their writer stopped. Runs once.
    void Quit();
    bool HasQuit() const { return _hasQuit; }

    /// Hooks that run once per launch before the first scene's objects wake.
    static void RegisterBootHook(std::function<void()> hook);
    void RunBootHooks();

private:
    void FixedSteps(float deltaTime);
    void Teardown();

    Options _options;
    std::unique_ptr<Lifecycle> _lifecycle;
    std::unique_ptr<RoutineScheduler> _routines;
    std::unique_ptr<ContentStore> _content;
    std::unique_ptr<SceneManager> _scenes;
    std::vector<std::unique_ptr<EngineModule>> _modules;
    float _fixedAccumulator = 0.0f;
    bool _quitRequested = false;
    bool _hasQuit = false;
    bool _bootHooksRan = false;
};

/// The platform's application switches, as game code reaches them.
struct Application {
    static void Quit() { Engine::Current().RequestQuit(); }
};

}  // namespace engine
