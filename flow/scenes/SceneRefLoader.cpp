/*
 * Start hands the configured key straight to the engine's scene manager, without the transition
 * manager's routine; an unset key is logged and nothing loads.
 */
#include "flow/scenes/SceneRefLoader.h"

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(SceneRefLoader);

void SceneRefLoader::Start() {
    if (!_sceneToLoad.IsSet()) {
        engine::Log::Error("SceneRefLoader on '{}' has no scene to load", gameObject()->Path());
        return;
    }
    engine::SceneManager::Instance().LoadSceneAsync(_sceneToLoad.Key());
}

}  // namespace game
