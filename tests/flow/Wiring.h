#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/internal/Lifecycle.h"
#include "support/SetFields.h"

#include <nlohmann/json.hpp>

namespace flowtest {

/// Adds a component with its authored fields filled before it wakes, as content does.
template <class T>
T* AddWired(engine::GameObject* object, const nlohmann::json& fields) {
    T* component = nullptr;
    {
        engine::Lifecycle::WakeSuspension hold(engine::Engine::Current().lifecycle());
        component = object->AddComponent<T>();
        testsupport::SetFields(*component, fields);
    }
    engine::Engine::Current().lifecycle().WakeSubtree(object);
    return component;
}

}  // namespace flowtest
