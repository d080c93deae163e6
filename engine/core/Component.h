#pragma once

#include "engine/core/ComponentHooks.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Collider;
class Collision;
class GameObject;
class Routine;
class Transform;

/// Behaviour attached to a game object. Every hook is virtual and empty; the engine calls them
/// in the order the lifecycle test pins (Awake then OnEnable per component, Start before the
/// first fixed step or Update, OnDisable and OnDestroy at the end).
class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    /// Whether this component takes part while its object is active. Toggling runs
    /// OnEnable/OnDisable; it does not stop routines (deactivating the object does).
    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool IsDestroyPending() const;

    /// Routines owned by this component. Start runs the routine at once up to its first wait.
    /// (Routine.h is for the code that writes or starts them.)
    Routine StartRoutine(Routine routine);
    void StopRoutine(const Routine& routine);
    void StopAllRoutines();

    /// Calls one of the methods the type exposes to content (Methods), one without arguments,
    /// by name after a delay of game time; repeating, every repeatRate seconds after that.
    /// The calls are routines of this component: they stop with its object's routines.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float repeatRate);
    /// Cancels every pending call, or those of one method.
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    /// Where this component's Start falls among the others started in the same frame: lower
    /// first, in wake order among equals. A type sets it with `static constexpr int
    /// kStartOrder` (a screen that must listen before a manager's first Start raises events).
    int startOrder() const { return _startOrder; }
    /// Whether the component's type overrides a hook (see HookMask).
    bool HasHook(HookMask hook) const { return (_hooks & hook) != 0; }

    /// The component's type name as registered for content ("Door"), else its class name.
    std::string TypeName() const;

    /// Serialized fields, in declaration order; subclasses list theirs after their base's.
    template <class F>
    void Fields(F&) {}
    /// Methods authored events may call; subclasses list theirs after their base's.
    template <class M>
    static void Methods(M& m) {
        m("SetEnabled", &Component::SetEnabled);
    }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    /// Every fixed step after the one that entered, while the two still overlap.
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    /// Every fixed step after the one that entered, while the two still touch, with that
    /// step's contacts; delivered after the step, between enter and exit.
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

protected:
    void OnDestroyRequested() override;

private:
    friend class GameObject;
    friend class Lifecycle;

    // Held by pointer, so this header needs no routine machinery.
    struct PendingInvoke;
    void StartInvoke(std::string_view method, float delay, float repeatRate, bool repeat);
    void PruneInvokes();

    GameObject* _gameObject = nullptr;
    uint32_t _hooks = kHookNone;
    int _startOrder = 0;
    std::vector<std::unique_ptr<PendingInvoke>> _invokes;
    bool _enabled = true;
    bool _awoken = false;
    bool _onEnableCalled = false;  // between OnEnable and OnDisable
    bool _started = false;
    bool _startPending = false;
    bool _destroyPending = false;
    bool _hasRoutines = false;
};

}  // namespace engine
