#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "progression/currency/TextContentFitter.h"
#include "progression/rewards/Reward.h"

namespace game {

/// A reward chip: shows a reward by its kind (an amount with its icon, or the picture of an
/// unlock, an outfit item or a bundle) and pays it at most once per Bind.
class RewardElement : public engine::Component {
public:
    bool Claimed = false;

    game::Reward* Reward() const { return _reward.Get(); }

    /// Shows the reward and arms the chip again; none empties the chip and leaves it claimed
    /// (its look is the caller's to hide).
    void Bind(game::Reward* reward);
    /// Pays the bound reward once; the currency pop-up starts from the chip. Nothing without
    /// a reward.
    void Claim();

    void Awake() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_label", _label);
        f("_icon", _icon);
        f("_background", _background);
        f("_color", _color);
        f("_customizationContainer", _customizationContainer);
        f("_customizationIcon", _customizationIcon);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Claim", &RewardElement::Claim);
    }

private:
    void ShowAmount(int amount, const std::string& sprite);
    void ShowPicture(const std::string& sprite);

    TextContentFitter _label;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Image> _background;
    engine::Color _color = engine::Color::White();
    engine::Ref<engine::GameObject> _customizationContainer;
    engine::Ref<engine::Image> _customizationIcon;
    engine::Color _defaultColor = engine::Color::White();
    engine::AssetRef<game::Reward> _reward;
};

}  // namespace game
