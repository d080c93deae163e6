#include "flow/scenes/SceneTransitionManager.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_COMPONENT(SceneTransitionManager);

void SceneTransitionManager::Awake() {
    if (!Instance) {
        Instance = this;
    } else {
        engine::Object::Destroy(gameObject());
    }
}

}  // namespace game
