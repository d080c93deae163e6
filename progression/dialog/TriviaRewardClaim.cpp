/*
 * Pays a trivia reward once, however many holders of the claim call it.
 */
#include "progression/dialog/TriviaRewardClaim.h"

#include "progression/currency/CurrencyDisplay.h"

namespace game {

void TriviaRewardClaim::Claim() {
    if (claimed) return;
    claimed = true;
    // Set before paying, so the currency label already has its position.
    if (engine::Transform* at = player.Get()) CurrencyDisplay::SetLabelPosition(at->position(), LabelPositionType::World);
    if (Reward* paid = reward.Get()) paid->Claim(false);
}

}  // namespace game
