#pragma once

#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Scene;

/// The one place the component lifecycle is written: waking, enabling, starting, the update
/// lists, deactivation and the deferred destroy. The order it produces is pinned by a test.
///
/// Rule: while FixedUpdate, Update or LateUpdate walks its list, nothing is erased from the
/// lists; an immediate destroy asked for then is refused with an error and done at the end of
/// the frame instead, as Object::Destroy does.
class Lifecycle {
public:
    /// While held, new components are not woken (content builds objects, resolves links, and
    /// only then wakes them).
    class WakeSuspension {
    public:
        explicit WakeSuspension(Lifecycle& lifecycle) : _lifecycle(lifecycle) { ++_lifecycle._wakeSuspended; }
        ~WakeSuspension() { --_lifecycle._wakeSuspended; }
        WakeSuspension(const WakeSuspension&) = delete;
        WakeSuspension& operator=(const WakeSuspension&) = delete;

    private:
        Lifecycle& _lifecycle;
    };

    void ComponentAdded(Component* component);
    void EnabledChanged(Component* component);
    /// An object's active flag or parent changed: refresh the subtree and run the hooks.
    void HierarchyChanged(GameObject* object);
    /// Wakes every active object of the subtree that has not woken yet, depth first.
    void WakeSubtree(GameObject* root);

    void RequestDestroy(GameObject* object);
    void RequestDestroy(Component* component);
    /// Destroys at once, with OnDisable and OnDestroy (scene unloads and the quit sequence).
    /// During a walk of the update lists it logs an error and destroys at the end of the frame.
    void DestroyNow(GameObject* object);
    /// Destroys objects that content built and never woke (a scene read aside); they are in
    /// no list, so this is safe at any time.
    void DestroyUnwoken(GameObject* object);
    /// The same for one component content built and a later step of the build leaves out.
    void DestroyUnwoken(Component* component);
    /// True while an update list is being walked.
    bool Dispatching() const { return _dispatching > 0; }
    void FlushDestroys();
    /// Destroys the object once game time reaches the given time (at that frame's end).
    void DestroyAt(ObjectHandle handle, double time);

    void RunPendingStarts();
    void FixedUpdate();
    void Update();
    void LateUpdate();

    /// Calls the hook on every live (woken, not destroyed) component of the scenes.
    void Broadcast(const std::vector<Scene*>& scenes, const std::function<void(Component&)>& hook);

    size_t UpdateListSize() const { return _update.size(); }

private:
    void Wake(GameObject* object);
    void Enable(Component* component);
    void Disable(Component* component);
    void CollectActivity(GameObject* object, bool parentActive, std::vector<GameObject*>& woke,
                         std::vector<GameObject*>& slept);
    void Dispatch(std::vector<Component*>& list, void (Component::*hook)());
    void DestroyComponentNow(Component* component);
    void Forget(const std::vector<Component*>& dying);
    static std::vector<Component*> LiveComponents(const std::vector<Scene*>& scenes);

    void Destroy(GameObject* object);
    void RequestDueDestroys();

    struct TimedDestroy {
        ObjectHandle handle;
        double time;
    };

    int _wakeSuspended = 0;
    int _dispatching = 0;
    std::vector<Component*> _pendingStart;
    std::vector<Component*> _fixed;
    std::vector<Component*> _update;
    std::vector<Component*> _late;
    std::vector<ObjectHandle> _destroyQueue;
    std::vector<TimedDestroy> _timedDestroys;
};

}  // namespace engine
