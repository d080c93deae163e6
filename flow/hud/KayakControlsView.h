#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "flow/ui/UIViewAnimated.h"
#include "world/interaction/Interaction.h"
#include "world/interaction/InteractionType.h"

#include <memory>

namespace game {

class InteractionButton;
class KayakMovement;

/// The kayak run's two paddle buttons: the left one strokes toward the left, the right one
/// toward the right.
class KayakControlsView : public UIViewAnimated {
public:
    static constexpr float kPaddleCooldown = 1.0f;

    game::Interaction* LeftPaddle() const { return _leftPaddle.get(); }
    game::Interaction* RightPaddle() const { return _rightPaddle.get(); }

    void Start() override;

    template <class F>
    void Fields(F& f) {
        UIViewAnimated::Fields(f);
        f("_paddleInteractionType", _paddleInteractionType);
        f("_leftPaddleButton", _leftPaddleButton);
        f("_rightPaddleButton", _rightPaddleButton);
        f("_kayakMovement", _kayakMovement);
    }

private:
    std::unique_ptr<game::Interaction> PaddleTowards(bool towardsRight);

    engine::AssetRef<game::InteractionType> _paddleInteractionType;
    engine::Ref<InteractionButton> _leftPaddleButton;
    engine::Ref<InteractionButton> _rightPaddleButton;
    engine::Ref<KayakMovement> _kayakMovement;

    // The buttons hold the paddles by handle; the view keeps them alive.
    std::unique_ptr<game::Interaction> _leftPaddle;
    std::unique_ptr<game::Interaction> _rightPaddle;
};

}  // namespace game
