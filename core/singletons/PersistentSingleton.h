#pragma once

#include "core/singletons/Singleton.h"
#include "engine/core/SceneManager.h"

namespace game {

/// A Singleton whose object survives scene loads.
template <class T>
class PersistentSingleton : public Singleton<T> {
protected:
    void Awake() override {
        Singleton<T>::Awake();
        engine::SceneManager::Instance().DontDestroyOnLoad(this->gameObject());
    }
};

}  // namespace game
