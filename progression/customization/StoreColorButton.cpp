/*
 * Turns a tap into an event and a call to the bound action. Awake adds one listener that reads the
 * option and action at tap time, so Bind can be repeated without wiring the button again.
 */
#include "progression/customization/StoreColorButton.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(StoreColorButton);

void StoreColorButton::Awake() {
    if (!_button) _button = gameObject()->GetComponent<engine::Button>();
    if (engine::Button* button = _button.Get()) button->onClick.AddListener(this, [this] { Select(); });
}

engine::RectTransform* StoreColorButton::Container() const {
    engine::Image* image = _image.Get();
    return image ? image->rectTransform() : nullptr;
}

// With no option the image keeps its previous colour.
void StoreColorButton::Bind(CustomizationOption* option, Action action) {
    _option = option;
    _action = std::move(action);
    if (engine::Image* image = _image.Get(); image && option) image->SetColor(option->ButtonColor());
}

// Selected is raised even when no action is bound, and carries null when there is no image.
void StoreColorButton::Select() {
    Selected.Raise(Container());
    // A swatch only ever previews: the rig's repaint is what commits the colour.
    if (_action) _action(_option.Get(), true);
}

}  // namespace game
