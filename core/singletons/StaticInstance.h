#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

/// Base of a manager reachable through a static Instance: set when the component wakes,
/// cleared (and the object destroyed) when the application quits. One Instance per type.
/// Instance is cleared when its object is destroyed, so the copy of a scene visited again
/// becomes the instance instead of destroying itself.
template <class T>
class StaticInstance : public engine::Component {
public:
    static inline engine::Ref<T> Instance;

protected:
    void Awake() override { Instance = static_cast<T*>(this); }
    void OnDestroy() override {
        if (Instance.Get() == static_cast<T*>(this)) Instance.Reset();
    }
    void OnApplicationQuit() override {
        Instance.Reset();
        engine::Object::Destroy(gameObject());
    }
};

}  // namespace game
