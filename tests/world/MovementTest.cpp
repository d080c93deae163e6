/*
 * Drives a walking character through speed modifiers, stuns, teleports, footsteps, energy, pausing
 * and changes of configuration, and reads the outcome from its navigation agent, animator and
 * child effects. The fixture lays flat ground before it creates the walker, counts stun events,
 * then runs one frame. Many checks follow a call with no step between, which shows that the agent
 * or animator is updated at once; where a change waits for the next frame, the test steps first.
 * The walker's normal speed is 4, and most expected speeds derive from it.
 */
#include "core/effects/VFXSpawn.h"
#include "core/game/GameManager.h"
#include "engine/Time.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/navigation/FlatPlaneNavMeshBackend.h"
#include "support/PlayerWorld.h"
#include "world/character/ModifiedStat.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using namespace game;

namespace {

class MovementTest : public playertest::PlayerWorld {
protected:
    MovementTest() {
        FlatGround();
        mover = Walker();
        stunSub = mover->OnStunned.Subscribe([this] { ++stuns; });
        Step();
    }
    GameObject* Source(const char* name = "Puddle") { return GameObject::Create(name); }
    // The child must exist, because the result of Find is used without a check.
    GameObject* Child(const char* name) const { return mover->transform()->Find(name)->gameObject(); }
    Animator* Anim() const { return mover->GetAnimator(); }

    BaseMovement* mover;
    int stuns = 0;
    Subscription stunSub;
};

// The factor is 1 plus the sum, held between -0.7 and the maximum. Two values of -0.5 sum to -1,
// are held at -0.7 and give 0.3, so the agent moves at 1.2. The boost of 2.5 is cut to 2, giving a
// factor of 3 and a speed of 12.
TEST_F(MovementTest, TheSumOfModifiersIsClampedNotEachValue) {
    struct Case {
        const char* name;
        std::vector<float> values;
        float maxModifier;
        float factor;
    };
    const Case cases[] = {
        {"two halves floor at -0.7", {-0.5f, -0.5f}, 2.0f, 0.3f},
        {"a big boost caps at +2", {2.5f}, 2.0f, 3.0f},
        {"mixed signs add up", {0.5f, -0.2f}, 2.0f, 1.3f},
        {"an authored bound caps lower", {1.0f}, 0.5f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new walker for each case keeps modifiers and the changed maximum from carrying over.
        BaseMovement* m = Walker();
        testsupport::SetFields(*m, {{"_speedModifier", {{"_maxModifier", c.maxModifier}}}});
        // Source creates a new object on each call, so the values count as separate entries and
        // are summed.
        for (float v : c.values) m->AddModifier(Source(), Modifier(v));
        EXPECT_NEAR(m->SpeedModifier().Value(), c.factor, 1e-5f);
        EXPECT_NEAR(AgentSpeed(m), 4.0f * c.factor, 1e-4f) << "the agent is refreshed at once";
    }
}

TEST_F(MovementTest, OneEntryPerSourceAndRemovingAnUnknownSourceStillRefreshesTheAgent) {
    GameObject* puddle = Source();
    mover->AddModifier(puddle, Modifier(-0.5f));
    mover->AddModifier(puddle, Modifier(-0.5f));
    // The second entry replaces the first: 4 * 0.5 is 2. If both counted, the sum would be held at
    // -0.7 and the speed would be 1.2.
    EXPECT_FLOAT_EQ(AgentSpeed(mover), 2.0f);
    EXPECT_TRUE(Child("Splash")->activeSelf()) << "the slow effect shows below full speed";

    // An impossible speed is planted here, so finding 2 again proves that the removal recalculated
    // it although nothing was removed.
    mover->Agent()->SetSpeed(99.0f);
    mover->RemoveModifier(Source("Stranger"));
    EXPECT_FLOAT_EQ(AgentSpeed(mover), 2.0f);

    mover->RemoveModifier(puddle);
    EXPECT_FLOAT_EQ(AgentSpeed(mover), 4.0f);
    EXPECT_FALSE(Child("Splash")->activeSelf());
}

TEST_F(MovementTest, AStunHoldsTheAgentForItsDurationAndASecondOneIsIgnored) {
    mover->Stun(1.0f);
    // The longer stun must neither extend the first nor raise the event again: all holds are gone
    // after 1.05 seconds.
    mover->Stun(3.0f);
    EXPECT_EQ(stuns, 1);
    EXPECT_TRUE(mover->Stunned());
    EXPECT_TRUE(Anim()->GetBool("Stunned"));
    EXPECT_TRUE(Anim()->IsTriggerSet("Stun"));
    EXPECT_TRUE(mover->Agent()->isStopped());
    EXPECT_TRUE(Child("Dizzy")->activeSelf());

    StepSeconds(0.95);
    EXPECT_TRUE(mover->Stunned());
    StepSeconds(0.1);
    EXPECT_FALSE(mover->Stunned());
    EXPECT_FALSE(Anim()->GetBool("Stunned"));
    EXPECT_FALSE(mover->Agent()->isStopped());
    EXPECT_FALSE(Child("Dizzy")->activeSelf());
}

// With no duration the effects still start, but they last just until the next frame and the
// stunned state is not entered. Code that waits for that state would miss such a stun, while the
// event still reports it.
TEST_F(MovementTest, AStunOfNoDurationStopsAndPlaysButNeverSetsStunned) {
    mover->Stun(0.0f);
    EXPECT_EQ(stuns, 1);
    EXPECT_TRUE(mover->Agent()->isStopped());
    EXPECT_TRUE(Anim()->IsTriggerSet("Stun"));
    EXPECT_TRUE(Child("Dizzy")->activeSelf());
    EXPECT_FALSE(mover->Stunned());
    EXPECT_FALSE(Anim()->GetBool("Stunned"));
    Step();
    EXPECT_FALSE(Child("Dizzy")->activeSelf());
    mover->Stun(0.0f);
    EXPECT_EQ(stuns, 2) << "a finished stun lets the next one in";
}

TEST_F(MovementTest, TeleportingOntoATargetEndsTheStunsHoldOnBodyAndAnimator) {
    GameObject* spot = GameObject::Create("Spot");
    spot->transform()->SetPosition({3, 0, 4});
    mover->Stun(5.0f);
    // The stun has almost its full five seconds left, so only the teleport can have ended it.
    mover->Teleport(spot->transform());
    EXPECT_FALSE(mover->Stunned());
    EXPECT_FALSE(Anim()->GetBool("Stunned"));
    EXPECT_EQ(At(mover), glm::vec3(3, 0, 4));
}

TEST_F(MovementTest, AFootstepSoundsEachStepLengthWalkedAndTheRestCarriesOver) {
    SoundAndEffects();
    BaseMovement* quiet = Walker();
    testsupport::SetFields(*mover, {{"_useMoveSFX", true}});
    // After 0.375 nothing sounds; 0.75 gives one step and leaves 0.25; 0.625 gives one and leaves
    // 0.125; 0.5 gives one and leaves nothing. That is three sounds in four frames, six in eight.
    // Dropping the rest after each sound would give four.
    for (int i = 0; i < 8; ++i) {
        mover->Agent()->Warp(At(mover) + glm::vec3(0.375f, 0, 0));
        quiet->Agent()->Warp(At(quiet) + glm::vec3(0.375f, 0, 0));
        Step();
    }
    EXPECT_EQ(Playing("Step"), 6u) << "3 units at 0.5 a step, the rest of each frame kept for the next, "
                                       "and nothing from the walker without footsteps";

    // The jump is many step lengths long, so counting it as distance walked would set off a burst
    // of sounds. The quaternion is given with w first and means no rotation.
    mover->Teleport({20, 0, 0}, glm::quat(1, 0, 0, 0));
    Step(2);
    EXPECT_EQ(Playing("Step"), 6u) << "a teleport is no walk";

    mover->UseSecondaryMovement(true);
    // These 1.5 units would make three steps in the walking style.
    for (int i = 0; i < 4; ++i) {
        mover->Agent()->Warp(At(mover) + glm::vec3(0.375f, 0, 0));
        Step();
    }
    EXPECT_EQ(Playing("Step"), 6u) << "the dash has no footstep sounds";
}

TEST_F(MovementTest, ATeleportPuffsWhereTheMoverStoodAndRestartsThePoofWhereItLands) {
    SoundAndEffects();
    ParticleSystem* appear = Child("Appear")->GetComponent<ParticleSystem>();
    // The creation effect has to finish first, or the later check for a playing effect would pass
    // without a restart.
    StepSeconds(1.0);
    ASSERT_FALSE(appear->isPlaying()) << "the poof played at creation is over";
    mover->Agent()->Warp({1, 0, 0});
    mover->Teleport({20, 0, 0}, glm::quat(1, 0, 0, 0));
    ParticleSystem* vanish = Child("Vanish")->GetComponent<VFXSpawn>()->spawnedSystem();
    ASSERT_NE(vanish, nullptr);
    // The vanish effect is left where the mover stood just before the jump, while the appear
    // effect arrives with the mover.
    EXPECT_EQ(vanish->transform()->position(), glm::vec3(1, 0, 0));
    EXPECT_TRUE(appear->isPlaying());
    EXPECT_EQ(appear->transform()->position(), glm::vec3(20, 0, 0));
}

TEST_F(MovementTest, TheSecondaryStyleBurnsEnergyOnGameTimeAndIsRefusedUntilFullAgain) {
    ASSERT_FLOAT_EQ(mover->Energy(), 100.0f);
    mover->UseSecondaryMovement(true);
    EXPECT_EQ(mover->CurrentMovement(), Style("Dash"));
    EXPECT_FLOAT_EQ(AgentSpeed(mover), 8.0f);
    EXPECT_FLOAT_EQ(Anim()->speed(), 1.5f);
    EXPECT_TRUE(Anim()->GetBool("SecondaryMovement"));
    mover->UseSecondaryMovement(false);
    EXPECT_EQ(mover->CurrentMovement(), Style("Dash")) << "a burning dash runs until the energy is spent";

    StepSeconds(1.0);
    // The dash burns 30 energy a second. The tolerance of 0.6 covers a single frame's burn, 0.5 at
    // 60 frames a second.
    EXPECT_NEAR(mover->Energy(), 70.0f, 0.6f);

    double exhausted = Time::time;
    while (!mover->Cooldown()) Step();
    // The 70 units left last about 2.33 seconds, give or take two frames. Running out starts the
    // cooldown and returns the mover to walking.
    EXPECT_NEAR(Time::time - exhausted, 70.0 / 30.0, 2.0 / 60.0);
    EXPECT_EQ(mover->CurrentMovement(), Style("Walk"));

    double spent = Time::time;
    while (mover->Energy() < mover->MaxEnergy()) {
        // The dash is requested again in each frame, so the refusal is checked over the whole
        // recharge of 100 / 30, about 3.33 seconds.
        mover->UseSecondaryMovement(true);
        ASSERT_EQ(mover->CurrentMovement(), Style("Walk")) << "refused while the energy recharges";
        Step();
    }
    EXPECT_NEAR(Time::time - spent, 100.0 / 30.0, 2.0 / 60.0);
    mover->UseSecondaryMovement(true);
    EXPECT_EQ(mover->CurrentMovement(), Style("Walk")) << "the cooldown ends the frame after the energy is full";
    Step();
    mover->UseSecondaryMovement(true);
    EXPECT_EQ(mover->CurrentMovement(), Style("Dash"));
}

TEST_F(MovementTest, PausingStopsAgentAndAnimatorAndUnpausingOffTheMeshLeavesThemStopped) {
    mover->UseSecondaryMovement(true);
    GameManager::OnPaused.Raise(true);
    EXPECT_TRUE(mover->IsPaused());
    EXPECT_TRUE(mover->Agent()->isStopped());
    EXPECT_FLOAT_EQ(Anim()->speed(), 0.0f);
    // The modifier is stored during the pause but reaches the agent only with the stats update
    // after it: the dash speed of 8 times a factor of 2 gives 16.
    mover->AddModifier(Source(), Modifier(1.0f));
    EXPECT_FLOAT_EQ(AgentSpeed(mover), 8.0f) << "no stats update while paused";
    float energy = mover->Energy();
    Step(10);
    EXPECT_FLOAT_EQ(mover->Energy(), energy);

    GameManager::OnPaused.Raise(false);
    EXPECT_FALSE(mover->Agent()->isStopped());
    // Unpausing first sets the animator to normal speed; the style's own 1.5 returns a frame
    // later.
    EXPECT_FLOAT_EQ(Anim()->speed(), 1.0f);
    Step();
    EXPECT_FLOAT_EQ(Anim()->speed(), 1.5f) << "the next stats update restores the style's speed";
    EXPECT_FLOAT_EQ(AgentSpeed(mover), 16.0f);

    GameManager::OnPaused.Raise(true);
    // The new ground spans 50 to 60 on x and z, far from the mover. With no mesh beneath it, the
    // agent is not resumed.
    NavMesh::SetBackend(std::make_unique<FlatPlaneNavMeshBackend>(
        0.0f, Bounds::FromMinMax({50, -1, 50}, {60, 1, 60})));
    GameManager::OnPaused.Raise(false);
    EXPECT_TRUE(mover->Agent()->isStopped());
    EXPECT_FLOAT_EQ(Anim()->speed(), 0.0f);
}

TEST_F(MovementTest, TheGamesPauseAndTheOwnersHoldAreReleasedApart) {
    struct Hold {
        const char* name;
        std::function<void(bool)> set;
    };
    const Hold game{"the game's pause", [](bool on) { GameManager::OnPaused.Raise(on); }};
    const Hold owner{"the owner's hold", [this](bool on) { mover->Pause(on); }};
    // Each pair: the first hold taken, the second taken and released, then the first released.
    for (const auto& [outer, inner] : {std::pair{&owner, &game}, std::pair{&game, &owner}}) {
        SCOPED_TRACE(std::string(outer->name) + " around " + inner->name);
        outer->set(true);
        inner->set(true);
        // With one shared flag, this release would free the mover although the outer hold is still
        // on. Both orders are tried, so neither hold can override the other.
        inner->set(false);
        EXPECT_TRUE(mover->IsPaused());
        EXPECT_TRUE(mover->Agent()->isStopped()) << "still held";
        EXPECT_FLOAT_EQ(Anim()->speed(), 0.0f);
        outer->set(false);
        EXPECT_FALSE(mover->IsPaused());
        EXPECT_FALSE(mover->Agent()->isStopped());
        EXPECT_FLOAT_EQ(Anim()->speed(), 1.0f);
    }
}

TEST_F(MovementTest, BindingAConfigKeepsTheSecondaryStyleAndSwapsTheAnimatorTiming) {
    mover->BindConfig(Config("WaterMovement"));
    EXPECT_EQ(mover->CurrentMovement(), Style("Swim"));
    EXPECT_FLOAT_EQ(AgentSpeed(mover), 2.0f);
    EXPECT_EQ(Anim()->overrideController(), Asset<AnimatorOverrideController>("animation/PersonSwimming"));
    EXPECT_FLOAT_EQ(mover->MaxEnergy(), 50.0f);
    EXPECT_FLOAT_EQ(mover->RechargeRate(), 10.0f);

    mover->ResetConfig();
    EXPECT_EQ(mover->GetMovementConfig(), Config("PlayerMovement"));
    // Going back to the starting configuration has to clear the swimming override too, or its
    // timing would stay on the walking character.
    EXPECT_EQ(Anim()->overrideController(), nullptr);
    mover->UseSecondaryMovement(true);
    mover->BindConfig(Config("SkateMovement"));
    // Binding must not drop the mover to the new configuration's base style while a dash is
    // running.
    EXPECT_EQ(mover->CurrentMovement(), Style("Dash")) << "both configs share the dash";
}

TEST_F(MovementTest, ResetPutsBackTheCreationPoseBaseStyleAndNoModifiers) {
    // The pose is read before anything is disturbed, then position, rotation, modifier and style
    // are each changed so that every part of the reset has something to undo.
    glm::vec3 start = At(mover);
    mover->Agent()->Warp({5, 0, 5});
    mover->transform()->SetRotation(Transform::FromEuler({0, 90, 0}));
    mover->AddModifier(Source(), Modifier(-0.5f));
    mover->UseSecondaryMovement(true);
    mover->Reset();
    EXPECT_EQ(At(mover), start);
    EXPECT_NEAR(mover->transform()->eulerAngles().y, 0.0f, 1e-3f);
    EXPECT_EQ(mover->CurrentMovement(), Style("Walk"));
    EXPECT_FLOAT_EQ(mover->SpeedModifier().Value(), 1.0f);
    // The mover must also be back on the mesh, since an agent off it could not move.
    EXPECT_TRUE(mover->Agent()->isOnNavMesh());
}

}  // namespace
