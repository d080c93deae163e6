#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "progression/currency/CurrencyElement.h"
#include "progression/customization/CharacterDefinition.h"
#include "progression/customization/CustomizationObject.h"
#include "progression/customization/SlotType.h"

#include <functional>

namespace game {

/// One entry button of a customization menu: the entry's picture, its price while it can be
/// bought, a lock while it is locked, and a check mark on what the look wears. Bound with no
/// entry it is the slot's "remove" choice, checked while the look wears nothing there.
class StoreItem : public engine::Component {
public:
    /// What a click does: the entry (none for the remove choice) and whether it is only shown
    /// (the entry is not owned).
    using Action = std::function<void(CustomizationObject* entry, bool preview)>;

    /// Any entry button was chosen (clicked or pinged).
    static inline engine::Event<StoreItem*> ItemSelected;

    CustomizationObject* Item() const { return _item.Get(); }
    SlotType* Slot() const { return _slotType.Get(); }
    engine::Button* Button() const { return _button.Get(); }

    /// Shows the entry of the slot against the look; a click runs the action, then raises
    /// ItemSelected. Earlier click actions are dropped.
    void Bind(CustomizationObject* entry, SlotType* slot, CharacterDefinition* look, Action action);
    /// Whether the look wears this entry; for the remove choice, whether it wears nothing in
    /// the slot.
    bool Equipped() const;
    /// Colours this button for the chosen one and, when the chosen entry is worn now (owned,
    /// or the remove choice), moves the check mark.
    void SetSelected(StoreItem* chosen);
    /// Raises ItemSelected with this button.
    void Ping();
    /// Fits the price label again.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_item", _item);
        f("_character", _character);
        f("_button", _button);
        f("_buttonImage", _buttonImage);
        f("_previewImage", _previewImage);
        f("_baseColor", _baseColor);
        f("_selectedColor", _selectedColor);
        f("_lockedColor", _lockedColor);
        f("_checkMark", _checkMark);
        f("_currencyElement", _currencyElement);
        f("_lockIcon", _lockIcon);
        f("_slotType", _slotType);
    }

private:
    void Click();
    /// Whether the entry shows its price: a priced kind it does not own yet, with a price
    /// that can be paid.
    bool ShowsPrice(const CustomizationObject& entry, bool lockMatters) const;
    void ShowPrice(const CustomizationObject* entry);
    void ShowCheckMark();
    void SetButtonColor(const engine::Color& color);

    engine::AssetRef<CustomizationObject> _item;
    engine::AssetRef<CharacterDefinition> _character;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Image> _buttonImage;
    engine::Ref<engine::Image> _previewImage;
    engine::Color _baseColor = engine::Color::White();
    engine::Color _selectedColor = engine::Color::White();
    engine::Color _lockedColor = engine::Color::White();
    engine::Ref<engine::GameObject> _checkMark;
    engine::Ref<CurrencyElement> _currencyElement;
    engine::Ref<engine::Image> _lockIcon;
    engine::AssetRef<SlotType> _slotType;

    Action _action;
    engine::Subscription _selected;
};

}  // namespace game
