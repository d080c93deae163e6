/*
 * Keeps the latest load fraction from the transition manager's progress event, subscribed between
 * enable and disable, and shows a scene's engine name on request.
 */
#include "flow/scenes/LoadingScreen.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "flow/scenes/SceneInfo.h"
#include "flow/scenes/SceneTransitionManager.h"

namespace game {

ENGINE_COMPONENT(LoadingScreen);

void LoadingScreen::OnEnable() {
    _progress = 0.0f;
    if (SceneTransitionManager* scenes = SceneTransitionManager::Instance.Get())
        _onProgress = scenes->OnProgress.Subscribe(this, [this](float progress) { _progress = progress; });
}

void LoadingScreen::OnDisable() { _onProgress.Reset(); }

void LoadingScreen::Set(const SceneInfo* scene) {
    // A null scene or missing label leaves the old text, yet the view is still activated.
    if (engine::Text* label = _sceneNameLabel.Get(); label && scene) label->SetText(scene->Scene());
    gameObject()->SetActive(true);
}

}  // namespace game
