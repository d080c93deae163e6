#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

/// Base of a manager reachable through a static Instance: set when the component wakes,
/// cleared (and the object destroyed) when the application quits. One Instance per type.
/// Instance reads as null once its object is destroyed.
template <class T>
class StaticInstance : public engine::Component {
public:
    static inline engine::Ref<T> Instance;

protected:
    void Awake() override { Instance = static_cast<T*>(this); }
    void OnApplicationQuit() override {
        Instance.Reset();
        engine::Object::Destroy(gameObject());
    }
};

}  // namespace game
