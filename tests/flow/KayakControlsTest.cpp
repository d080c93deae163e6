/*
 * Checks paddling a kayak with two on-screen buttons. A stroke shifts the kayak's target angle,
 * swaps which paddle model is shown and, after a short wait, raises its paddle speed. The fixture
 * builds the kayak before the screen, because the screen's JSON names the kayak by path, and the
 * view offers one paddle interaction per button. Tests press the buttons or call the kayak
 * directly, then step time and read its state.
 */
#include "flow/hud/KayakControlsView.h"
#include "minigames/ferry/KayakMovement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "support/ContentSnippet.h"
#include "support/PlayerWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr float kStep = 0.02f;

/// A kayak (paddle models below it) and the two-button paddle screen bound to it.
class KayakControlsTest : public playertest::PlayerWorld {
protected:
    void SetUp() override {
        FlatGround();
        // The angles expected in the tests come from these fields: 30 for each stroke, with the
        // total held to 80.
        kayak = testsupport::BuildFromJson<game::KayakMovement>(
            {{"name", "Kayak"},
             {"components",
              {{{"type", "NavMeshAgent"}, {"_radius", 0.4}},
               {{"type", "Animator"}, {"_controller", "animation/Person"}},
               {{"type", "KayakMovement"},
                {"_movementConfig", "movement/PlayerMovement"},
                {"LeftPaddle", "Kayak/Left"},
                {"RightPaddle", "Kayak/Right"},
                {"_paddleRotateSpeed", 30.0},
                {"_paddleAngleRange", 80.0}}}},
             {"children", {{{"name", "Left"}}, {{"name", "Right"}}}}});
        nlohmann::json buttons = nlohmann::json::array();
        for (const char* side : {"LeftButton", "RightButton"}) {
            // The "." in a button's paths is the button's own object, so the same JSON serves both
            // sides.
            buttons.push_back({{"name", side},
                               {"components",
                                {{{"type", "RectTransform"}},
                                 {{"type", "CanvasGroup"}},
                                 {{"type", "Image"}},
                                 {{"type", "Button"}},
                                 {{"type", "InteractionButton"},
                                  {"_button", ".:Button"},
                                  {"_canvasGroup", ".:CanvasGroup"}}}}});
        }
        view = testsupport::BuildFromJson<game::KayakControlsView>(
            {{"name", "KayakControls"},
             {"components",
              {{{"type", "RectTransform"}},
               {{"type", "Canvas"}},
               {{"type", "CanvasGroup"}},
               {{"type", "Animator"}, {"_controller", "animation/Person"}},
               {{"type", "KayakControlsView"},
                {"_config", "views/KayakControls"},
                {"_paddleInteractionType", "interaction/Shout"},
                {"_leftPaddleButton", "KayakControls/LeftButton:InteractionButton"},
                {"_rightPaddleButton", "KayakControls/RightButton:InteractionButton"},
                {"_kayakMovement", "Kayak:KayakMovement"}}}},
             {"children", buttons}});
        Step(1, kStep);
    }

    void Press(const char* side) {
        // Invokes the click handler directly, without a pointer or a hit test.
        view->transform()->Find(side)->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
    }
    bool Shown(const char* paddle) const { return kayak->transform()->Find(paddle)->gameObject()->activeSelf(); }

    game::KayakMovement* kayak = nullptr;
    game::KayakControlsView* view = nullptr;
};

TEST_F(KayakControlsTest, TheButtonsAreOneSecondPaddlesOfTheirTypeLeftFalseAndRightTrue) {
    for (game::Interaction* paddle : {view->LeftPaddle(), view->RightPaddle()}) {
        ASSERT_NE(paddle, nullptr);
        EXPECT_FLOAT_EQ(paddle->Cooldown(), 1.0f);
        EXPECT_EQ(paddle->InteractionType(), Asset<game::InteractionType>("interaction/Shout"));
    }
    // Before any stroke the right paddle is the one showing, the same as after a stroke to the
    // left.
    EXPECT_FALSE(Shown("Left"));
    EXPECT_TRUE(Shown("Right"));

    Press("RightButton");
    EXPECT_FLOAT_EQ(kayak->TargetTurnAngle(), 30.0f);
    EXPECT_TRUE(Shown("Left")) << "a stroke toward the right shows the left paddle";
    EXPECT_FALSE(Shown("Right"));
    // Two strokes back from 30 give 30 - 30 - 30 = -30. No time passes between the presses, so the
    // second one counts in spite of the one-second cooldown.
    Press("LeftButton");
    Press("LeftButton");
    EXPECT_FLOAT_EQ(kayak->TargetTurnAngle(), -30.0f);
    EXPECT_FALSE(Shown("Left"));
    EXPECT_TRUE(Shown("Right"));
}

TEST_F(KayakControlsTest, StrokesStayWithinTheAngleRangeAndQuickOnesPutTheBoostOff) {
    // Five strokes would add up to 150; the range stops the target at 80.
    for (int i = 0; i < 5; ++i) kayak->Paddle(true);
    EXPECT_FLOAT_EQ(kayak->TargetTurnAngle(), 80.0f);
    float before = kayak->PaddleSpeed();
    StepSeconds(0.2, kStep);
    // This stroke comes 0.2 seconds after the first burst and starts the wait for the boost again.
    // At the next check 0.4 seconds have passed since the burst but only 0.2 since this stroke, so
    // there is no boost yet. Another 0.2 seconds later the wait is over.
    kayak->Paddle(false);
    StepSeconds(0.2, kStep);
    EXPECT_FLOAT_EQ(kayak->PaddleSpeed(), before) << "the second stroke restarted the wait";
    StepSeconds(0.2, kStep);
    game::MovementType* walk = Config("PlayerMovement")->BaseMovement();
    // The boosted speed is twice the base speed of the movement config the kayak was given.
    EXPECT_FLOAT_EQ(kayak->PaddleSpeed(), walk->Speed() * 2.0f);
}

TEST_F(KayakControlsTest, AStunnedKayakIgnoresItsPaddles) {
    kayak->Stun(1.0f);
    Press("RightButton");
    EXPECT_FLOAT_EQ(kayak->TargetTurnAngle(), 0.0f);
    EXPECT_TRUE(Shown("Right"));
    // Half a second is longer than the wait for a boost but still within the one-second stun, so
    // an accepted stroke would show up as a higher speed here.
    StepSeconds(0.5, kStep);
    EXPECT_FLOAT_EQ(kayak->PaddleSpeed(), 1.0f);
}

}  // namespace
