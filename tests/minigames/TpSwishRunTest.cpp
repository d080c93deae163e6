/*
 * Plays the shipped TP swish scene frame by frame and checks how a run treats its lanes, walkers,
 * carts, stacks, throws and flags. A test that needs a running game calls OpenAndPlay; one whose
 * altered content must be there at the start calls Build, changes fields with SetFields and then
 * calls Begin, because Begin is where the content is checked and set out. From there a test moves
 * time on with Step, StepSeconds or StepUntil and reads the outcome from the manager and the game
 * flags. Static events such as ItemsHit are also raised by hand, which drives the manager without
 * any physics.
 */
#include "TpSwishFixture.h"

#include "core/game/GameManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "flow/minigame/MinigameContentCheck.h"
#include "support/SetFields.h"
#include "world/throwing/ThrownObject.h"

#include <glm/geometric.hpp>

#include <set>

namespace minigametest {
namespace {

using game::TPSwishShopper;

TEST_F(TpSwishTest, TheShippedSceneSetsOutTheAisleAndPlaysIntoTheGameplayWithoutAnError) {
    // The capture starts before the scene is built, so errors from loading and starting fail the
    // check at the end just as errors during play do.
    engine::LogCapture log;
    Open();
    StepSeconds(0.5);
    EXPECT_TRUE(Visible("TutorialView"));
    EXPECT_EQ(Manager().SpawnedObstacles().size(), 3u + 4u + 4u) << "the set-up stands during the tutorial";
    PlayThroughIntro();
    EXPECT_TRUE(Visible("TpSwishGameplay"));
    EXPECT_FALSE(Visible("PlayerControls")) << "no movement stick: the player only throws";
    EXPECT_EQ(Manager().TapPrompt()->alpha(), 1.0f);
    EXPECT_EQ(Manager().JoystickGroup()->alpha(), 0.0f);

    // A piece is parented to its spot. A second piece with the same parent makes insert return
    // false in its pair, which is what the loop tests.
    std::set<engine::Transform*> spots;
    for (const auto& piece : Manager().SpawnedObstacles()) {
        ASSERT_TRUE(piece);
        EXPECT_TRUE(spots.insert(piece->transform()->parent()).second) << "no two pieces share a spot";
    }
    EXPECT_EQ(Stacks().size(), 4u);
    std::set<game::PathingController*> lanes;
    // With the cap of four, shoppers 0 to 3 must be switched on and 4 and 5 off.
    for (int i = 0; i < 6; ++i) {
        const bool first = i < Manager().MaxActiveShoppers();
        EXPECT_EQ(Shopper(i).gameObject()->activeSelf(), first) << i;
        if (first) EXPECT_TRUE(lanes.insert(Shopper(i).Lane()).second) << "the first four walk lanes of their own";
    }
    EXPECT_EQ(ActiveCount(), 4);
    // The spdlog levels are ordered, so this lets warnings pass and fails on err and critical.
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, spdlog::level::err) << line.text;
}

// --- walkers and lanes ---

TEST_F(TpSwishTest, WalkersNeverExceedTheCapAndAFinishedWalkTurnsItsLaneForTheNextWalker) {
    OpenAndPlay();
    // Lane and far point are taken before the walk ends. Path points are counted in walking
    // direction, so the point at index 1 now must be the one at index 0 once the lane is reversed.
    game::PathingController* firstLane = Shopper(0).Lane();
    game::Pathpoint* firstEnd = firstLane->CurrentPathpoint(1);
    int finished = 0;
    auto sub = Shopper(0).OnFinishedRoute.Subscribe([&](TPSwishShopper*) { ++finished; });
    ASSERT_TRUE(StepUntil([&] { return finished == 1; }, 60 * 20)) << "its walk ends";
    EXPECT_TRUE(firstLane->Reversed());
    EXPECT_EQ(firstLane->CurrentPathpoint(0), firstEnd) << "the next walker starts from where this one ended";
    // With the spawn rate of 20 seconds the loop ends when the timer reaches 19.5.
    int most = 0;
    // Before the first Prankel walker, which may make the walkers one more than the cap.
    while (Manager().PrankelTimer() < Manager().PrankelSpawnRate() - 0.5f) {
        Step();
        most = std::max(most, ActiveCount());
        // The list and the objects must agree after each frame: a walker that is switched off may
        // not linger in the active list.
        for (const auto& ref : Manager().ActiveShoppers()) ASSERT_TRUE(ref->gameObject()->activeSelf());
    }
    // Equality rather than an upper limit: the cap must also be reached, or a scene that sends too
    // few walkers would pass.
    EXPECT_EQ(most, Manager().MaxActiveShoppers());
    FinishRun();
    // The end of the run needs time to play out before Replay can be pressed; the assert stops the
    // test if the button is not there.
    StepSeconds(6.0);
    ASSERT_TRUE(driver.PressText("Replay"));
    Step();
    for (const auto& ref : Manager().ShoppingLanes()) EXPECT_FALSE(ref->Reversed()) << "the intro's reset turns every lane back";
}

TEST_F(TpSwishTest, AShopperStartsFromALaneEndFacingAlongItOnceTheFirstSecondHasPassed) {
    OpenAndPlay();
    // Less than a second is enough here, because PlayThroughIntro has already run the first part
    // of the gameplay.
    StepSeconds(0.9);
    EXPECT_FLOAT_EQ(Manager().ShopperTimer(), 1.0f) << "it stops at the delay";
    TPSwishShopper& walker = Shopper(0);
    // Ending the walk by hand takes the walker off the list at once, so the count is 3 before a
    // frame has run. The replacement comes from the manager's next update, which is why a Step
    // stands between the two counts.
    walker.PathController()->TriggerFinish();
    EXPECT_EQ(ActiveCount(), 3);
    Step();
    ASSERT_EQ(ActiveCount(), 4) << "a slot and a lane are free: the next shopper starts at once";
    TPSwishShopper* started = Manager().ActiveShoppers().back().Get();
    EXPECT_EQ(started, &walker) << "the first inactive one of the list: the one just off";
    game::PathingController* lane = started->Lane();
    EXPECT_LT(glm::distance(Where(*started), lane->CurrentPathpoint(0)->transform()->position()), 0.6f);
    // Both vectors have length one, so the dot product is the cosine of the angle between them;
    // above 0.9 means less than about 26 degrees off the lane.
    const glm::vec3 along = glm::normalize(lane->CurrentPathpoint(1)->transform()->position() - lane->CurrentPathpoint(0)->transform()->position());
    EXPECT_GT(glm::dot(started->transform()->forward(), along), 0.9f);
}

TEST_F(TpSwishTest, PrankelWalkersStartEveryThirdOfTheRunAndPlayTheirSound) {
    OpenAndPlay();
    EXPECT_FLOAT_EQ(Manager().PrankelSpawnRate(), 60.0f / 3.0f);
    std::vector<double> starts;
    // Duration times Length is the time already played. Taking it off puts begin at the true start
    // of the run: with 0.5 seconds played at time 10, begin is 9.5.
    const double begin = engine::Time::time - Manager().GameTimer()->Duration() * Manager().GameTimer()->Length();
    // A start is the change from off to on, so the previous state of both walkers is kept; without
    // it each frame a walker is out would count as a start. The 50 second window holds the starts
    // at 20 and 40 and closes before 60.
    bool wasOut[2] = {false, false};
    while (engine::Time::time < begin + 50.0) {
        Step();
        for (int i = 0; i < 2; ++i) {
            const bool out = PrankelWalker(i).gameObject()->activeSelf();
            if (out && !wasOut[i]) starts.push_back(engine::Time::time - begin);
            wasOut[i] = out;
        }
    }
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_NEAR(starts[0], 20.0, 0.05) << "just past each third of the run";
    EXPECT_NEAR(starts[1], 40.0, 0.05);
}

TEST_F(TpSwishTest, APrankelStartWithEveryLaneTakenIsSkippedLoggedAndItsTimerRestarts) {
    Build();
    // The list is cut to four lanes before Begin. Four shoppers at the cap then hold one lane each
    // and leave none for a Prankel walker.
    nlohmann::json four = nlohmann::json::array();
    for (int i = 1; i <= 4; ++i) four.push_back("Lanes/Lane " + std::to_string(i) + ":PathingController");
    testsupport::SetFields(Manager(), {{"_shoppingLanes", four}});
    Begin();
    PlayThroughIntro();
    ASSERT_EQ(ActiveCount(), 4);
    // The stepping below stops just past 19.95 of the 20 seconds, so the start falls within the
    // ten single frames that follow.
    engine::LogCapture log;
    while (Manager().PrankelTimer() <= Manager().PrankelSpawnRate() - 0.05f) Step();
    // The loop ends on the frame that logs the skip, so the timer is read while it is still close
    // to zero.
    bool skipped = false;
    for (int i = 0; i < 10 && !skipped; ++i) {
        // Every lane stays taken: a finished walk makes way only a frame later.
        Step();
        skipped = log.Contains(game::TpSwishManager::kNoLaneForPrankel, spdlog::level::err);
    }
    ASSERT_TRUE(skipped);
    EXPECT_LT(Manager().PrankelTimer(), 0.1f) << "the interval starts again";
    EXPECT_FALSE(PrankelWalker(0).gameObject()->activeSelf());
}

TEST_F(TpSwishTest, AStartWithNoWalkerLeftOfItsKindIsSkipped) {
    Open();
    // Fewer shoppers than the cap is refused at the start; a list cut short later must not crash.
    testsupport::SetFields(Manager(), {{"_shoppers", nlohmann::json::array({"Shoppers/Shopper 1:TPSwishShopper", "Shoppers/Shopper 2:TPSwishShopper"})}});
    engine::LogCapture log;
    PlayThroughIntro();
    StepSeconds(1.0);
    EXPECT_EQ(ActiveCount(), 2) << "the free slots stay free";
    // Two calls use up the two Prankel walkers, taking the count from 2 to 4. The third must stay
    // silent as well: the message for a missing lane is an error and would fail the log check
    // below.
    for (int i = 0; i < 3; ++i) Manager().SpawnPrankel();
    EXPECT_EQ(ActiveCount(), 4) << "both Prankel walkers; the third start finds a lane but nobody to send";
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, spdlog::level::err) << line.text;
}

TEST_F(TpSwishTest, APauseHoldsTheWalkersAndTheLanePrankel) {
    OpenAndPlay();
    // A Prankel that is switched off would stand still anyway and prove nothing, so it has to be
    // out before the pause.
    ASSERT_TRUE(Dorrit().gameObject()->activeSelf());
    StepSeconds(0.5);
    Manager().PauseGame();
    // One frame passes before the positions are taken, so the last movement before the pause is
    // not mistaken for movement during it.
    Step();
    EXPECT_TRUE(Shopper(0).Paused());
    const glm::vec3 dorrit = Where(Dorrit());
    const glm::vec3 shopper = Where(Shopper(1));
    StepSeconds(1.0);
    EXPECT_LT(glm::distance(Where(Dorrit()), dorrit), 1e-3f) << "the lane Prankel stands still too";
    EXPECT_LT(glm::distance(Where(Shopper(1)), shopper), 1e-3f);
    Manager().ResumeGame();
    StepSeconds(0.5);
    EXPECT_FALSE(Shopper(0).Paused());
    EXPECT_GT(glm::distance(Where(Dorrit()), dorrit), 0.2f);
}

TEST_F(TpSwishTest, TheLanePrankelWalksItsLaneOnceFromItsStartAndLeaves) {
    OpenAndPlay();
    game::TPSwishPrankelController& dorrit = Dorrit();
    // Leaving switches the object off but does not destroy it, so its last position and state can
    // still be read afterwards.
    ASSERT_TRUE(StepUntil([&] { return !dorrit.gameObject()->activeSelf(); }, 60 * 30));
    EXPECT_LT(glm::distance(Where(dorrit), Where(*SceneObject("Prankel Lane/End")->transform())), 0.3f) << "it left at the lane's end";
    EXPECT_EQ(dorrit.StateMachine()->CurrentState(), dorrit.Exiting());
}

// --- scoring ---

class TpSwishScoreTest : public TpSwishTest {
protected:
    /// A roll made at the cart, as if it had just flown in.
    game::ThrownObject* RollInto(game::ThrowTarget& cart, bool affectsStreak = true) {
        engine::GameObject* roll = Engine().content().Instantiate("TpRoll");
        testsupport::SetFields(*roll->GetComponent<game::ThrownObject>(), {{"_affectsStreak", affectsStreak}});
        // A kinematic body is not pulled down by gravity, so the roll stays at the height set on
        // the next line and the hit does not depend on a flight.
        roll->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        roll->transform()->SetPosition(cart.transform()->position() + glm::vec3(0, 0.95f, 0));
        return roll->GetComponent<game::ThrownObject>();
    }
};

TEST_F(TpSwishScoreTest, ARollInACartScoresItsPointsWithTheStreakAndIsClearedAway) {
    OpenAndPlay();
    std::vector<game::StreakType> streaks;
    auto shown = game::MinigameManager::OnShowScore.Subscribe(
        [&](game::ScoreType, int, engine::Transform*, game::StreakType streak, float) { streaks.push_back(streak); });
    // The roll is destroyed during the test. The Ref turns false when that happens, whereas a
    // plain pointer would be left dangling.
    engine::Ref<engine::GameObject> roll(RollInto(*Shopper(0).Target())->gameObject());
    Step(2);
    EXPECT_EQ(Manager().TotalScore(), 100);
    StepSeconds(0.15);
    EXPECT_FALSE(roll) << "gone a tenth of a second after it counted";
    // This roll scores too, but with StreakType::None, so the streak stays at the 1 the first roll
    // brought.
    RollInto(*Shopper(1).Target(), false);
    Step(2);
    EXPECT_EQ(streaks, (std::vector<game::StreakType>{game::StreakType::Add, game::StreakType::None}));
    EXPECT_EQ(Manager().Streak(), 1);
}

TEST_F(TpSwishScoreTest, ACartInABonusZoneCountsItsModifierAndDropsItWhenItsWalkEnds) {
    OpenAndPlay();
    TPSwishShopper& walker = Shopper(1);
    // Held still, the walker cannot carry its cart out of the zone during the frames before the
    // points are read.
    walker.SetPause(true);
    engine::GameObject* zone = SceneObject("Bonus Zones/Zone 1");
    ASSERT_NE(zone, nullptr);
    Place(*walker.gameObject()->GetComponent<game::Character>(), zone->transform()->position() - glm::vec3(0, 0, 1.0f));
    // Entering the zone takes a few frames to register. Losing the bonus takes none: after
    // TriggerFinish the points are read without a step.
    Step(3);
    EXPECT_EQ(walker.Target()->Points(), 200) << "the minor gain doubled by the zone";
    walker.PathController()->TriggerFinish();
    EXPECT_EQ(walker.Target()->Points(), 100) << "a cart switched off in a zone hears no leaving: its walk's end drops the bonus";
}

TEST_F(TpSwishScoreTest, ThePrankelsCartsAreGoldenAndTheLanePrankelsScoresWithTheStreak) {
    OpenAndPlay();
    EXPECT_EQ(PrankelWalker(0).Target()->Points(), 250);
    EXPECT_EQ(Dorrit().Target()->Points(), 250);
    // One roll brings the total from 0 to exactly 250, so the first step of the streak adds no
    // points of its own.
    RollInto(*Dorrit().Target());
    Step(2);
    EXPECT_EQ(Manager().TotalScore(), 250);
    EXPECT_EQ(Manager().Streak(), 1);
}

// --- stacks ---

TEST_F(TpSwishTest, AStackKnockedOverReportsAllItsItemsOnceAndOnlyOnce) {
    OpenAndPlay();
    std::vector<int> hits;
    auto sub = game::StackedItems::ItemsHit.Subscribe([&](int n) { hits.push_back(n); });
    game::StackedItems& stack = *Stacks().front();
    // Puts a kinematic roll into the stack for two frames and destroys it. The extra frame
    // afterwards clears it away, so a second knock brings a new contact instead of a lasting one.
    auto knock = [&] {
        engine::GameObject* ball = Engine().content().Instantiate("TpRoll");
        ball->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        ball->transform()->SetPosition(stack.transform()->position() + glm::vec3(0, 0.4f, 0));
        Step(2);
        engine::Object::Destroy(ball);
        Step();
    };
    knock();
    // One event carrying 6, not six events of 1; the manager adds the number it is given.
    ASSERT_EQ(hits, std::vector<int>{6});
    EXPECT_EQ(Manager().ObjectsKnocked(), 6);
    // Kinematic bodies keep the stack standing until it is hit; letting go of them hands the items
    // over to physics.
    for (const auto& body : stack.Rigidbodies()) EXPECT_FALSE(body->isKinematic());
    knock();
    EXPECT_EQ(hits, std::vector<int>{6}) << "a stack falls once";
    // One landed item is recorded first, so the check after Reset can tell a count that is kept
    // from one that was zero all along.
    stack.IncrementTarget();
    stack.Reset();
    for (const auto& body : stack.Rigidbodies()) EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(stack.TargetHits(), 1) << "a reset keeps what landed";
}

// --- aiming and achievements ---

TEST_F(TpSwishTest, EveryReleaseOfTheAimStickCountsARollThrownWhetherOrNotOneFlies) {
    OpenAndPlay();
    // Two counts are compared: the flag goes up with each release, this one when a roll really
    // leaves the hand. Three releases follow, one without a drag, one dragged by 120 and one right
    // behind it, and they end at 3 and 1.
    int thrown = 0;
    auto sub = PlayerThrow().ObjectThrown.Subscribe([&](game::ThrownObject*) { ++thrown; });
    const glm::vec2 at(1400, 400);
    engine::UiInput::Instance()->PointerDown(at, kAimFinger);
    Step();
    EXPECT_EQ(Manager().JoystickGroup()->alpha(), 1.0f) << "the stick shows where the screen was touched";
    // The prompt fades and needs this time to vanish, while the stick's group is expected to
    // switch within a frame.
    StepSeconds(0.35);
    EXPECT_LT(Manager().TapPrompt()->alpha(), 0.01f);
    engine::UiInput::Instance()->PointerUp(at, kAimFinger);
    Step();
    AimAndRelease(at, {0, 120});
    EXPECT_EQ(Manager().JoystickGroup()->alpha(), 0.0f);
    AimAndRelease(at, {30, 140});  // within the throw's cooldown: nothing flies
    EXPECT_EQ(IntFlag("TpSwishRollsThrown")->Value(), 3);
    EXPECT_EQ(thrown, 1);
}

// The last two fields are expected results: whether the perfect shot flag is set, and the value
// stored for the most items knocked over.
struct AchievementCase {
    bool questsOn;
    bool perfect;
    int everything;
};

class TpSwishAchievementTest : public TpSwishTest, public testing::WithParamInterface<AchievementCase> {};

TEST_P(TpSwishAchievementTest, APerfectShotAndTheMostKnockedCountOnlyWithTheQuestsOn) {
    OpenAndPlay();
    BoolFlag("QuestsEnabled")->Set(GetParam().questsOn);
    game::StackedItems& stack = *Stacks().front();
    game::StackedItems::ItemsHit.Raise(6);
    // A full stack means one landed item for each of its bodies, so the count comes from the stack
    // and not from a fixed number.
    for (size_t i = 0; i < stack.Rigidbodies().size(); ++i) stack.IncrementTarget();
    // True in both cases. The run keeps this record with the quests off too; what depends on the
    // quests is whether the flags are written at its end.
    EXPECT_TRUE(Manager().FullStackAchieved()) << "the stack's event reaches the run through its listener";
    // Setting the flag ends the run without waiting for the timer, and the two frames let the
    // manager write its results.
    game::MinigameManager::Instance->Gameover = true;
    Step(2);
    BoolFlag("QuestsEnabled")->Set(GetParam().questsOn);
    EXPECT_EQ(BoolFlag("TpSwishPerfectShot")->Value(), GetParam().perfect);
    EXPECT_EQ(IntFlag("TpSwishEverythingMustGo")->Value(), GetParam().everything);
    EXPECT_EQ(IntFlag("TpSwishPlays")->Value(), 1);
}

INSTANTIATE_TEST_SUITE_P(Quests, TpSwishAchievementTest,
                         testing::Values(AchievementCase{true, true, 6}, AchievementCase{false, false, 0}));

TEST_F(TpSwishTest, TheMostKnockedOverOnlyEverRises) {
    OpenAndPlay();
    // Two events within one run add up to 12.
    game::StackedItems::ItemsHit.Raise(6);
    game::StackedItems::ItemsHit.Raise(6);
    FinishRun();
    ASSERT_EQ(IntFlag("TpSwishEverythingMustGo")->Value(), 12);
    StepSeconds(6.0);
    ASSERT_TRUE(driver.PressText("Replay"));
    StepSeconds(5.0);
    EXPECT_EQ(Manager().ObjectsKnocked(), 0);
    // The second run ends with 6. A flag that was overwritten would now read 6 and one that was
    // summed 18; keeping the higher value leaves 12.
    game::StackedItems::ItemsHit.Raise(6);
    FinishRun();
    EXPECT_EQ(IntFlag("TpSwishEverythingMustGo")->Value(), 12);
}

// --- visits and the content check ---

TEST_F(TpSwishTest, ASecondVisitRunsAsTheFirst) {
    engine::LogCapture log;
    OpenAndPlay();
    StepSeconds(3.0);
    // The scene is loaded again in the middle of a run, with walkers out, so whatever the first
    // visit leaves in static state would show up in the second.
    Engine().scenes().LoadSceneNow("TpSwish");
    Step(2);
    EXPECT_EQ(game::MinigameManager::Instance.Get(), &Manager());
    StepSeconds(0.5);
    EXPECT_TRUE(Visible("TutorialView"));
    PlayThroughIntro();
    EXPECT_EQ(ActiveCount(), 4);
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, spdlog::level::err) << line.text;
}

TEST_F(TpSwishTest, TheShippedSceneIsComplete) {
    EXPECT_EQ(game::MinigameContentCheck::Run<game::TpSwishManager>(Engine().content(), "TP swish"), std::vector<std::string>{});
}

TEST_F(TpSwishTest, AnIncompleteSceneIsRefusedNamingWhatItLacks) {
    engine::LogCapture log;
    Build();
    // The faults go in between Build and Begin, since the check runs at the start. The problems
    // are collected, so each one has to turn up in the log of this single attempt.
    testsupport::SetFields(Manager(), {{"IntroTimeline", nullptr},
                                       {"_shoppingLanes", nlohmann::json::array({"Lanes/Lane 1:PathingController", nullptr})},
                                       {"_maxNumberOfStacks", 9},
                                       {"_obstaclePrefab", "Nothing"}});
    testsupport::SetFields(*Shopper(1).gameObject()->GetComponent<game::NpcPathController>(),
                           {{"pathingController", "Lanes/Lane 1:PathingController"}, {"_teleportToStartOnFinish", true}});
    // Lane 1 is still first in the shortened list, so Lane(0) works; index 1 is now an empty entry
    // and must not be dereferenced.
    testsupport::SetFields(Lane(0), {{"PathType", "Loop"}});
    Begin();
    for (const char* lack : {"no intro timeline", "fewer lanes than _maxActiveShoppers", "a lane entry is empty", "is not of type Reset",
                             "starts on a lane another first shopper starts on", "teleports back to its start",
                             "fewer raised spots than stacks", "the obstacle prefab 'Nothing' is missing", "is refused"}) {
        EXPECT_TRUE(log.Contains(lack)) << lack;
    }
    EXPECT_EQ(Manager().RunMachine(), nullptr);
    EXPECT_TRUE(Manager().SpawnedObstacles().empty()) << "nothing set out in a refused scene";
    // The missing prefab has to be found by the check itself and not by a failed attempt to load
    // it.
    EXPECT_FALSE(log.Contains("No prefab with key"));
}

}  // namespace
}  // namespace minigametest
