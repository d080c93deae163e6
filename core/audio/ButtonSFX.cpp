/*
 * Hooks a click sound to the button on the same object, unless the button's serialized click
 * events already name the trigger method, in which case a second listener would play the sound
 * twice.
 */
#include "core/audio/ButtonSFX.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/ui/Button.h"

namespace game {

ENGINE_COMPONENT(ButtonSFX);

namespace {
constexpr const char* kTriggerMethod = "TriggerButtonSFX";

bool CallsTrigger(const engine::Button& button) {
    for (size_t i = 0; i < button.onClick.GetPersistentEventCount(); ++i) {
        if (button.onClick.GetPersistentMethodName(i) == kTriggerMethod) return true;
    }
    return false;
}
}  // namespace

void ButtonSFX::OnEnable() {
    // Each later enable stops here; without the flag, every one would add another listener.
    if (_wired) return;
    _wired = true;
    _button = gameObject()->GetComponent<engine::Button>();
    if (_button && !CallsTrigger(*_button)) _button->onClick.AddListener(this, [this] { TriggerButtonSFX(); });
}

void ButtonSFX::TriggerButtonSFX() {
    if (SFXDefinition* click = _clickSFX.Get()) click->Play();
}

}  // namespace game
