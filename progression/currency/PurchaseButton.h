#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Text.h"
#include "progression/currency/CurrencyElement.h"

#include <string>

namespace game {

class CustomizationObject;
class MerchantItem;

/// The "Buy" button of a shop entry or of a customization item. A click checks in one go
/// that the thing is for sale (unlocked, with a payable price, and granting something) and
/// affordable, disables the button, and only then charges and grants; a second tap before
/// the next Bind does nothing. Nothing is saved here: the next save of the game carries it.
class PurchaseButton : public engine::Component {
public:
    static constexpr const char* kBuy = "Buy";

    engine::Event<MerchantItem*> Purchased;
    engine::Event<CustomizationObject*> PurchasedCustomization;

    engine::Button* Button() const { return _button.Get(); }

    void Bind(MerchantItem* item);
    void Bind(CustomizationObject* object);
    void Purchase();
    void PurchaseCustomization();

    /// For sale: unlocked, a payable price, and a claim that would grant something.
    static bool IsForSale(const MerchantItem& item, std::string* why = nullptr);

    void Awake() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_actionLabel", _actionLabel);
        f("_currencyElement", _currencyElement);
        f("_contentFitter", _contentFitter);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Purchase", &PurchaseButton::Purchase);
        m("PurchaseCustomization", &PurchaseButton::PurchaseCustomization);
    }

private:
    void ShowPrice(const Cost* cost);
    void Wire(void (PurchaseButton::*click)());
    void Relayout();
    void SetShown(bool shown);
    /// Takes the price off the currency; a free purchase touches nothing.
    static void Pay(const Cost& cost);
    /// Disabled by a purchase until the next Bind.
    bool Spent() const;
    void MarkSpent();

    engine::Ref<engine::Text> _actionLabel;
    engine::Ref<CurrencyElement> _currencyElement;
    engine::Ref<engine::ContentSizeFitter> _contentFitter;
    engine::Ref<engine::Button> _button;
    engine::AssetRef<MerchantItem> _item;
    engine::AssetRef<CustomizationObject> _customizationObject;
    bool _spent = false;
};

}  // namespace game
