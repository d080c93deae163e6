/*
 * Fills one shop row from a good and keeps its look in step with the selection and the player's
 * flags. Selected is static and so shared by all rows: a tap raises it with the row's good, and
 * each enabled row compares that good with its own to choose its background colour. Bind sets what
 * depends on the good alone, then calls UpdateState, which can also be run by itself when only the
 * lock or ownership may have changed.
 */
#include "progression/merchant/MerchantItemElement.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "progression/rewards/BoolReward.h"

namespace game {

ENGINE_COMPONENT(MerchantItemElement);

namespace {
void Show(const engine::Ref<engine::GameObject>& part, bool shown) {
    if (engine::GameObject* object = part.Get()) object->SetActive(shown);
}
}  // namespace

// A good whose reward is not a BoolReward, or has no flag, never counts as owned and can stay on
// sale.
bool MerchantItemElement::Owned(const MerchantItem& item) {
    auto* reward = dynamic_cast<BoolReward*>(item.Item());
    return reward && reward->Flag() && reward->Flag()->Value();
}

void MerchantItemElement::OnEnable() {
    _selected = Selected.Subscribe(this, [this](MerchantItem* item) { OnSelected(item); });
}

void MerchantItemElement::OnDisable() { _selected = {}; }

void MerchantItemElement::Bind(MerchantItem* item) {
    _item = item;
    if (engine::Image* icon = _itemIcon.Get()) icon->SetSprite(item && item->Item() ? item->Item()->Sprite() : std::string());
    if (engine::Text* label = _itemLabel.Get()) label->SetText(item ? item->Title() : std::string());
    if (CurrencyElement* price = _currencyElement.Get()) price->Bind(item ? item->Cost() : Cost());
    UpdateState();
    if (engine::Button* button = _button.Get()) {
        // Bind runs again on the same row after a purchase; without this, one tap would raise
        // Selected once for each Bind so far.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(this, [this] { Select(); });
    }
}

void MerchantItemElement::Select() { Selected(_item.Get()); }

void MerchantItemElement::OnSelected(MerchantItem* item) {
    if (engine::Image* background = _background.Get()) {
        // The null test matters for a row without a good: null would equal null and light it up.
        background->SetColor(item && item == _item.Get() ? _selectedColor : _defaultColor);
    }
}

void MerchantItemElement::UpdateState() {
    MerchantItem* item = _item.Get();
    // The lock wins over ownership, so at most one of lock and check mark shows, and the price
    // only when neither does.
    const bool locked = item && !item->Unlocked();
    const bool owned = item && !locked && Owned(*item);
    Show(_lockIcon, locked);
    Show(_checkMark, owned);
    if (CurrencyElement* price = _currencyElement.Get()) price->gameObject()->SetActive(!locked && !owned);
}

}  // namespace game
