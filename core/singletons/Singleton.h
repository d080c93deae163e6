#pragma once

#include "core/singletons/StaticInstance.h"

namespace game {

/// A StaticInstance that keeps the first copy: a second copy destroys its own object when it
/// wakes. The subclass's own wake code still runs on the duplicate, which then goes at the end
/// of the frame.
template <class T>
class Singleton : public StaticInstance<T> {
protected:
    void Awake() override {
        if (StaticInstance<T>::Instance) {
            engine::Object::Destroy(this->gameObject());
            return;
        }
        StaticInstance<T>::Awake();
    }
};

}  // namespace game
