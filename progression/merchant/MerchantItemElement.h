#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/currency/CurrencyElement.h"
#include "progression/merchant/MerchantItem.h"

namespace game {

/// One row of the shop: the good's icon, title and price, a check mark once a one-off good is
/// owned, a lock while its requirement is false. Tapping it selects the good.
class MerchantItemElement : public engine::Component {
public:
    /// Any row was selected.
    static inline engine::Event<MerchantItem*> Selected;

    MerchantItem* Item() const { return _item.Get(); }
    engine::Button* Button() const { return _button.Get(); }

    void Bind(MerchantItem* item);
    void Select();
    void UpdateState();

    /// Owned: a one-off good whose flag is already true.
    static bool Owned(const MerchantItem& item);

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_background", _background);
        f("_itemIcon", _itemIcon);
        f("_itemLabel", _itemLabel);
        f("_currencyElement", _currencyElement);
        f("_checkMark", _checkMark);
        f("_lockIcon", _lockIcon);
        f("_SelectedColor", _selectedColor);
        f("_defaultColor", _defaultColor);
        f("Button", _button);
    }

private:
    void OnSelected(MerchantItem* item);

    engine::Ref<engine::Image> _background;
    engine::Ref<engine::Image> _itemIcon;
    engine::Ref<engine::Text> _itemLabel;
    engine::Ref<CurrencyElement> _currencyElement;
    engine::Ref<engine::GameObject> _checkMark;
    engine::Ref<engine::GameObject> _lockIcon;
    engine::Color _selectedColor = engine::Color::White();
    engine::Color _defaultColor = engine::Color::White();
    engine::Ref<engine::Button> _button;
    engine::AssetRef<MerchantItem> _item;
    engine::Subscription _selected;
};

}  // namespace game
