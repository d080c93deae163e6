/*
 * Runs the "Controls" HUD over a walker on flat ground and checks it through the driver, the view
 * and simulated pointer input. Test pieces offer themselves as interactions and the action button
 * follows them, while the stick feeds either the walker or an override. The HUD exists before any
 * player does, so a test chooses when the player arrives by calling WithPlayer.
 */
#include "engine/core/SceneManager.h"
#include "engine/input/UiInput.h"
#include "engine/serialization/Register.h"
#include "engine/ui/UiDriver.h"
#include "flow/hud/PlayerControlsView.h"
#include "support/ContentSnippet.h"
#include "support/GameRoot.h"
#include "support/PlayerWorld.h"
#include "world/interaction/InteractionBehaviour.h"
#include "world/interaction/InteractionManager.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

/// A door-like piece that counts its presses and starts its cooldown.
class Hatch : public InteractionBehaviour {
public:
    int actions = 0;
    void Action() override {
        ++actions;
        StartCooldown();
    }
    void Update() override {
        // The running cooldown advances only through this call, so the button's fill depends on
        // the piece being updated.
        if (OnCooldown()) HandleCooldown();
    }
};
ENGINE_COMPONENT(Hatch);

/// A minigame piece that takes the stick for itself.
class Goalie : public Component, public IJoystickMovement {
public:
    // Counts moves alone, so a test can tell how many steps the stick was held for this target.
    int moves = 0;
    void ProcessStart() override {}
    void ProcessMove(const glm::vec3&) override { ++moves; }
    void ProcessEnd() override {}
};

/// The fixture's HUD (stick, action and dash buttons, energy bar) over a walker on flat ground.
class PlayerControlsTest : public playertest::PlayerWorld {
protected:
    // The interaction manager is made before the view, and no player is made here, which leaves
    // the scene without one for the test of the hidden controls.
    PlayerControlsTest() {
        FlatGround();
        interactions = testsupport::MakeGameRoot({"InteractionManager"})->GetComponentInChildren<InteractionManager>();
        view = ContentStore::Instance().Instantiate("Controls")->GetComponent<PlayerControlsView>();
    }
    // Steps twice so that the view has taken up the new walker before a test looks at it.
    void WithPlayer() {
        mover = Walker();
        Step(2);
    }
    static Hatch* MakeHatch(const char* type, float cooldown) {
        return testsupport::BuildWith<Hatch>("Hatch", {{"_interactionType", type}, {"Cooldown", cooldown}});
    }
    float Alpha(const char* path) { return driver.Find(path)->GetComponent<CanvasGroup>()->alpha(); }
    Image* ImageAt(const char* path) { return driver.Find(path)->GetComponent<Image>(); }

    UiDriver driver;
    InteractionManager* interactions;
    PlayerControlsView* view;
    // Null until WithPlayer runs.
    BaseMovement* mover = nullptr;
};

TEST_F(PlayerControlsTest, WithNothingOfferedTheActionButtonIsBlankGreyAndRefusesPresses) {
    WithPlayer();
    EXPECT_FALSE(driver.IsActive("Controls/Action/Icon"));
    // The background is full here although nothing can be pressed: the fill shows cooldown
    // progress, while the alpha of 0.5 marks a refusing button.
    EXPECT_EQ(ImageAt("Controls/Action/Background")->color(), (Color{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}));
    EXPECT_FLOAT_EQ(ImageAt("Controls/Action/Background")->fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(Alpha("Controls/Action"), 0.5f);
    EXPECT_FALSE(driver.CanPress("Controls/Action"));
}

TEST_F(PlayerControlsTest, TheActionButtonFollowsTheNewestOfferAndPressesIt) {
    WithPlayer();
    Hatch* door = MakeHatch("interaction/Door", 0.0f);
    door->AddInteraction();
    EXPECT_TRUE(driver.IsActive("Controls/Action/Icon"));
    EXPECT_EQ(ImageAt("Controls/Action/Icon")->sprite(), "icons/door");
    EXPECT_FLOAT_EQ(Alpha("Controls/Action"), 1.0f);
    ASSERT_TRUE(driver.Press("Controls/Action"));
    EXPECT_EQ(door->actions, 1);

    // Adding and removing an offer show on the button at once, but a change of the piece's own
    // switch is checked after a step.
    door->SetInteractable(false);
    Step();
    EXPECT_FLOAT_EQ(Alpha("Controls/Action"), 0.5f) << "the button follows the interaction's own switch";
    door->RemoveInteraction();
    EXPECT_FALSE(driver.IsActive("Controls/Action/Icon"));
}

TEST_F(PlayerControlsTest, ACooldownFillsTheBackgroundUntilANewBindingStopsItAtOnce) {
    WithPlayer();
    Hatch* shout = MakeHatch("interaction/Shout", 1.0f);
    shout->AddInteraction();
    // A step is about 1/60 second, so 70 of them outlast the 1 second cooldown, and the 30 after
    // the press bring it to its half: a fill of 0.5.
    Step(70);
    ASSERT_TRUE(driver.Press("Controls/Action"));
    Step(30);
    EXPECT_FALSE(driver.CanPress("Controls/Action")) << "not pressable while the cooldown runs";
    EXPECT_NEAR(ImageAt("Controls/Action/Background")->fillAmount(), 0.5f, 0.05f);

    // The shout still has nearly half a second to run. Five steps later its fill would be far from
    // 1, so a full background shows that the new offer dropped the old cooldown.
    MakeHatch("interaction/Door", 0.0f)->AddInteraction();
    Step(5);
    EXPECT_FLOAT_EQ(ImageAt("Controls/Action/Background")->fillAmount(), 1.0f);
    auto again = driver.CanPress("Controls/Action");
    EXPECT_TRUE(again) << again.reason;
}

TEST_F(PlayerControlsTest, TheDashButtonDashesThePlayerAndGreysWhileTheEnergyRecharges) {
    WithPlayer();
    EXPECT_EQ(view->PlayerMovement(), mover);
    EXPECT_EQ(view->Joystick()->Mover(), mover);
    ASSERT_TRUE(driver.Press("Controls/Dash"));
    EXPECT_EQ(mover->CurrentMovement(), Style("Dash"));
    StepSeconds(1.0);
    EXPECT_NEAR(ImageAt("Controls/Dash/Energy")->fillAmount(), 0.7f, 0.01f);
    while (!mover->Cooldown()) Step();
    // The loop ends as soon as the mover reports its cooldown, and one further step lets the
    // button take that over. The same holds after the second loop.
    Step();
    EXPECT_FLOAT_EQ(Alpha("Controls/Dash"), 0.5f);
    EXPECT_FALSE(driver.CanPress("Controls/Dash"));
    while (mover->Cooldown()) Step();
    Step();
    EXPECT_FLOAT_EQ(Alpha("Controls/Dash"), 1.0f);

    // With MaxEnergy at 0 a plain ratio of energy to maximum would divide by zero, so the bar has
    // to read 0 for this case.
    auto* empty = ContentStore::Instance().CreateAsset<MovementConfig>("NoEnergy");
    testsupport::SetFields(*empty, {{"_baseMovement", "movement/Walk"}, {"MaxEnergy", 0.0}});
    mover->BindConfig(empty);
    Step();
    EXPECT_FLOAT_EQ(ImageAt("Controls/Dash/Energy")->fillAmount(), 0.0f) << "no energy store reads empty";
}

TEST_F(PlayerControlsTest, TheStickOnScreenWalksThePlayerAndAnOverrideTakesItAway) {
    WithPlayer();
    UiInput& input = *UiInput::Instance();
    // A drag of 200 to the right must walk the player along x and leave z near 0.
    input.PointerDown({300, 300});
    input.PointerMove({500, 300});
    StepSeconds(1.0);
    input.PointerUp({500, 300});
    // Lets the walker come to rest before its position is recorded, since the later comparison is
    // exact.
    Step(10);
    EXPECT_GT(At(mover).x, 2.0f);
    EXPECT_NEAR(At(mover).z, 0.0f, 0.1f);

    auto* goalie = GameObject::Create("Goalie")->AddComponent<Goalie>();
    view->UpdateJoystickOverride(goalie);
    glm::vec3 before = At(mover);
    input.PointerDown({300, 300});
    input.PointerMove({300, 500});
    StepSeconds(0.5);
    input.PointerUp({300, 500});
    // Half a second is about 30 steps with one move each, so 20 leaves some slack.
    EXPECT_GT(goalie->moves, 20);
    EXPECT_EQ(At(mover), before);
    // Null ends the override and hands the stick back to the player.
    view->UpdateJoystickOverride(nullptr);
    EXPECT_EQ(view->Joystick()->Target(), mover);
}

TEST_F(PlayerControlsTest, ScriptedWalksHideTheControlsAndASceneWithoutAPlayerStartsHidden) {
    Step(2);
    EXPECT_FLOAT_EQ(Alpha("Controls"), 0.0f) << "no player to steer";
    WithPlayer();
    EXPECT_FLOAT_EQ(Alpha("Controls"), 1.0f) << "a player arriving brings the controls back";
    EXPECT_TRUE(driver.CanPress("Controls/Dash"));
    GameObject* spot = GameObject::Create("Door");
    spot->transform()->SetPosition({0, 0, 2});
    // The controls hide within this call, without a step. The spot is 2 units away, so the walk is
    // over within the 2 seconds stepped below and the controls return.
    mover->gameObject()->GetComponent<Player>()->MoveTo(spot->transform(), true);
    EXPECT_FLOAT_EQ(Alpha("Controls"), 0.0f);
    EXPECT_FALSE(CanvasGroup::InteractableInHierarchy(driver.Find("Controls/Dash")));
    StepSeconds(2.0);
    EXPECT_FLOAT_EQ(Alpha("Controls"), 1.0f);
    EXPECT_TRUE(driver.CanPress("Controls/Dash"));
}

}  // namespace
