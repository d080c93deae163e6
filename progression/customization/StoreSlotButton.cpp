/*
 * Puts one slot on a button and switches the button between a large and a small look. Bind hooks
 * up the click, which runs the caller's action and then Select; Select and Deselect both go
 * through Paint, which applies colours and sizes.
 */
#include "progression/customization/StoreSlotButton.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/ui/RectTransform.h"

namespace game {

ENGINE_COMPONENT(StoreSlotButton);

namespace {
void Resize(engine::Component* part, float size) {
    engine::RectTransform* rect = part ? part->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size);
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size);
}
}  // namespace

void StoreSlotButton::Bind(SlotType* slot, std::function<void()> action) {
    _slotType = slot;
    if (engine::Image* icon = _icon.Get()) icon->SetSprite(slot ? slot->Icon() : std::string());
    engine::Button* button = _button.Get();
    if (!button) return;
    button->onClick.RemoveAllListeners();
    // The caller's action runs before Select, so an action that deselects a whole row of buttons
    // still leaves this one selected.
    button->onClick.AddListener(this, [this, action = std::move(action)] {
        if (action) action();
        Select();
    });
}

// The two colours trade places between button and icon, so the icon stands out against the button
// in both states.
void StoreSlotButton::Select() { Paint(_selectedColor, _baseColor, kSelectedButtonSize, kSelectedIconSize); }

void StoreSlotButton::Deselect() { Paint(_baseColor, _selectedColor, kButtonSize, kIconSize); }

void StoreSlotButton::Paint(const engine::Color& button, const engine::Color& icon, float buttonSize, float iconSize) {
    if (engine::Image* image = _buttonImage.Get()) image->SetColor(button);
    if (engine::Image* image = _icon.Get()) image->SetColor(icon);
    Resize(_button.Get(), buttonSize);
    Resize(_icon.Get(), iconSize);
}

}  // namespace game
