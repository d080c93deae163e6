#pragma once

#include "engine/events/Event.h"
#include "engine/routines/AsyncOperation.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;
class Scene;

/// A replace-mode scene load in flight. Done (progress 1) once the new scene is active and
/// scene-loaded has been raised; a scene that is not in the build list fails at once.
class SceneLoadOperation : public AsyncOperation {
public:
    explicit SceneLoadOperation(std::string sceneName) : _sceneName(std::move(sceneName)) {}
    bool IsDone() const override { return _done; }
    float Progress() const override { return _progress; }
    std::string Error() const override { return _error; }
    const std::string& SceneName() const { return _sceneName; }

private:
    friend class SceneManager;
    std::string _sceneName;
    float _progress = 0.0f;
    bool _done = false;
    std::string _error;
};

/// The loaded scenes: one active scene plus the scene that keeps persistent objects. Every
/// load replaces the active scene; objects marked DontDestroyOnLoad survive it.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    static SceneManager& Instance();

    Scene* GetActiveScene() const { return _active.get(); }
    Scene* DontDestroyOnLoadScene() const { return _persistent.get(); }
    /// The active scene, the persistent one, then the scenes made at run time.
    std::vector<Scene*> LoadedScenes() const;
    /// A scene made at run time beside the loaded ones, with a physics world of its own that
    /// only its owner steps (a throw preview's "Simulation"). Scene loads leave it alone: its
    /// owner unloads it.
    Scene* CreateScene(const std::string& name);
    /// Moves a root object (with its subtree) into the scene, its physics into the scene's world.
    void MoveGameObjectToScene(GameObject* object, Scene* scene);
    /// Destroys a scene made with CreateScene and its physics world. Asked during an update,
    /// its objects go at the end of the frame and the scene with them.
    void UnloadScene(Scene* scene);
    /// Whether the scene is one of the loaded ones (false once unloaded).
    bool IsLoaded(const Scene* scene) const;
    /// Moves a root object (with its subtree) into the persistent scene.
    void DontDestroyOnLoad(GameObject* object);

    /// Queues a load; the switch happens at the end of the frame.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
    /// Loads at once (the first scene of a launch, and tests). False when the scene is unknown.
    /// Asked during an update, it logs an error and loads at the end of the frame.
    bool LoadSceneNow(const std::string& name);
    /// Drops a queued load: it reports done with an error and its scene never becomes active.
    void CancelLoad(const std::shared_ptr<SceneLoadOperation>& operation);
    /// While held, queued loads wait at progress 0.9 without switching scenes (the platform's
    /// scene-activation switch; tests hold it to keep a load from finishing).
    void SetActivationHeld(bool held) { _activationHeld = held; }
    bool ActivationHeld() const { return _activationHeld; }
    /// Runs the queued loads; the engine calls it at the frame's scene-switch point.
    void ProcessPending();
    bool HasPending() const { return !_pending.empty(); }

    /// Raised when a new scene has become active, before its load reports done.
    Event<Scene*> sceneLoaded;
    /// Raised when a load has replaced the active scene, once its objects are destroyed and
    /// before the new scene is built (never on quit).
    Event<Scene*> sceneUnloaded;

    /// Destroys every scene's objects (quit and engine teardown).
    void UnloadAll();

private:
    void UnloadActive();
    void DropUnloadedScenes();
    void DestroyRoots(Scene& scene);

    Engine& _engine;
    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _persistent;
    std::vector<std::unique_ptr<Scene>> _created;
    std::vector<std::shared_ptr<SceneLoadOperation>> _pending;
    bool _firstLoadDone = false;
    bool _activationHeld = false;
};

}  // namespace engine
