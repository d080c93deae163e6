/*
 * Plays the mower minigame through the fixture and checks the mown share, scores, moles, puddles,
 * boosts, watching Prankels and content checks. Some tests open the scene and play past the intro.
 * Others build it, overwrite serialized fields and only then begin, so that the changed values are
 * in place before the run starts. Time is advanced by stepping frames, and many waits sit just
 * past or just short of a known duration. Score and scare events are collected by subscriptions
 * and compared with the manager's own state.
 */
#include "MowerFixture.h"

#include "core/flags/FlagManager.h"
#include "engine/Log.h"
#include "engine/animation/Animator.h"
#include "engine/physics/SphereCollider.h"
#include "flow/scenes/SceneInfo.h"
#include "minigames/mower/MowerContentCheck.h"
#include "minigames/mower/MowerPowerUp.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/Time.h"

#include <glm/geometric.hpp>

namespace minigametest {
namespace {

using game::AwardPoints;
using game::StreakType;

/// The scores the run shows, as the HUD hears them.
struct ScoreLog {
    struct Entry {
        int points;
        StreakType streak;
    };
    std::vector<Entry> entries;
    // The handler captures this, so a ScoreLog must stay where it was made. Being declared after
    // the entries, the subscription is also destroyed before the vector it writes to.
    engine::Subscription subscription = game::MinigameManager::OnShowScore.Subscribe(
        [this](game::ScoreType, int points, engine::Transform*, StreakType streak, float) { entries.push_back({points, streak}); });
};

// --- the lawn ---

TEST_F(MowerTest, TheRunOpensOnAFreshlyPaintedLawnMeasuredWhole) {
    // Capturing starts before the scene opens, so errors logged while it loads count too.
    engine::LogCapture log;
    Open();
    StepSeconds(0.5);
    EXPECT_TRUE(Visible("TutorialView"));
    EXPECT_GT(Paint().MaxPaint(), 0.0f);
    EXPECT_EQ(Paint().GetPercentCovered(Lawn()), 100.0f);
    // The material must read the widened copy of the mask, not the mask itself, or seams would
    // show at the borders of the UV islands.
    EXPECT_EQ(Lawn().getRenderer()->material()->GetTexture("_MaskTexture"), Lawn().getExtend());
    EXPECT_FALSE(log.Contains("error")) << testing::PrintToString(log.Texts());
}

TEST_F(MowerTest, EachNewHighOfTheMowedShareScoresOnceAndNothingRightAfterTheRestore) {
    OpenAndPlay();
    ScoreLog scores;
    StepSeconds(0.6);
    EXPECT_TRUE(scores.entries.empty()) << "the freshly painted lawn is all unmowed";
    EXPECT_EQ(Manager().PreviousPercent(), 0);

    // Sets a known high of 10% and drops whatever that scored, so the steps below count from zero
    // awards.
    SetMowed(10);
    Manager().CheckPercentCovered();
    scores.entries.clear();
    struct Step {
        int mowed;
        size_t awards;
    };
    // From a high of 10, 14 scores once although it is four percent up. Falling to 12 and
    // returning to 14 adds nothing, because 14 only equals the high, and 15 beats it for the
    // second award.
    for (const Step& step : {Step{14, 1}, Step{12, 1}, Step{14, 1}, Step{15, 2}}) {
        SetMowed(step.mowed);
        Manager().CheckPercentCovered();
        EXPECT_EQ(scores.entries.size(), step.awards) << "after " << step.mowed << "%";
    }
    for (const auto& entry : scores.entries) {
        EXPECT_EQ(entry.points, Manager().Points().Add.Minor);
        EXPECT_EQ(entry.streak, StreakType::None);
    }
    // The remembered percent is the highest share seen, which is why the dip to 12 left no trace
    // in it.
    EXPECT_EQ(Manager().PreviousPercent(), 15);
}

TEST_F(MowerTest, DrivingOverTheLawnMowsATrackThatScores) {
    OpenAndPlay();
    PlaceMower({-6.0f, 0.0f, -6.0f});
    // The way is 12 units along one edge. The checks after 1.5 s need the mower still driving, and
    // those after 4.5 s need it arrived.
    TheMower().Mover()->MoveTo(glm::vec3(6.0f, 0.0f, -6.0f), false);
    StepSeconds(1.5);
    EXPECT_TRUE(TheMower().GrassTrimmingEffects().front()->isPlaying()) << "clippings over grass";
    EXPECT_TRUE(TheMower().PlayingMowingSFX());
    StepSeconds(3.0);
    EXPECT_LT(Paint().GetPercentCovered(Lawn()), 100.0f);
    EXPECT_GT(Manager().TotalScore(), 0);
    EXPECT_FALSE(TheMower().GrassTrimmingEffects().front()->isPlaying()) << "standing still at the far side";
}


// --- the moles ---

TEST_F(MowerTest, FourTargetsGiveAtMostFourMolesAndTheNextRunsStartGivesThemBack) {
    OpenAndPlay();
    PlaceMower({0.0f, 0.0f, -9.0f});
    int spawns = 0;
    float next = Manager().NextSpawnTime();
    // A spawn shows as a change of the next spawn time, so it is compared on each frame. Four
    // targets at 8 s apiece are used up by about 32 s, and running on to 42 s would catch a fifth
    // spawn at 40 s.
    for (double t = 0; t < 42.0; t += kFrame) {
        Step();
        if (Manager().NextSpawnTime() != next) ++spawns;
        next = Manager().NextSpawnTime();
    }
    EXPECT_EQ(spawns, 4) << "one a target, every 8 s";
    EXPECT_TRUE(Manager().MoleTargets().empty());
    FinishRun();
    StepSeconds(3.0);
    Manager().ReplayGame();
    // Long enough for the replay to get back into gameplay, which the assertion confirms before
    // anything else is read.
    StepSeconds(4.7);
    ASSERT_TRUE(Manager().InGameplay());
    EXPECT_EQ(Manager().MoleTargets().size(), 4u) << "the start hook gives the targets back";
    // Just past one spawn interval of 8 s, so exactly one mole of the new run is out.
    StepSeconds(8.2);
    EXPECT_EQ(Manager().ActiveMoles().size(), 1u);
}

/// A mole of the pool started by the run, with the mower far from it.
class MoleTest : public MowerTest {
protected:
    // Borrowed from the scene and null until SpawnFirst or the test itself sets it.
    game::Mole* mole = nullptr;
    ScoreLog scores;
    int scared = 0;
    // Counts the Scared event apart from the scores, because a mole chased off while peeing also
    // scores but must not raise it.
    engine::Subscription scaredSubscription = game::Mole::Scared.Subscribe([this] { ++scared; });

    // The tests rely on the run starting the mole at the front of the pool, so that one is noted
    // before the spawn is asked for.
    void SpawnFirst() {
        mole = Manager().Moles().front().Get();
        Manager().SpawnMole();
    }
    /// Out of its jump and on its way.
    void SpawnAndRun() {
        // The mower goes to a far corner first, since a mole that finds it close flees straight
        // out of its jump. The 2 s then outlast the jump of 1.5 s.
        PlaceMower({8.0f, 0.0f, -8.0f});
        SpawnFirst();
        StepSeconds(2.0);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(mole->StateMachine()->CurrentState(), mole->Moving());
    }
    // Forces the state directly, so the puddle starts wherever the mole happens to be instead of
    // at the spot it was heading for.
    void StartPeeing() { mole->StateMachine()->SetState(mole->Acting()); }
    // Reads the collider, so the tests follow the size that the mower can run into, not the one
    // drawn.
    float PuddleRadius() const { return mole->Trap()->Collider()->radius(); }
};

TEST_F(MoleTest, AMoleScaredInItsJumpScoresExtendsTheStreakAndCountsOnce) {
    OpenAndPlay();
    game::IntGameFlag* counted = IntFlag("MowerMolesScared");
    // The flag is compared with its value before the scare, so the test does not depend on what it
    // held at the start.
    const int before = counted->Value();
    // Close enough to the first mole's hole to scare it. Three frames are then far inside the
    // jump, so the change to Running interrupts Spawning.
    PlaceMower({-7.0f, 0.0f, 8.5f});
    SpawnFirst();
    EXPECT_EQ(mole->StateMachine()->CurrentState(), mole->Spawning());
    Step(3);
    EXPECT_EQ(mole->StateMachine()->CurrentState(), mole->Running());
    ASSERT_EQ(scores.entries.size(), 1u);
    EXPECT_EQ(scores.entries[0].points, Manager().Points().Add.Major);
    EXPECT_EQ(scores.entries[0].streak, StreakType::Add);
    EXPECT_EQ(Manager().Streak(), 1);
    EXPECT_EQ(scared, 1);
    EXPECT_EQ(counted->Value(), before + 1);
    // The mower stays where it is for another second, which would raise the event again if a
    // fleeing mole could still be scared.
    StepSeconds(1.0);
    EXPECT_EQ(scared, 1) << "a mole is scared once a life";
}

TEST_F(MoleTest, AMoleJumpsOutOfTheGroundTwoUnitsAboveItsWayInASecondAndAHalf) {
    OpenAndPlay();
    PlaceMower({8.0f, 0.0f, -8.0f});
    SpawnFirst();
    // The mole starts one unit below the point where it lands, so heights in this test are
    // measured from the landing point and begin at -1.
    const glm::vec3 landing = Where(*mole) + glm::vec3(0.0f, 1.0f, 0.0f);
    // Halfway along, the straight way up is at -0.5, and the hop adds 2, giving a top of about
    // 1.5. The tolerance allows for the true peak lying slightly off the middle.
    float highest = -1.0f;
    for (double t = 0; t < 1.4; t += kFrame) {
        Step();
        highest = std::max(highest, Where(*mole).y - landing.y);
        ASSERT_EQ(mole->StateMachine()->CurrentState(), mole->Spawning()) << t;
    }
    // The way up runs from one below the hole; the hop is 2 above that line at its middle.
    EXPECT_NEAR(highest, 1.5f, 0.1f);
    // 1.4 s plus 0.15 s just passes the end of the jump at 1.5 s.
    StepSeconds(0.15);
    EXPECT_EQ(mole->StateMachine()->CurrentState(), mole->Moving());
    EXPECT_LT(glm::distance(Where(*mole), landing), 0.2f);
}

TEST_F(MoleTest, AMoleScaredWhilePeeingCostsPointsAndLeavesItsPuddleAsItWas) {
    OpenAndPlay();
    SpawnAndRun();
    StartPeeing();
    // Half of the usual second of growth, so the puddle has a clear size but is still growing when
    // the mower comes.
    StepSeconds(0.5);
    const float radius = PuddleRadius();
    EXPECT_GT(radius, 0.3f);
    PlaceMower(Where(*mole) + glm::vec3(1.5f, 0.0f, 0.0f));
    Step(2);
    EXPECT_EQ(mole->StateMachine()->CurrentState(), mole->Running());
    ASSERT_EQ(scores.entries.size(), 1u);
    EXPECT_EQ(scores.entries[0].points, -Manager().Points().Minus.Minor);
    EXPECT_EQ(scores.entries[0].streak, StreakType::Lost);
    // The penalty replaces the scare: the streak is lost and the Scared event is not raised,
    // although the mole runs away as usual.
    EXPECT_EQ(scared, 0);
    // Even a puddle cut short starts its own timer, so it can expire after the mole has left it.
    EXPECT_TRUE(mole->Trap()->TimerStarted());
    StepSeconds(0.5);
    EXPECT_EQ(PuddleRadius(), radius) << "the puddle stopped growing";
}

TEST_F(MoleTest, AMoleThatFinishesItsPuddleFleesAtTheSameCost) {
    OpenAndPlay();
    SpawnAndRun();
    StartPeeing();
    // Slightly more than the second the puddle takes. No mower comes near, so finishing alone
    // brings the penalty.
    StepSeconds(1.1);
    EXPECT_FALSE(mole->Peeing);
    EXPECT_TRUE(mole->Trap()->TimerStarted());
    ASSERT_EQ(scores.entries.size(), 1u);
    EXPECT_EQ(scores.entries[0].points, -Manager().Points().Minus.Minor);
    EXPECT_EQ(scores.entries[0].streak, StreakType::Lost);
    EXPECT_EQ(scared, 0);
}

TEST_F(MoleTest, EveryPuddleShowsUnderItsMoleAndGrowsToItsRadiusInASecond) {
    Build();
    // An action of 3 s with a radius of 2 shows that growth takes one second whatever the action
    // lasts: about 1 after 0.5 s, and exactly 2 after 1.05 s because it stops at the target.
    testsupport::SetFields(MoleAt(0), {{"_actionDuration", 3.0}, {"_targetPaintRadius", 2.0}});
    testsupport::SetFields(Manager(), {{"_moleSpawnRate", 1000.0}});  // the run leaves this mole to the test
    Begin();
    PlayThroughIntro();
    // Half the lawn is mown first, so that paint put back by the puddles can raise the share above
    // 50 at the end.
    SetMowed(50);
    PlaceMower({8.0f, 0.0f, -8.0f});
    mole = &MoleAt(0);
    for (int puddle = 1; puddle <= 2; ++puddle) {
        SCOPED_TRACE(puddle);
        // The mole is started only once. The second pass reuses the same mole and puddle, so it
        // fails if the first left the puddle detached, switched off for good or wrongly scaled.
        if (puddle == 1) {
            mole->Init(nullptr, Manager().MoleSpawns(), TheMower().transform());
            StepSeconds(1.6);  // out of the ground
        }
        mole->Action();  // not in play, so nothing but the puddle moves
        game::MoleObstacle* trap = mole->Trap();
        StepSeconds(0.5);
        EXPECT_NEAR(PuddleRadius(), 1.0f, 0.1f) << "about 2 a second";
        StepSeconds(0.55);
        EXPECT_EQ(PuddleRadius(), 2.0f);
        EXPECT_EQ(mole->Painter()->Radius(), 2.0f);
        EXPECT_TRUE(trap->gameObject()->activeInHierarchy());
        EXPECT_EQ(trap->transform()->parent(), nullptr) << "left on the lawn";
        EXPECT_EQ(trap->transform()->localScale(), glm::vec3(1.0f));
        // The visual is scaled by the diameter, 2 times the radius of 2, while the puddle object
        // itself stays at scale 1.
        EXPECT_EQ(trap->Visual()->localScale().x, 4.0f);
        EXPECT_LT(glm::distance(Where(*trap), Where(*mole)), 0.5f) << "under the mole";
        StepSeconds(7.0);
        EXPECT_FALSE(trap->gameObject()->activeSelf()) << "its time is up";
        // Back under its mole, the expired puddle is ready for the next action.
        EXPECT_EQ(trap->transform()->parent(), mole->transform());
    }
    EXPECT_GT(Paint().GetPercentCovered(Lawn()), 50.0f) << "puddles paint the grass back";
}

TEST_F(MoleTest, DrivingIntoAPuddleCountsAsAnObstacleHit) {
    OpenAndPlay();
    SpawnAndRun();
    StartPeeing();
    StepSeconds(1.1);
    ASSERT_TRUE(mole->Trap()->gameObject()->activeInHierarchy());
    PlaceMower(Where(*mole->Trap()));
    // The mower stands in the puddle for all three frames and still counts a single hit.
    Step(3);
    EXPECT_EQ(Manager().ObstaclesHit(), 1);
}

TEST_F(MoleTest, AMoveTargetDrawnOffTheGroundIsTakenToItsNearestPointAndReached) {
    Open();
    StepSeconds(0.5);  // still in the tutorial: this mole is the test's to tick
    mole = &MoleAt(1);
    // A mower in the far corner of the paving: the spot the mole draws beyond it is mostly off the ground.
    engine::GameObject* chaser = engine::GameObject::Create("Chaser");
    chaser->transform()->SetPosition({16.0f, 0.0f, 16.0f});
    mole->Init(nullptr, Manager().MoleSpawns(), chaser->transform());
    bool drawn = false;
    for (double t = 0; t < 30.0 && mole->StateMachine()->CurrentState() != mole->Acting(); t += kFrame) {
        game::Mole::MoveState* moving = mole->Moving();
        // The player position and offset are read only once the state has set its target.
        if (mole->StateMachine()->CurrentState() == moving && moving->TargetSet()) {
            if (!drawn) {
                const glm::vec3 raw = moving->PlayerPosition() + moving->Offset();
                // Guards the premise: the paving ends at 17, and if the drawn spot lay within it,
                // the test would pass without anything being pulled back.
                ASSERT_TRUE(std::abs(raw.x) > 17.0f || std::abs(raw.z) > 17.0f) << "the seed draws a spot on the ground";
                drawn = true;
            }
            // Keeps the mower near enough not to be chased again, not near enough to scare.
            glm::vec3 away = Where(*mole) - mole->Target;
            away.y = 0.0f;
            // A mole standing on its target gives a vector of no length, and normalizing that
            // would yield NaN, so a fixed direction stands in.
            const glm::vec3 dir = glm::length(away) > 0.01f ? glm::normalize(away) : glm::vec3(-1, 0, 0);
            chaser->transform()->SetPosition(Where(*mole) + dir * 5.0f);
        }
        mole->Tick();
        Step();
    }
    // Without this, a mole that reached Acting by another way would pass with the target never
    // looked at.
    EXPECT_TRUE(drawn);
    EXPECT_EQ(mole->StateMachine()->CurrentState(), mole->Acting()) << "it got there";
    EXPECT_LE(std::abs(mole->Target.x), 17.0f);
    EXPECT_LE(std::abs(mole->Target.z), 17.0f);
}

// --- the power-up ---

TEST_F(MowerTest, APowerUpWidensTheCutForTenSecondsAndASecondOneSharesTheTimer) {
    OpenAndPlay();
    // Weak references instead of plain pointers, because picking a boost destroys its object and
    // the test asks afterwards whether it is gone.
    std::vector<engine::Ref<engine::GameObject>> boosts;
    for (auto* boost : engine::FindObjectsOfType<game::MowerPowerUp>()) boosts.emplace_back(boost->gameObject());
    ASSERT_EQ(boosts.size(), 2u);
    PlaceMower(boosts[0]->transform()->position());
    Step(3);
    EXPECT_FALSE(boosts[0]) << "a picked power-up is gone";
    EXPECT_TRUE(Manager().UsedPowerUp());
    EXPECT_EQ(TheMower().Painter()->Radius(), game::Mower::kBoostedCutRadius);
    engine::Animator* animator = ThePlayerAnimator();
    EXPECT_TRUE(animator->GetBool(game::Mower::kPowerupParameter));

    // Waits on the boost's own timer, so the second pick falls at a known point, with 4 of the 10
    // seconds left.
    StepUntil([&] { return TheMower().PowerupTimer() >= 6.0f; }, 1000);
    PlaceMower(boosts[1]->transform()->position());
    StepUntil([&] { return !boosts[1]; }, 10);
    const double picked = engine::Time::time;
    // Five seconds fits a timer that starts again from zero and is advanced by both boosts, 10 /
    // 2. The first boost's remainder alone would give 4, and a single fresh boost 10.
    StepUntil([&] { return TheMower().Painter()->Radius() != game::Mower::kBoostedCutRadius; }, 1000);
    EXPECT_NEAR(engine::Time::time - picked, 5.0, 0.2) << "both boosts run the shared timer";
    EXPECT_EQ(TheMower().Painter()->Radius(), game::Mower::kCutRadius);
    EXPECT_FALSE(animator->GetBool(game::Mower::kPowerupParameter));
}

TEST_F(MowerTest, ABoostCutShortByHidingTheMowerEndsThere) {
    OpenAndPlay();
    TheMower().PowerUp();
    Step();
    // Only three frames pass in this test, so the boost cannot have run out by itself: hiding the
    // mower has to restore both the radius and the animator parameter.
    Manager().ShowDiorama();
    Step();
    Manager().HideDiorama();
    Step();
    EXPECT_EQ(TheMower().Painter()->Radius(), game::Mower::kCutRadius);
    EXPECT_FALSE(ThePlayerAnimator()->GetBool(game::Mower::kPowerupParameter));
}

// --- end of the run ---

TEST_F(MowerTest, TheAchievementsFollowPowerUpsScoreAndObstacleHits) {
    OpenAndPlay();
    struct Case {
        bool achievements;
        bool powerUp;
        int score;
        int hits;
        bool pro;
        bool rain;
    };
    // The first two rows differ only in hits, 5 against 4, which decides the rain flag. The third
    // has five hits and still earns neither, so hits alone are not enough, and the last turns the
    // achievements off.
    const Case cases[] = {{true, false, 1500, 5, true, true},  {true, false, 1500, 4, true, false},
                          {true, true, 1499, 5, false, false}, {false, false, 1500, 5, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.achievements << c.powerUp << " " << c.score << " " << c.hits);
        // The first case uses the run that is already open, and each later one replays after the
        // previous finish.
        if (!Manager().InGameplay()) {
            Manager().ReplayGame();
            StepSeconds(4.7);
        }
        ASSERT_TRUE(Manager().InGameplay());
        // The flags outlive a run, so one earned by an earlier case has to be cleared or it would
        // be read as this case's result.
        BoolFlag("MowerPro")->Set(false);
        BoolFlag("MowerBringTheRain")->Set(false);
        BoolFlag("QuestsEnabled")->Set(c.achievements);
        if (c.powerUp) TheMower().PowerUp();
        Manager().AddScore(c.score);
        for (int i = 0; i < c.hits; ++i) Manager().IncrementObstaclesHit();
        FinishRun();
        EXPECT_EQ(BoolFlag("MowerPro")->Value(), c.pro);
        EXPECT_EQ(BoolFlag("MowerBringTheRain")->Value(), c.rain);
        EXPECT_TRUE(BoolFlag("MowerPlayed")->Value()) << "after every gameplay";
        StepSeconds(3.0);
    }
}

// --- the Prankels ---

TEST_F(MowerTest, ThePrankelsGoToTheSideTheMowerDrivesInto) {
    OpenAndPlay();
    game::TobbinsMowerPrankelController& tobbin = Prankel("Tobbin");
    EXPECT_EQ(tobbin.TargetTransform()->gameObject()->Path(), "Prankel Spots/Home/Tobbin");
    // Crossing to the east side changes the target spot within three frames. The walk there takes
    // longer, hence the 8 s before the distance is measured.
    PlaceMower({6.0f, 0.0f, 0.0f});
    Step(3);
    ASSERT_EQ(tobbin.TargetTransform()->gameObject()->Path(), "Prankel Spots/East/Tobbin");
    StepSeconds(8.0);
    EXPECT_LT(glm::distance(Where(tobbin), Where(*tobbin.TargetTransform())), 1.0f);
}

TEST_F(MowerTest, TobbinGetsItsThrowOnEveryThirdStepOfAStreak) {
    OpenAndPlay();
    game::TobbinsMowerPrankelController& tobbin = Prankel("Tobbin");
    game::TobbinsMowerPrankelController& dorrit = Prankel("Dorrit");
    for (const auto& [streak, expected] : std::vector<std::pair<int, bool>>{{1, false}, {2, false}, {3, true}, {4, false},
                                                                           {5, false}, {6, true}, {9, true}}) {
        // Both start over before each streak, so a throw won at 3 is not what the check at 4 sees.
        // The jump from 6 to 9 shows that the streak's number decides, not how often the event
        // came.
        tobbin.Init();
        dorrit.Init();
        game::MinigameManager::OnStreakExtended.Raise(streak);
        EXPECT_EQ(tobbin.ThrowObject(), expected) << streak;
        EXPECT_FALSE(dorrit.ThrowObject()) << "only Tobbin listens to the streak";
    }
}

TEST_F(MowerTest, TheOtherPrankelsThrowWheneverTheirThrowIsReadyOnceTheirDelayIsOver) {
    OpenAndPlay();
    game::TobbinsMowerPrankelController& dorrit = Prankel("Dorrit");
    // The delay is held as a point on the game clock, not as a duration, so it is compared with
    // the current time directly.
    EXPECT_GT(dorrit.InitialDelay(), engine::Time::time);
    EXPECT_FALSE(dorrit.ThrowRule());
    StepUntil([&] { return engine::Time::time > dorrit.InitialDelay(); }, 2000);
    Step(2);
    EXPECT_EQ(dorrit.StateMachine()->CurrentState(), dorrit.Thrower());
}

TEST_F(MowerTest, PrankelsSulkAtLossesAndLaughAtSomeGains) {
    Open();
    game::TobbinsMowerPrankelController& tobbin = Prankel("Tobbin");
    engine::Animator* animator = tobbin.Character()->GetMovement()->GetAnimator();
    // Reads the trigger and clears it, so each check sees only the latest reaction. No frame is
    // stepped in between, as the animator could use the trigger up.
    auto reacted = [&](const char* trigger) {
        const bool set = animator->IsTriggerSet(trigger);
        animator->ResetTrigger(trigger);
        return set;
    };
    tobbin.React(245, 20);
    EXPECT_FALSE(reacted("Laugh")) << "no machine yet: nothing";
    PlayThroughIntro();
    ASSERT_EQ(tobbin.StateMachine()->CurrentState(), tobbin.Idle());
    tobbin.React(100, -50);
    EXPECT_TRUE(reacted("React Negative")) << "the last of two is never drawn";
    // The same gain of 20 brings a laugh at 245 but not at 270, so the first argument matters as
    // well as the gain.
    tobbin.React(245, 20);
    EXPECT_TRUE(reacted("Laugh"));
    tobbin.React(270, 20);
    EXPECT_FALSE(reacted("Laugh"));
    // With an empty list of loss reactions, a loss must pass silently instead of drawing from
    // nothing.
    testsupport::SetFields(tobbin, {{"_scoreLostReaction", nlohmann::json::array()}});
    tobbin.React(100, -50);
    EXPECT_FALSE(reacted("React Negative") || reacted("React Positive")) << "none to draw from";
}

// --- visits and content ---

TEST_F(MowerTest, ASecondVisitRunsAsTheFirst) {
    engine::LogCapture log;
    OpenAndPlay();
    // Past the first spawn at 8 s, so the first visit leaves real state behind for the second to
    // get rid of.
    StepSeconds(9.0);
    Engine().scenes().LoadSceneNow("Mower");
    Step(3);
    // Asked before instance(), which makes a manager when none is alive and would hide that the
    // scene's own one is missing.
    ASSERT_TRUE(game::PaintManager::isInstanceAlive());
    EXPECT_EQ(game::PaintManager::instance()->gameObject()->scene(), Manager().gameObject()->scene());
    EXPECT_GT(Paint().MaxPaint(), 0.0f);
    EXPECT_EQ(game::MinigameManager::Instance.Get(), &Manager());
    PlayThroughIntro();
    StepSeconds(8.2);
    EXPECT_EQ(Manager().ActiveMoles().size(), 1u);
    EXPECT_FALSE(log.Contains("No PaintManager"));
}

TEST_F(MowerTest, TheShippedSceneIsComplete) {
    EXPECT_EQ(game::MowerContentCheck::Run(Engine().content()), std::vector<std::string>{});
}

TEST_F(MowerTest, AnIncompleteSceneIsRefusedNamingWhatItLacks) {
    engine::LogCapture log;
    Build();
    // Each field breaks a different check, and an empty list is told apart from a list holding an
    // empty entry. All of it is written between Build and Begin, so the run meets it at its start.
    testsupport::SetFields(Manager(), {{"IntroTimeline", nullptr}, {"_moleSpawns", nlohmann::json::array()},
                                       {"_moleTargets", nlohmann::json::array({nullptr})}, {"_worldPainter", nullptr},
                                       {"_moleSpawnRate", 0.0}, {"_pointCheckRate", -1.0}, {"_proFlag", nullptr}});
    testsupport::SetFields(MoleAt(0), {{"_trap", nullptr}, {"_scoreTarget", nullptr}});
    testsupport::SetFields(TheMower(), {{"_grassTrimmingEffects", nlohmann::json::array()}});
    testsupport::SetFields(Paint(), {{"BaseColor", {1, 1, 1, 0}}});
    Begin();
    // Every problem has to be named in one pass, ending with the refusal, instead of stopping at
    // the first.
    for (const char* lack : {"no intro timeline", "no mole holes", "a mole target entry is empty", "restoring painter",
                             "spawn rate is not above 0", "check rate is not above 0", "the pro flag is not set",
                             "has no puddle", "has no score target", "no grass trimming effects", "clear BaseColor", "is refused"}) {
        EXPECT_TRUE(log.Contains(lack)) << lack;
    }
    EXPECT_EQ(Manager().RunMachine(), nullptr) << "no run starts";
}

TEST_F(MowerTest, ALawnWithoutTextureCoordinatesOrADescriptionWithoutThreeTiersIsNamed) {
    Build();
    auto* scene = Asset<game::SceneInfo>("scenes/Mower");
    ASSERT_NE(scene, nullptr);
    // The untouched scene reports nothing, so the three problems found later come from the three
    // changes below.
    EXPECT_EQ(Manager().ContentProblems(scene), std::vector<std::string>{});
    testsupport::SetFields(*scene, {{"RewardTargets", nullptr}});
    engine::Mesh bare("Bare");
    bare.SetVertices(std::vector<glm::vec3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    bare.SetTriangles(std::vector<int>{0, 1, 2});
    Lawn().gameObject()->GetComponent<engine::MeshFilter>()->SetMesh(&bare);
    // A manager the scene does not carry would be made bare on demand: the scene must have its own.
    engine::GameObject* painter = game::PaintManager::instance()->gameObject();
    // The manager stays alive but belongs to another scene, so the check has to look at the scene
    // and not just at whether an instance exists.
    Engine().scenes().MoveGameObjectToScene(painter, Engine().scenes().CreateScene("Aside"));
    std::vector<std::string> problems = Manager().ContentProblems(scene);
    ASSERT_EQ(problems.size(), 3u) << testing::PrintToString(problems);
    EXPECT_NE(problems[0].find("fewer than three reward targets"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("the scene has no PaintManager"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("no mesh with texture coordinates"), std::string::npos) << problems[2];
    // The bare mesh lives on this test's stack while the filter holds its address, so it is
    // detached before it goes out of scope.
    Lawn().gameObject()->GetComponent<engine::MeshFilter>()->SetMesh(nullptr);
}

}  // namespace
}  // namespace minigametest
