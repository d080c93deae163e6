/*
 * Takes components from waking through updates to destruction. Waking runs Awake and OnEnable and
 * queues a first Start; RunPendingStarts then calls Start and enters the component in the update
 * lists its hooks ask for, which Dispatch walks. Destroy requests mark objects and queue handles,
 * and FlushDestroys carries them out, with OnDisable and OnDestroy run before memory is freed.
 * Hooks may add, disable or destroy things while they run, so loops here index vectors, hold Refs
 * or swap a queue out before calling them.
 */
#include "engine/core/internal/Lifecycle.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/routines/internal/RoutineScheduler.h"

#include <algorithm>
#include <unordered_set>

namespace engine {

namespace {

// These bound hooks that keep destroying or starting more in answer to each other; what is left
// stays queued for a later call.
constexpr int kMaxDestroyRounds = 64;
constexpr int kMaxStartRounds = 64;

// Lists parents before children and siblings in order, inactive objects included: A with children
// B and C, and D under B, gives A, B, D, C. Destroy walks this backwards to free children first.
// Children are pushed in reverse because the stack takes the last one first.
std::vector<GameObject*> Subtree(GameObject* root) {
    std::vector<GameObject*> out;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        out.push_back(go);
        const auto& children = go->transform()->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    return out;
}

}  // namespace

void Lifecycle::ComponentAdded(Component* component) {
    GameObject* go = component->gameObject();
    // Wakes the whole object rather than the one component; Wake's flags skip those already awake.
    if (_wakeSuspended || !go->activeInHierarchy()) return;
    Wake(go);
}

void Lifecycle::EnabledChanged(Component* component) {
    // _onEnableCalled records whether OnEnable still awaits its OnDisable, so repeated switches
    // never call either hook twice in a row. A component that has not woken is left to Wake.
    if (_wakeSuspended || !component->_awoken || !component->gameObject()->activeInHierarchy()) return;
    if (component->_enabled && !component->_onEnableCalled) Enable(component);
    if (!component->_enabled && component->_onEnableCalled) Disable(component);
}

void Lifecycle::CollectActivity(GameObject* object, bool parentActive, std::vector<GameObject*>& woke,
                                std::vector<GameObject*>& slept) {
    // Depth first in child order, with a list of its own: a hierarchy may be thousands deep.
    std::vector<std::pair<GameObject*, bool>> pending{{object, parentActive}};
    while (!pending.empty()) {
        auto [go, aboveActive] = pending.back();
        pending.pop_back();
        const bool active = aboveActive && go->_activeSelf;
        // Only objects whose result changes are reported, yet the walk goes on below the others
        // too. Under a parent just switched on, a child with its own flag off stays off, and so
        // does everything below it.
        if (active != go->_activeInHierarchy) {
            go->_activeInHierarchy = active;
            (active ? woke : slept).push_back(go);
        }
        const auto& children = go->transform()->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.emplace_back((*it)->gameObject(), active);
    }
}

void Lifecycle::HierarchyChanged(GameObject* object) {
    Transform* parent = object->transform()->parent();
    bool parentActive = parent ? parent->gameObject()->activeInHierarchy() : true;
    std::vector<GameObject*> woke, slept;
    // All the active flags settle before any hook runs, so hooks see a consistent hierarchy.
    CollectActivity(object, parentActive, woke, slept);
    // While waking is suspended the flags above are still updated; only the hooks are left out.
    if (_wakeSuspended) return;
    for (GameObject* go : slept) {
        // Indexed, with the size read anew each time, because OnDisable may add components.
        for (size_t i = 0; i < go->_components.size(); ++i) {
            Component* c = go->_components[i].get();
            if (c->_onEnableCalled) Disable(c);
            // Routines stop for disabled components as well, since the object as a whole went
            // inactive.
            c->StopAllRoutines();
        }
    }
    // Waking one object may destroy a later one; its Ref then gives null and it is passed over.
    std::vector<Ref<GameObject>> order(woke.begin(), woke.end());
    for (auto& ref : order) {
        if (GameObject* go = ref.Get()) Wake(go);
    }
}

// Inactive objects are in the list too, but Wake turns back at their first component.
void Lifecycle::WakeSubtree(GameObject* root) {
    std::vector<GameObject*> all = Subtree(root);
    std::vector<Ref<GameObject>> order(all.begin(), all.end());
    for (auto& ref : order) {
        if (GameObject* go = ref.Get()) Wake(go);
    }
}

void Lifecycle::Wake(GameObject* object) {
    if (_wakeSuspended) return;
    // Each component wakes and enables before the next one wakes; a hook may deactivate the
    // object, which leaves the rest asleep until it is active again.
    for (size_t i = 0; i < object->_components.size(); ++i) {
        if (!object->_activeInHierarchy) return;
        Component* c = object->_components[i].get();
        if (!c->_awoken) {
            // Set before the call, so that a component added inside Awake, which wakes this object
            // again, does not run Awake twice.
            c->_awoken = true;
            c->Awake();
        }
        if (object->_activeInHierarchy && c->_enabled && !c->_onEnableCalled) Enable(c);
    }
}

void Lifecycle::Enable(Component* component) {
    // Set before the hook, so that a component which disables itself in OnEnable still gets its
    // OnDisable.
    component->_onEnableCalled = true;
    component->OnEnable();
    // Start runs once in a component's life, and the pending flag keeps one toggled several times
    // before then from being queued twice.
    if (!component->_started && !component->_startPending) {
        component->_startPending = true;
        _pendingStart.push_back(component);
    }
}

void Lifecycle::Disable(Component* component) {
    // The component stays in its update lists while disabled; Dispatch passes over it, and
    // enabling it again needs no new entry.
    component->_onEnableCalled = false;
    component->OnDisable();
}

void Lifecycle::RunPendingStarts() {
    // Components enabled by a Start hook are started in the next round of the same call.
    for (int round = 0; round < kMaxStartRounds && !_pendingStart.empty(); ++round) {
        std::vector<Component*> batch;
        // Start may queue more components, so the batch is taken out before it is walked.
        batch.swap(_pendingStart);
        // Stable, so equal orders keep the order in which they were enabled: 0, -5, 0 runs the -5
        // first, then the two zeros as they came.
        std::stable_sort(batch.begin(), batch.end(),
                         [](const Component* a, const Component* b) { return a->_startOrder < b->_startOrder; });
        for (Component* c : batch) {
            // Cleared before the checks, so a component skipped for being disabled can be queued
            // again by its next Enable.
            c->_startPending = false;
            if (c->_started || c->_destroyPending || !c->isActiveAndEnabled()) continue;
            c->_started = true;
            // Joined in start order, so the update lists follow that order within a batch.
            if (c->_hooks & kHookFixedUpdate) _fixed.push_back(c);
            if (c->_hooks & kHookUpdate) _update.push_back(c);
            if (c->_hooks & kHookLateUpdate) _late.push_back(c);
            c->Start();
        }
    }
}

void Lifecycle::Dispatch(std::vector<Component*>& list, void (Component::*hook)()) {
    // Components started during the walk join the end and wait for the next frame; nothing
    // leaves the list until the walk is over (see DestroyNow).
    ++_dispatching;
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        // Fetched by index because a component joining the list may move its storage.
        Component* c = list[i];
        // Checked just before each call, since an earlier hook in the same walk may have disabled,
        // deactivated or condemned this one.
        if (c->_enabled && !c->_destroyPending && c->_gameObject->_activeInHierarchy) (c->*hook)();
    }
    --_dispatching;
}

void Lifecycle::FixedUpdate() { Dispatch(_fixed, &Component::FixedUpdate); }
void Lifecycle::Update() { Dispatch(_update, &Component::Update); }
void Lifecycle::LateUpdate() { Dispatch(_late, &Component::LateUpdate); }

void Lifecycle::RequestDestroy(GameObject* object) {
    if (object->_destroyPending) return;
    // The whole subtree is marked at once, which stops its update hooks from this moment, but the
    // root's handle alone is queued, as Destroy collects the rest.
    for (GameObject* go : Subtree(object)) {
        go->_destroyPending = true;
        for (auto& c : go->_components) c->_destroyPending = true;
    }
    _destroyQueue.push_back(object->Handle());
}

void Lifecycle::RequestDestroy(Component* component) {
    // Code here uses an object's transform without a null check, so it has to live as long as the
    // object.
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("The Transform of '{}' cannot be destroyed; destroy the game object instead",
                   component->gameObject()->name());
        return;
    }
    if (component->_destroyPending) return;
    component->_destroyPending = true;
    _destroyQueue.push_back(component->Handle());
}

void Lifecycle::DestroyAt(ObjectHandle handle, double time) { _timedDestroys.push_back({handle, time}); }

void Lifecycle::RequestDueDestroys() {
    if (_timedDestroys.empty()) return;
    std::vector<TimedDestroy> due;
    // Due entries are moved out before any destroy call, so the list is not being walked if one
    // adds to it. A time equal to Time::time counts as due.
    std::erase_if(_timedDestroys, [&](const TimedDestroy& d) {
        if (d.time > Time::time) return false;
        due.push_back(d);
        return true;
    });
    for (const TimedDestroy& d : due) Object::Destroy(Object::Resolve(d.handle));
}

void Lifecycle::FlushDestroys() {
    // Runs first so that timed destroys falling due can go in this same flush.
    RequestDueDestroys();
    for (int round = 0; round < kMaxDestroyRounds && !_destroyQueue.empty(); ++round) {
        std::vector<ObjectHandle> queue;
        // Requests made by OnDisable or OnDestroy land in the emptied queue and are handled in the
        // next round.
        queue.swap(_destroyQueue);
        for (ObjectHandle handle : queue) {
            Object* object = Object::Resolve(handle);
            if (!object) continue;  // destroyed twice, or gone with its parent
            if (auto* go = dynamic_cast<GameObject*>(object)) {
                Destroy(go);
            } else {
                // The two RequestDestroy overloads fill this queue, so what is not a game object
                // is a component.
                DestroyComponentNow(static_cast<Component*>(object));
            }
        }
    }
    if (!_destroyQueue.empty())
        Log::Error("Runaway destroy: objects kept destroying others for {} rounds; the rest waits a frame",
                   kMaxDestroyRounds);
}

void Lifecycle::DestroyNow(GameObject* object) {
    // Destroying here would erase entries from a list being walked and leave the walk with
    // dangling pointers.
    if (_dispatching > 0) {
        Log::Error("'{}' was destroyed at once while the update lists were walked; it goes at the end of the "
                   "frame instead (destroy with Object::Destroy there)",
                   object->Path());
        RequestDestroy(object);
        return;
    }
    Destroy(object);
}

// Meant for objects whose components never woke. Such components are in no update list, so they
// can be freed even during a walk; a single woken one sends the whole subtree through DestroyNow.
void Lifecycle::DestroyUnwoken(GameObject* object) {
    for (GameObject* go : Subtree(object)) {
        for (auto& c : go->_components) {
            if (c->_awoken) {
                Log::Error("'{}' has woken; it is destroyed as a live object", object->Path());
                DestroyNow(object);
                return;
            }
        }
    }
    Destroy(object);
}

void Lifecycle::DestroyUnwoken(Component* component) {
    if (component->_awoken) {
        Log::Error("A component of '{}' has woken; it is destroyed as a live one", component->gameObject()->Path());
        // A woken component may be in an update list, so it waits in the queue instead of being
        // freed here.
        RequestDestroy(component);
        return;
    }
    DestroyComponentNow(component);
}

void Lifecycle::Destroy(GameObject* object) {
    std::vector<GameObject*> subtree = Subtree(object);
    std::vector<Component*> components;
    for (GameObject* go : subtree) {
        go->_destroyPending = true;
        for (auto& c : go->_components) {
            c->_destroyPending = true;
            components.push_back(c.get());
        }
    }
    // Everything is disabled before the first OnDestroy, so those hooks run while the whole
    // subtree still exists.
    for (Component* c : components) {
        if (c->_onEnableCalled) Disable(c);
    }
    for (Component* c : components) {
        // OnDestroy pairs with Awake: a component that never woke gets neither.
        if (c->_awoken) c->OnDestroy();
        c->StopAllRoutines();
    }
    // The lists hold raw pointers, so they must let go before the components are freed.
    Forget(components);
    Transform* parent = object->transform()->parent();
    if (parent) {
        // Unlinked by hand, because SetParent would make the dying object a scene root and could
        // wake it.
        std::erase(parent->_children, object->transform());
        object->transform()->_parent = nullptr;
    }
    Scene* scene = object->scene();
    // Backwards, so children are freed before their parents. Take hands over ownership and the
    // reset deletes the object at once.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        std::unique_ptr<GameObject> owned = scene->Take(*it);
        owned.reset();
    }
}

void Lifecycle::DestroyComponentNow(Component* component) {
    if (component->_onEnableCalled) Disable(component);
    if (component->_awoken) component->OnDestroy();
    component->StopAllRoutines();
    Forget({component});
    auto& list = component->gameObject()->_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == component; });
    // Erasing the owning pointer frees the component, so nothing may touch it afterwards.
    if (it != list.end()) list.erase(it);
}

void Lifecycle::Forget(const std::vector<Component*>& dying) {
    if (dying.empty()) return;
    // The set lets each list be filtered in one pass, however many components die together.
    std::unordered_set<Component*> set(dying.begin(), dying.end());
    auto gone = [&](Component* c) { return set.count(c) > 0; };
    std::erase_if(_pendingStart, gone);
    std::erase_if(_fixed, gone);
    std::erase_if(_update, gone);
    std::erase_if(_late, gone);
}

std::vector<Component*> Lifecycle::LiveComponents(const std::vector<Scene*>& scenes) {
    std::vector<Component*> out;
    for (Scene* scene : scenes) {
        for (GameObject* go : scene->AllObjects()) {
            for (auto& c : go->Components()) {
                // Disabled components and those on inactive objects are included once they have
                // woken.
                if (c->_awoken && !c->_destroyPending) out.push_back(c.get());
            }
        }
    }
    return out;
}

void Lifecycle::Broadcast(const std::vector<Scene*>& scenes, const std::function<void(Component&)>& hook) {
    std::vector<Component*> all = LiveComponents(scenes);
    // Works from a snapshot: a component destroyed by an earlier hook is skipped, and one added
    // meanwhile is not called.
    std::vector<Ref<Component>> refs(all.begin(), all.end());
    for (auto& ref : refs) {
        if (Component* c = ref.Get()) hook(*c);
    }
}

}  // namespace engine
