#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "progression/customization/SlotType.h"

#include <functional>

namespace game {

/// One slot's button in a customization menu: the slot's icon on a round button that grows
/// when it is the chosen slot. Rebinding replaces what a click does, so a pooled button only
/// ever runs the selection of the slot it shows now.
class StoreSlotButton : public engine::Component {
public:
    static constexpr float kSelectedButtonSize = 48.0f;
    static constexpr float kSelectedIconSize = 30.0f;
    static constexpr float kButtonSize = 32.0f;
    static constexpr float kIconSize = 20.0f;

    SlotType* Slot() const { return _slotType.Get(); }
    engine::Button* Button() const { return _button.Get(); }

    /// Shows the slot's icon; a click then runs the action and selects this button.
    void Bind(SlotType* slot, std::function<void()> action);
    /// Large, in the selected colour.
    void Select();
    /// Small, in the base colour.
    void Deselect();

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_slotType", _slotType);
        f("_icon", _icon);
        f("_buttonImage", _buttonImage);
        f("_baseColor", _baseColor);
        f("_selectedColor", _selectedColor);
        f("_button", _button);
    }

private:
    void Paint(const engine::Color& button, const engine::Color& icon, float buttonSize, float iconSize);

    engine::AssetRef<SlotType> _slotType;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Image> _buttonImage;
    engine::Color _baseColor = engine::Color::White();
    engine::Color _selectedColor = engine::Color::White();
    engine::Ref<engine::Button> _button;
};

}  // namespace game
