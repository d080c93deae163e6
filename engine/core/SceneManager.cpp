/*
 * Owns the active scene, the persistent scene and those made at run time, and replaces the active
 * one when a load runs. LoadSceneAsync only queues an operation; ProcessPending later drains the
 * queue through LoadSceneNow, which unloads the old scene, builds the new one, wakes its roots and
 * announces it. LoadSceneNow and UnloadScene both check whether the lifecycle is dispatching and
 * put off the destructive work if it is. A scene made at run time is dropped once it is both
 * unloaded and empty.
 */
#include "engine/core/SceneManager.h"

#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/internal/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsModule.h"

#include <algorithm>

namespace engine {

SceneManager::SceneManager(Engine& engine)
    : _engine(engine),
      _active(std::make_unique<Scene>("Untitled", -1)),
      _persistent(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Instance() { return Engine::Current().scenes(); }

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> scenes{_active.get(), _persistent.get()};
    for (const auto& scene : _created) {
        if (scene->isLoaded()) scenes.push_back(scene.get());
    }
    return scenes;
}

bool SceneManager::IsLoaded(const Scene* scene) const {
    if (!scene) return false;
    if (scene == _active.get() || scene == _persistent.get()) return true;
    for (const auto& created : _created) {
        if (created.get() == scene) return created->isLoaded();
    }
    return false;
}

Scene* SceneManager::CreateScene(const std::string& name) {
    auto scene = std::make_unique<Scene>(name, -1);
    // Without a physics module the scene keeps its default-constructed value, which
    // GetPhysicsScene answers with the default world.
    if (PhysicsModule* physics = PhysicsModule::Current()) scene->_physicsScene = physics->CreateScene(name, true);
    _created.push_back(std::move(scene));
    return _created.back().get();
}

void SceneManager::MoveGameObjectToScene(GameObject* object, Scene* scene) {
    if (!object || !IsLoaded(scene)) {
        Log::Error("An object can only move into a loaded scene");
        return;
    }
    if (object->transform()->parent()) {
        Log::Warn("Only root objects move between scenes; '{}' has a parent", object->Path());
        return;
    }
    scene->Adopt(object);
    // Adopt changes only the owner, so the physics module has to be told separately.
    if (PhysicsModule* physics = PhysicsModule::Current()) physics->MoveToScene(*object, scene->GetPhysicsScene());
}

void SceneManager::UnloadScene(Scene* scene) {
    auto it = std::find_if(_created.begin(), _created.end(), [&](const auto& s) { return s.get() == scene; });
    if (it == _created.end() || !scene->isLoaded()) return;
    // Cleared before any object is destroyed, so LoadedScenes and IsLoaded already leave the scene
    // out during destruction, and a repeated call returns early.
    scene->_loaded = false;
    const auto& roots = scene->GetRootGameObjects();
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (auto& ref : refs) {
        GameObject* go = ref.Get();
        if (!go) continue;
        // Inside an update the lists are being walked: the objects go at the frame's end.
        if (_engine.lifecycle().Dispatching()) {
            Object::Destroy(go);
        } else {
            _engine.lifecycle().DestroyNow(go);
        }
    }
    // When destruction was deferred the scene still holds its objects, so it stays in the list
    // here and is dropped by a later pass, such as the one in ProcessPending.
    DropUnloadedScenes();
}

void SceneManager::DropUnloadedScenes() {
    std::erase_if(_created, [](const std::unique_ptr<Scene>& scene) {
        if (scene->isLoaded() || scene->ObjectCount() > 0) return false;
        if (PhysicsModule* physics = PhysicsModule::Current()) physics->ReleaseScene(scene->GetPhysicsScene());
        return true;
    });
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->transform()->parent()) {
        Log::Warn("DontDestroyOnLoad only works for root objects; '{}' has a parent", object->Path());
        return;
    }
    // LoadSceneNow replaces only the active scene, so objects owned by the persistent one outlast
    // it.
    _persistent->Adopt(object);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneLoadOperation>(name);
    if (!_engine.content().HasScene(name)) {
        op->_error = "Scene '" + name + "' is not in the build list";
        // A refused request comes back already finished, with its error set, and never enters the
        // queue, so a caller polling for completion does not wait on it.
        op->_done = true;
        Log::Error("{}", op->_error);
        return op;
    }
    _pending.push_back(op);
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    std::string name = _engine.content().SceneNameAt(buildIndex);
    if (name.empty()) {
        auto op = std::make_shared<SceneLoadOperation>("#" + std::to_string(buildIndex));
        op->_error = "No scene at build index " + std::to_string(buildIndex);
        op->_done = true;
        Log::Error("{}", op->_error);
        return op;
    }
    return LoadSceneAsync(name);
}

void SceneManager::CancelLoad(const std::shared_ptr<SceneLoadOperation>& operation) {
    // A finished operation keeps its result; only one still waiting is turned into a cancelled
    // one.
    if (!operation || operation->_done) return;
    std::erase(_pending, operation);
    operation->_error = "The load of '" + operation->_sceneName + "' was cancelled";
    operation->_done = true;
}

void SceneManager::ProcessPending() {
    DropUnloadedScenes();
    if (_activationHeld) {
        // While activation is held, requests stay queued and report 0.9; the first call after the
        // hold ends loads them in order.
        for (auto& op : _pending) op->_progress = 0.9f;
        return;
    }
    while (!_pending.empty()) {
        auto op = _pending.front();
        // Removed before loading, because code run by the load may queue more scenes, which this
        // same loop then handles. With A and B queued, A loads fully and is then replaced by B.
        _pending.erase(_pending.begin());
        op->_progress = 0.9f;
        if (!LoadSceneNow(op->_sceneName)) op->_error = "Scene '" + op->_sceneName + "' failed to load";
        op->_progress = 1.0f;
        op->_done = true;
    }
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    ContentStore& content = _engine.content();
    // Checked before anything is unloaded, so an unknown name leaves the current scene in place.
    if (!content.HasScene(name)) {
        Log::Error("Scene '{}' is not in the build list", name);
        return false;
    }
    if (_engine.lifecycle().Dispatching()) {
        // Unloading now would destroy components under the walk of the update lists.
        Log::Error("Scene '{}' was asked to load at once during an update; it loads at the end of the frame instead "
                   "(use LoadSceneAsync there)",
                   name);
        LoadSceneAsync(name);
        // True here means the load was queued, not that the scene is active.
        return true;
    }
    UnloadActive();
    _active = std::make_unique<Scene>(name, content.BuildIndexOf(name));
    std::vector<GameObject*> roots = content.BuildScene(*_active);
    if (!_firstLoadDone) {
        // Set before the hooks run, so a load started from inside a hook does not run them again.
        _firstLoadDone = true;
        _engine.RunBootHooks();
    }
    // Waking one root may destroy another; held by reference, the lost one reads as null and is
    // skipped.
    std::vector<Ref<GameObject>> order(roots.begin(), roots.end());
    for (auto& root : order) {
        if (GameObject* go = root.Get()) _engine.lifecycle().WakeSubtree(go);
    }
    // Modules hear of the scene before the sceneLoaded subscribers do, and both after its roots
    // have been woken.
    for (auto& module : _engine.Modules()) module->SceneLoaded(*_active);
    Log::Info("Scene '{}' is active", name);
    sceneLoaded.Raise(_active.get());
    return true;
}

void SceneManager::UnloadActive() {
    // Modules are told while the objects still exist. The sceneUnloaded event comes after their
    // destruction but before the scene is freed, so subscribers still receive a valid pointer.
    for (auto& module : _engine.Modules()) module->SceneUnloading(*_active);
    DestroyRoots(*_active);
    sceneUnloaded.Raise(_active.get());
    _active.reset();
}

void SceneManager::DestroyRoots(Scene& scene) {
    // A root's OnDestroy may destroy another root, so hold them by reference.
    const auto& roots = scene.GetRootGameObjects();
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (auto& ref : refs) {
        if (GameObject* go = ref.Get()) _engine.lifecycle().DestroyNow(go);
    }
}

void SceneManager::UnloadAll() {
    DestroyRoots(*_active);
    DestroyRoots(*_persistent);
    for (const auto& scene : _created) {
        // Marked unloaded so that DropUnloadedScenes below can remove it once empty; the active
        // and persistent scenes are emptied but kept.
        scene->_loaded = false;
        DestroyRoots(*scene);
    }
    DropUnloadedScenes();
    // Cleared last, so loads queued by code that ran during the destruction are discarded too.
    _pending.clear();
}

}  // namespace engine
