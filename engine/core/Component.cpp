/*
 * Connects a component to its game object, the lifecycle and the routine scheduler. Enabling,
 * routines and destruction are passed on to the current engine, so one must exist when they are
 * used. Delayed calls by name are built on routines: StartInvoke() looks the method up, starts
 * InvokeRun() and keeps a PendingInvoke, whose shared flag lets CancelInvoke() and the running
 * routine tell each other that the call is over.
 */
#include "engine/core/Component.h"

#include "engine/Log.h"
#include "engine/routines/Routine.h"
#include "engine/routines/Wait.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/internal/Lifecycle.h"
#include "engine/core/Transform.h"
#include "engine/routines/internal/RoutineScheduler.h"
#include "engine/serialization/internal/TypeRegistry.h"
#include "engine/util/TypeName.h"

#include <algorithm>
#include <tuple>

namespace engine {

Component::Component() = default;
Component::~Component() = default;

std::string Component::TypeName() const {
    if (const TypeInfo* type = TypeRegistry::Of(*this)) return type->name;
    return DemangledTypeName(typeid(*this));
}

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

const std::string& Component::tag() const {
    // The result is a reference, so the case without a game object needs a string that outlives
    // the call.
    static const std::string kNone;
    return _gameObject ? _gameObject->tag() : kNone;
}

bool Component::CompareTag(std::string_view tag) const { return _gameObject && _gameObject->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    // Set before the notification so the lifecycle sees the new state; an unchanged value has
    // already returned and causes no second one.
    _enabled = enabled;
    Engine::Current().lifecycle().EnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->activeInHierarchy();
}

bool Component::IsDestroyPending() const { return _destroyPending; }

Routine Component::StartRoutine(Routine routine) {
    if (!_gameObject || !_gameObject->activeInHierarchy()) {
        Log::Error("Routine not started: '{}' on '{}' is inactive", TypeName(),
                   _gameObject ? _gameObject->name() : std::string("?"));
        // The routine goes back to the caller without having been handed to the scheduler.
        return routine;
    }
    // Set before Start(), which already runs the routine up to its first wait, so a
    // StopAllRoutines() made in there still reaches the scheduler.
    _hasRoutines = true;
    return Engine::Current().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(const Routine& routine) { Engine::Current().routines().Stop(routine); }

void Component::StopAllRoutines() {
    if (_hasRoutines) Engine::Current().routines().StopAll(this);
}

namespace {

// Waits, calls, and when repeating waits again: delay 2 and repeatRate 0.5 aim at 2, 2.5, 3
// seconds and so on. The flag is tested after each wait, so a cancelled run makes no further call.
// A finished single call sets the flag itself. self and method are bare pointers and must outlive
// the run.
Routine InvokeRun(Component* self, const MethodInfo* method, float delay, float repeatRate, bool repeat,
                  std::shared_ptr<bool> cancelled) {
    co_await Wait::Seconds(delay);
    while (!*cancelled) {
        std::tuple<> none;
        method->callWithTuple(*self, &none);
        if (!repeat) break;
        co_await Wait::Seconds(repeatRate);
    }
    *cancelled = true;
}

}  // namespace

struct Component::PendingInvoke {
    std::string method;
    Routine run;
    std::shared_ptr<bool> cancelled;
};

void Component::Invoke(std::string_view method, float delay) { StartInvoke(method, delay, 0.0f, false); }

void Component::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
    StartInvoke(method, delay, repeatRate, true);
}

void Component::StartInvoke(std::string_view method, float delay, float repeatRate, bool repeat) {
    const TypeInfo* type = TypeRegistry::Of(*this);
    const MethodInfo* info = type ? type->FindMethod(method) : nullptr;
    // InvokeRun() passes an empty tuple, so only methods without parameters qualify.
    if (!info || info->arity != 0) {
        Log::Error("Invoke: {} on '{}' has no method '{}' without arguments", TypeName(),
                   _gameObject ? _gameObject->name() : std::string("?"), method);
        return;
    }
    // Finished calls do not remove their own entries, so they are swept out here before another is
    // added.
    PruneInvokes();
    auto cancelled = std::make_shared<bool>(false);
    Routine run = StartRoutine(InvokeRun(this, info, delay, repeatRate, repeat, cancelled));
    // A run that was refused or is already over needs no entry. The name is copied because the
    // view may not outlive this call.
    if (run.IsRunning()) _invokes.push_back(std::make_unique<PendingInvoke>(PendingInvoke{std::string(method), run, cancelled}));
}

void Component::CancelInvoke() {
    for (auto& pending : _invokes) {
        *pending->cancelled = true;
        StopRoutine(pending->run);
    }
    _invokes.clear();
}

void Component::CancelInvoke(std::string_view method) {
    for (auto& pending : _invokes) {
        // The same method can be pending several times; each match is cancelled, and the sweep
        // after the loop drops them.
        if (pending->method != method) continue;
        *pending->cancelled = true;
        StopRoutine(pending->run);
    }
    PruneInvokes();
}

void Component::PruneInvokes() {
    std::erase_if(_invokes, [](const auto& p) { return *p->cancelled || !p->run.IsRunning(); });
}

bool Component::IsInvoking() const {
    return std::any_of(_invokes.begin(), _invokes.end(),
                       [](const auto& p) { return !*p->cancelled && p->run.IsRunning(); });
}

bool Component::IsInvoking(std::string_view method) const {
    return std::any_of(_invokes.begin(), _invokes.end(), [&](const auto& p) {
        return p->method == method && !*p->cancelled && p->run.IsRunning();
    });
}

void Component::OnDestroyRequested() { Engine::Current().lifecycle().RequestDestroy(this); }

}  // namespace engine
