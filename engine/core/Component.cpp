#include "engine/core/Component.h"

#include "engine/Log.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/internal/Lifecycle.h"
#include "engine/core/Transform.h"
#include "engine/routines/internal/RoutineScheduler.h"
#include "engine/serialization/internal/TypeRegistry.h"
#include "engine/util/TypeName.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

std::string Component::TypeName() const {
    if (const TypeInfo* type = TypeRegistry::Of(*this)) return type->name;
    return DemangledTypeName(typeid(*this));
}

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

const std::string& Component::tag() const {
    static const std::string kNone;
    return _gameObject ? _gameObject->tag() : kNone;
}

bool Component::CompareTag(std::string_view tag) const { return _gameObject && _gameObject->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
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
        return routine;
    }
    _hasRoutines = true;
    return Engine::Current().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(const Routine& routine) { Engine::Current().routines().Stop(routine); }

void Component::StopAllRoutines() {
    if (_hasRoutines) Engine::Current().routines().StopAll(this);
}

void Component::OnDestroyRequested() { Engine::Current().lifecycle().RequestDestroy(this); }

}  // namespace engine
