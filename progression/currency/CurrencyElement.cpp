/*
 * Shows an icon and a number taken from a price or a balance. Both are read once, so a later
 * change needs another Bind; setting the label also refits its box.
 */
#include "progression/currency/CurrencyElement.h"

#include "engine/serialization/Register.h"
#include "engine/util/Invariant.h"

namespace game {

ENGINE_COMPONENT(CurrencyElement);

void CurrencyElement::Bind(const Cost& cost) {
    const game::Currency* currency = cost.Currency.Get();
    if (engine::Image* icon = _currencyIcon.Get()) icon->SetSprite(currency ? currency->Icon() : std::string());
    _label.Set(engine::Invariant::FormatInt(cost.Amount));
}

void CurrencyElement::Bind(const Currency& currency) {
    if (engine::Image* icon = _currencyIcon.Get()) icon->SetSprite(currency.Icon());
    _label.Set(engine::Invariant::FormatInt(currency.Value()));
}

}  // namespace game
