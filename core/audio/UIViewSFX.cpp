/*
 * Subscribes once to the four phase events of the animated view on the same object and plays the
 * matching sound for each.
 */
#include "core/audio/UIViewSFX.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(UIViewSFX);

void UIViewSFX::OnEnable() {
    // Enabling again must not subscribe again. The flag is set before the view is looked up, so
    // the lookup happens on the first enable only.
    if (_subscribed) return;
    _subscribed = true;
    _uiView = gameObject()->GetComponent<UIViewAnimated>();
    UIViewAnimated* view = _uiView.Get();
    if (!view) return;
    // Kept for the component's whole life, also while it is disabled.
    _subscriptions = {
        view->OnBeginShow.Subscribe(this, [this] { PlayIfSet(_beginShowSFX); }),
        view->OnVisible.Subscribe(this, [this] { PlayIfSet(_visibleSFX); }),
        view->OnBeginHide.Subscribe(this, [this] { PlayIfSet(_beginHideSFX); }),
        view->OnHidden.Subscribe(this, [this] { PlayIfSet(_hiddenSFX); }),
    };
}

void UIViewSFX::PlayIfSet(const engine::AssetRef<SFXDefinition>& sound) {
    if (SFXDefinition* definition = sound.Get()) definition->Play();
}

}  // namespace game
