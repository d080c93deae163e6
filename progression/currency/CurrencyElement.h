#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "progression/currency/Cost.h"
#include "progression/currency/TextContentFitter.h"

namespace game {

/// A price or a balance: the currency's icon and the number beside it.
class CurrencyElement : public engine::Component {
public:
    /// The cost's currency icon (none without a currency) and its amount.
    void Bind(const Cost& cost);
    /// The currency's icon and its current value.
    void Bind(const Currency& currency);
    /// Fits the label again.
    void Refresh() { _label.Refresh(); }

    void OnEnable() override { Refresh(); }

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_currencyIcon", _currencyIcon);
        f("_label", _label);
    }

private:
    engine::Ref<engine::Image> _currencyIcon;
    TextContentFitter _label;
};

}  // namespace game
