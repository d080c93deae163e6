/*
 * Shows a reward on a chip and pays it once. Bind stores the reward, picks the amount or picture
 * layout by its type and clears Claimed. Claim sets Claimed, pays the reward and tints the
 * background, and the next Bind restores the colour that Awake saved. Awake must therefore run
 * before the first Bind, or the background is painted with the white default.
 */
#include "progression/rewards/RewardElement.h"

#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"
#include "engine/tween/Tweening.h"
#include "engine/util/Invariant.h"
#include "progression/currency/CurrencyDisplay.h"
#include "progression/rewards/BoolReward.h"
#include "progression/rewards/CustomizationReward.h"
#include "progression/rewards/IntReward.h"
#include "progression/rewards/MultiReward.h"

namespace game {

ENGINE_COMPONENT(RewardElement);

namespace {

constexpr float kClaimPunch = 1.05f;
constexpr float kClaimPunchSeconds = 0.2f;
constexpr int kClaimPunchVibrato = 1;
constexpr float kClaimPunchElasticity = 0.2f;

}  // namespace

void RewardElement::Awake() {
    if (engine::Image* background = _background.Get()) _defaultColor = background->color();
}

void RewardElement::ShowAmount(int amount, const std::string& sprite) {
    // Switched on again because ShowPicture hides the label when the chip showed an unlock before.
    if (engine::Text* label = _label.Text.Get()) label->gameObject()->SetActive(true);
    _label.Set(engine::Invariant::FormatInt(amount));
    if (engine::Image* icon = _icon.Get()) icon->SetSprite(sprite);
    if (engine::GameObject* box = _customizationContainer.Get()) box->SetActive(false);
}

// The picture has a container of its own, so the amount's icon and label are hidden to keep the
// two layouts from overlapping.
void RewardElement::ShowPicture(const std::string& sprite) {
    if (engine::Image* icon = _icon.Get()) icon->gameObject()->SetActive(false);
    if (engine::Text* label = _label.Text.Get()) label->gameObject()->SetActive(false);
    if (engine::GameObject* box = _customizationContainer.Get()) box->SetActive(true);
    if (engine::Image* picture = _customizationIcon.Get()) picture->SetSprite(sprite);
}

void RewardElement::Bind(game::Reward* reward) {
    if (!reward) {
        // A chip left with its last reward would pay it again for a quest that has none.
        _reward = nullptr;
        Claimed = true;
        return;
    }
    _reward = reward;
    if (auto* amount = dynamic_cast<IntReward*>(reward)) {
        ShowAmount(amount->Value(), amount->Sprite());
    } else if (dynamic_cast<BoolReward*>(reward) || dynamic_cast<CustomizationReward*>(reward) ||
               dynamic_cast<MultiReward*>(reward)) {
        ShowPicture(reward->Sprite());
    }
    Claimed = false;
    if (engine::Image* background = _background.Get()) background->SetColor(_defaultColor);
}

void RewardElement::Claim() {
    if (Claimed || !_reward.Get()) return;
    // Set before the payment, so a second call made while the reward is being paid returns at
    // once.
    Claimed = true;
    // Comes before the payment, so the position is already in place when the balance changes.
    CurrencyDisplay::SetLabelPosition(transform()->position(), LabelPositionType::Screen);
    if (game::Reward* reward = _reward.Get()) reward->Claim(false);
    // From here on it is feedback only; a chip without a background has still paid.
    if (engine::Image* background = _background.Get()) {
        engine::Tweening::PunchScale(background->transform(), glm::vec3(kClaimPunch), kClaimPunchSeconds, kClaimPunchVibrato,
                                     kClaimPunchElasticity);
        background->SetColor(_color);
    }
}

}  // namespace game
