/*
 * Builds one paddle interaction per direction and hands each to its button in Start; both share
 * the same interaction type and the one-second kPaddleCooldown.
 */
#include "flow/hud/KayakControlsView.h"

#include "engine/serialization/Register.h"
#include "flow/hud/InteractionButton.h"
#include "minigames/ferry/KayakMovement.h"

namespace game {

ENGINE_COMPONENT(KayakControlsView);

void KayakControlsView::Start() {
    UIViewAnimated::Start();
    _leftPaddle = PaddleTowards(false);
    _rightPaddle = PaddleTowards(true);
    if (InteractionButton* left = _leftPaddleButton.Get()) left->Bind(_leftPaddle.get());
    if (InteractionButton* right = _rightPaddleButton.Get()) right->Bind(_rightPaddle.get());
}

std::unique_ptr<game::Interaction> KayakControlsView::PaddleTowards(bool towardsRight) {
    // The lambda copies this handle instead of capturing the view, and resolves it on each call,
    // so a stroke without a kayak does nothing.
    engine::Ref<KayakMovement> kayak = _kayakMovement;
    return std::make_unique<game::Interaction>(_paddleInteractionType.Get(), [kayak, towardsRight] {
        if (KayakMovement* mover = kayak.Get()) mover->Paddle(towardsRight);
    }, kPaddleCooldown);
}

}  // namespace game
