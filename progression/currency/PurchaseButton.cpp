/*
 * Sells either a shop entry or a customization object through one button. Bind stores the one,
 * clears the other, re-enables the button and wires the click to the matching purchase method.
 * That method repeats its checks at click time, then marks the button spent, pays, grants, raises
 * its event and hides the object, in that order. Every refusal comes before the payment, so a
 * refused click leaves the balance and the button as they were.
 */
#include "progression/currency/PurchaseButton.h"

#include "core/analytics/AnalyticsManager.h"
#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/ui/RectTransform.h"
#include "progression/customization/CustomizationItem.h"
#include "progression/customization/CustomizationObject.h"
#include "progression/merchant/MerchantItem.h"

namespace game {

ENGINE_COMPONENT(PurchaseButton);

// Bind relies on this having run: while _button is empty, no click gets wired.
void PurchaseButton::Awake() { _button = gameObject()->GetComponent<engine::Button>(); }

// The checks run in order and the first failure sets the reason. Each reason is a phrase that
// completes a sentence beginning with the entry's name, as in the error Purchase logs.
bool PurchaseButton::IsForSale(const MerchantItem& item, std::string* why) {
    std::string costProblem;
    if (!item.Unlocked()) {
        if (why) *why = "is locked";
        return false;
    }
    if (!item.Cost().IsValid(&costProblem)) {
        if (why) *why = "has a price that " + costProblem;
        return false;
    }
    if (!item.Item() || !item.Item()->CanBeGranted()) {
        if (why) *why = item.Item() ? "would grant nothing more" : "grants nothing";
        return false;
    }
    return true;
}

// ---- binding ----

void PurchaseButton::Bind(MerchantItem* item) {
    _item = item;
    _customizationObject = nullptr;
    _spent = false;
    if (engine::Button* button = _button.Get()) button->SetInteractable(true);
    if (engine::Text* label = _actionLabel.Get()) label->SetText(kBuy);
    ShowPrice(item ? &item->Cost() : nullptr);
    Wire(&PurchaseButton::Purchase);
    // Decides visibility only. Purchase asks again, because the entry's state can change between
    // binding and the click.
    SetShown(item && IsForSale(*item));
    Relayout();
}

void PurchaseButton::Bind(CustomizationObject* object) {
    _customizationObject = object;
    _item = nullptr;
    _spent = false;
    if (engine::Button* button = _button.Get()) button->SetInteractable(true);
    if (engine::Text* label = _actionLabel.Get()) label->SetText(kBuy);
    const Cost* cost = object ? object->Cost() : nullptr;
    ShowPrice(cost);
    Wire(&PurchaseButton::PurchaseCustomization);
    // Otherwise showing it is the booth's business; a thing without a price is not for sale.
    if (!cost) SetShown(false);
    Relayout();
}

void PurchaseButton::ShowPrice(const Cost* cost) {
    CurrencyElement* element = _currencyElement.Get();
    // Without a cost, a default one is bound, so the element shows 0 and no currency.
    if (element) element->Bind(cost ? *cost : Cost());
}

void PurchaseButton::Wire(void (PurchaseButton::*click)()) {
    engine::Button* button = _button.Get();
    if (!button) return;
    // Clears the click wired by an earlier Bind; otherwise one tap would run a purchase once per
    // Bind. Listeners added by others go too.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(this, [this, click] { (this->*click)(); });
}

void PurchaseButton::Relayout() {
    if (engine::ContentSizeFitter* fitter = _contentFitter.Get()) {
        fitter->FitOnce(gameObject()->GetComponent<engine::RectTransform>());
    }
}

void PurchaseButton::SetShown(bool shown) { gameObject()->SetActive(shown); }

// ---- buying ----

bool PurchaseButton::Spent() const {
    const engine::Button* button = _button.Get();
    // A button made non-interactable from elsewhere blocks buying as well, and the flag alone is
    // enough when there is no button.
    return _spent || (button && !button->interactable());
}

void PurchaseButton::MarkSpent() {
    _spent = true;
    if (engine::Button* button = _button.Get()) button->SetInteractable(false);
}

// Checks neither validity nor funds, so callers must have passed CanAfford first. A price of 250
// becomes a change of -250.
void PurchaseButton::Pay(const Cost& cost) {
    // The currency's own spent total counts the payment (see IntGameFlag::Modify).
    if (cost.Amount > 0) cost.Currency->Modify(-cost.Amount);
}

void PurchaseButton::Purchase() {
    MerchantItem* item = _item.Get();
    if (!item || Spent()) return;
    std::string why;
    if (!IsForSale(*item, &why)) {
        engine::Log::Error("The shop entry '{}' {}; it is not sold", item->Key(), why);
        return;
    }
    // Too dear: nothing at all happens, and the button stays.
    if (!item->Cost().CanAfford()) return;
    // Marked before paying, so a second purchase call made while the payment, claim or event is
    // running stops at the Spent check.
    MarkSpent();
    Pay(item->Cost());
    item->Item()->Claim(true);
    Purchased.Raise(item);
    SetShown(false);
}

void PurchaseButton::PurchaseCustomization() {
    CustomizationObject* object = _customizationObject.Get();
    if (!object || Spent() || object->Owned() || object->Locked()) return;
    const Cost* cost = object->Cost();
    if (!cost) return;  // options and unpriced items are not for sale
    std::string why;
    if (!cost->IsValid(&why)) {
        engine::Log::Error("The customization entry '{}' has a price that {}; it is not sold", object->Key(), why);
        return;
    }
    // Checked ahead of the payment, so an object without its record is never charged for.
    if (!object->CustomizationObjectData()) {
        engine::Log::Error("The customization entry '{}' has no ownership record yet; it is not sold", object->Key());
        return;
    }
    if (!cost->CanAfford()) return;
    MarkSpent();
    Pay(*cost);
    // Only objects that are CustomizationItems report an unlock; other kinds are bought without
    // the event.
    if (auto* item = dynamic_cast<CustomizationItem*>(object); item && AnalyticsManager::Instance) {
        AnalyticsManager::UnlockSkinEvent(*item, true);
    }
    object->Purchase();
    PurchasedCustomization.Raise(object);
    SetShown(false);
}

}  // namespace game
