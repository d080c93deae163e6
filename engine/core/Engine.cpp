/*
 * Owns the subsystems and modules of one run and drives them frame by frame. The constructor makes
 * the engine current and builds everything, Step() advances time and takes each phase through
 * lifecycle, routines and modules in a fixed order, and Quit() or the destructor winds it down.
 * Modules are visited in the order they were added and destroyed in reverse, so the order of the
 * AddModule() calls matters. After Quit(), Step() does nothing.
 */
#include "engine/core/Engine.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/animation/AnimationModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Component.h"
#include "engine/core/internal/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/effects/ParticleModule.h"
#include "engine/input/UiInput.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/net/HttpModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderModule.h"
#include "engine/routines/internal/RoutineScheduler.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UiLayoutModule.h"

#include <cstdlib>

#ifndef PRANKELS_CONTENT_DIR
#define PRANKELS_CONTENT_DIR "content"
#endif

namespace engine {

namespace {

// Not owning: it points at the engine created last and is cleared by that engine's destructor.
Engine* g_current = nullptr;

// The platform caps the fixed steps one frame may take, so a long frame cannot snowball.
constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

// A function-local static is built on first use, so hooks can be registered during static
// initialization, whatever the order of the source files.
std::vector<std::function<void()>>& BootHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

std::filesystem::path DefaultContentRoot() {
    // An environment variable that is set but empty counts as unset and leaves the compiled-in
    // folder.
    if (const char* env = std::getenv("PRANKELS_CONTENT_DIR"); env && *env) return env;
    return PRANKELS_CONTENT_DIR;
}

}  // namespace

Engine::Engine() : Engine(Options{}) {}

Engine::Engine(Options options) : _options(std::move(options)) {
    if (g_current) Log::Error("A second engine was created while one is current; the new one takes over");
    g_current = this;
    // Must be settled before the content store, physics and navigation are constructed from it.
    if (_options.contentRoot.empty()) _options.contentRoot = DefaultContentRoot();
    Time::Reset();
    Screen::Reset();
    _lifecycle = std::make_unique<Lifecycle>();
    _routines = std::make_unique<RoutineScheduler>();
    _content = std::make_unique<ContentStore>(_options.contentRoot);
    _scenes = std::make_unique<SceneManager>(*this);
    AddModule(std::make_unique<HttpModule>());
    AddModule(std::make_unique<UiInput>());
    AddModule(std::make_unique<PhysicsModule>(_options.contentRoot));
    AddModule(std::make_unique<NavigationModule>(_options.contentRoot));
    AddModule(std::make_unique<AnimationModule>());
    AddModule(std::make_unique<AudioModule>());
    AddModule(std::make_unique<ParticleModule>());
    AddModule(std::make_unique<TweenModule>());
    AddModule(std::make_unique<UiLayoutModule>());
    AddModule(std::make_unique<RenderModule>());
}

Engine::~Engine() {
    // Runs while this engine is still current, so destroy hooks can reach it through Current().
    Teardown();
    // A newer engine may have taken over, and its pointer must stay.
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
    if (!g_current) {
        Log::Error("No engine is running");
        std::abort();
    }
    return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

void Engine::AddModule(std::unique_ptr<EngineModule> module) { _modules.push_back(std::move(module)); }

void Engine::RegisterBootHook(std::function<void()> hook) { BootHooks().push_back(std::move(hook)); }

void Engine::RunBootHooks() {
    if (_bootHooksRan || !_options.runBootHooks) return;
    // Set before the loop, so a hook that calls RunBootHooks() does not start the round again. The
    // hooks stay registered, and a later engine runs them too.
    _bootHooksRan = true;
    for (auto& hook : BootHooks()) hook();
}

void Engine::Step(float deltaTime) {
    if (_hasQuit) return;
    ++Time::frameCount;
    Time::unscaledDeltaTime = deltaTime;
    // With timeScale 0 the scaled clock stands still and adds no fixed-step time, while the
    // unscaled clocks go on.
    Time::deltaTime = deltaTime * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::unscaledTime += deltaTime;
    Time::realtimeSinceStartup += deltaTime;

    for (auto& m : _modules) m->Input();
    _content->Pump();
    // Pending starts run ahead of the fixed steps, so a component gets Start before its first
    // FixedUpdate or Update.
    _lifecycle->RunPendingStarts();
    FixedSteps(Time::deltaTime);
    _lifecycle->Update();
    _routines->ResumeFrame();
    for (auto& m : _modules) m->Navigation(Time::deltaTime);
    for (auto& m : _modules) m->Animation(Time::deltaTime);
    _lifecycle->LateUpdate();
    for (auto& m : _modules) m->Tweens(Time::deltaTime);
    for (auto& m : _modules) m->Presentation();
    _routines->ResumeEndOfFrame();
    _lifecycle->FlushDestroys();
    _scenes->ProcessPending();
    // A second flush, so objects given up by the scene change are gone within this frame instead
    // of lingering into the next.
    _lifecycle->FlushDestroys();
    // Comes last, so a quit requested during the frame lets its remaining phases finish.
    if (_quitRequested) Quit();
}

// Spends frame time in whole fixed steps and carries the rest over: with a 0.02 step, a 0.05 frame
// runs two steps and leaves 0.01. Time::fixedDeltaTime must be above zero, since subtracting it is
// what ends the loop.
void Engine::FixedSteps(float deltaTime) {
    _fixedAccumulator += std::min(deltaTime, kMaximumDeltaTime);
    const float frameDelta = Time::deltaTime;
    // A hair of slack so 0.02 s frames step once each despite float rounding.
    while (_fixedAccumulator + 1e-6f >= Time::fixedDeltaTime) {
        _fixedAccumulator -= Time::fixedDeltaTime;
        // Code run within a step reads the step length from Time::deltaTime; the frame's value
        // returns after the loop.
        Time::deltaTime = Time::fixedDeltaTime;
        _lifecycle->FixedUpdate();
        for (auto& m : _modules) m->PhysicsStep(Time::fixedDeltaTime);
    }
    // The slack can let a step take slightly more than was there, and that tiny debt is dropped.
    if (_fixedAccumulator < 0.0f) _fixedAccumulator = 0.0f;
    Time::deltaTime = frameDelta;
}

void Engine::SetFocus(bool hasFocus) {
    _lifecycle->Broadcast(_scenes->LoadedScenes(), [&](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void Engine::SetPaused(bool paused) {
    _lifecycle->Broadcast(_scenes->LoadedScenes(), [&](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::RequestQuit() { _quitRequested = true; }

void Engine::Quit() {
    if (_hasQuit) return;
    // Set first, so a quit hook that calls Quit() again returns at once.
    _hasQuit = true;
    _quitRequested = true;
    Log::Info("Quitting");
    _lifecycle->Broadcast(_scenes->LoadedScenes(), [](Component& c) { c.OnApplicationQuit(); });
    _scenes->UnloadAll();
    _lifecycle->FlushDestroys();
    // Follows the quit and destroy hooks, so preferences they set are included.
    Preferences::Save();
    for (auto& m : _modules) m->Quitting();
    // Again: completions delivered while quitting may have stored preferences. Then the
    // writer is done for this run.
    Preferences::Save();
    Preferences::Close();
}

void Engine::Teardown() {
    // Objects go first, with their hooks, while the modules and content they use still exist.
    if (!_hasQuit) {
        _scenes->UnloadAll();
        _lifecycle->FlushDestroys();
    }
    // Routines end before the modules they may be using are destroyed.
    _routines->StopEverything();
    // Last added goes first: a module may use the ones added before it until it is gone.
    while (!_modules.empty()) _modules.pop_back();
    _scenes.reset();
    _content.reset();
    _routines.reset();
    _lifecycle.reset();
    // Saves made in the background belong to this run's data directory.
    Preferences::Flush();
}

}  // namespace engine
