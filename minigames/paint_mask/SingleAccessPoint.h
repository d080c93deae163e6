#pragma once

#include "engine/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/util/TypeName.h"

#include <string>

namespace game {

/// Base of a component that one scene holds once and everything reaches through `instance`:
/// the stored one, else the first in the scene, else one made on the spot. A copy that wakes
/// while another lives destroys its own object. The stored one is a Ref, so a copy left in an
/// unloaded scene reads as gone and the next scene's own takes its place.
template <class T>
class SingleAccessPoint : public engine::Component {
public:
    /// Log the duplicates destroyed and the instances found or missing.
    static inline bool verbose = false;
    /// Keep the instance's object across scene loads.
    static inline bool keepAlive = false;

    static T* instance();
    static bool isInstanceAlive() { return _instance.Get() != nullptr; }

protected:
    void Awake() override;

private:
    static inline engine::Ref<T> _instance;
};

template <class T>
T* SingleAccessPoint<T>::instance() {
    if (T* stored = _instance.Get()) return stored;
    if (T* found = engine::FindObjectOfType<T>()) {
        if (verbose) engine::Log::Info("{} instance found on '{}'", engine::DemangledTypeName(typeid(T)), found->gameObject()->name());
        _instance = found;
        return found;
    }
    // One made here has none of the settings a designer gives it: the scene should carry one.
    const std::string type = engine::DemangledTypeName(typeid(T));
    engine::Scene* scene = engine::SceneManager::Instance().GetActiveScene();
    engine::Log::Error("No {} in the scene '{}': one is made with default settings", type, scene ? scene->name() : "");
    T* made = engine::GameObject::Create(type)->template AddComponent<T>();
    _instance = made;
    return made;
}

template <class T>
void SingleAccessPoint<T>::Awake() {
    T* self = static_cast<T*>(this);
    if (T* stored = _instance.Get(); stored && stored != self) {
        if (verbose) engine::Log::Info("A second {} on '{}' destroys itself", engine::DemangledTypeName(typeid(T)), gameObject()->name());
        engine::Object::Destroy(gameObject());
        return;
    }
    _instance = self;
    if (keepAlive) engine::SceneManager::Instance().DontDestroyOnLoad(gameObject());
}

}  // namespace game
