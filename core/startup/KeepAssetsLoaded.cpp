/*
 * Moves its object out of the scene's lifetime, so the asset references it holds persist.
 */
#include "core/startup/KeepAssetsLoaded.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(KeepAssetsLoaded);

void KeepAssetsLoaded::Start() { engine::SceneManager::Instance().DontDestroyOnLoad(gameObject()); }

}  // namespace game
