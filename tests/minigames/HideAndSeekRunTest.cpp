/*
 * Plays the hide-and-seek scene in stepped time and checks pickups, phone calls, guards, the end
 * of a run and the content check. Most tests open a run with calls held off, stage the player and
 * the guards by placing them, step frames and read the manager, the guards' state names and their
 * awareness meters. Guards walk by themselves, so the call and guard fixtures put the watched
 * guard back while time passes. The current hiding spot and the caught event are static, so they
 * are reached without the manager, and two tests check that hiding does not leak into a replay or
 * a reloaded scene.
 */
#include "HideAndSeekFixture.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "minigames/hide_and_seek/HideAndSeekContentCheck.h"

#include <algorithm>
#include <set>

namespace minigametest {
namespace {

using game::HidingSpot;

TEST_F(HideAndSeekTest, TheShippedSceneOpensItsTutorialAndPlaysIntoTheGameplayWithoutAnError) {
    engine::LogCapture log;
    Open();
    StepSeconds(0.5);
    EXPECT_TRUE(Visible("TutorialView"));
    PlayThroughIntro();
    EXPECT_TRUE(Visible("MinigameGameplay"));
    // A guard may already have reached a waypoint by the end of the intro, so looking around there
    // counts as patrolling too.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(Guard(i).CurrentState == "PatrolState" || Guard(i).CurrentState == "LookAtWaypointTargetState")
            << i << " " << Guard(i).CurrentState;
    }
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, spdlog::level::err) << line.text;
}

// --- pickups ---

TEST_F(HideAndSeekTest, TakingASockScoresAndMovesItAndThePoolRefillsWithEveryLocationOnceEmpty) {
    OpenAndPlay();
    const int locations = static_cast<int>(Manager().PickupLocations().size());
    const int pickups = static_cast<int>(Manager().Pickups().size());
    ASSERT_GT(locations, pickups);
    // Places are told apart by their x and z, so returning to an old place would not make the set
    // grow.
    std::set<std::pair<float, float>> used;
    for (int i = 0; i < pickups; ++i) {
        ASSERT_TRUE(Pickup(i).gameObject()->activeSelf());
        used.insert({Where(Pickup(i)).x, Where(Pickup(i)).z});
    }
    // Places under the socks are outside the pool from the start. With 10 places and 4 socks, say,
    // 6 would be available.
    EXPECT_EQ(static_cast<int>(Manager().AvailableSpots().size()), locations - pickups);

    // The first one is walked to with the stick; the rest are stepped on.
    glm::vec3 first = Where(Pickup(0));
    ASSERT_TRUE(WalkTo(first, 0.3f)) << "the sock at " << first.x << ", " << first.z;
    StepSeconds(0.1);
    EXPECT_EQ(Manager().TotalScore(), 100);
    EXPECT_NE(Where(Pickup(0)), first) << "taken, it moves on at once";
    EXPECT_EQ(IntFlag("HideAndSeekPickupsTaken")->Value(), 1) << "the authored call counts it";
    used.insert({Where(Pickup(0)).x, Where(Pickup(0)).z});

    // Ends only because each take draws one place and does not give the old one back. The other
    // socks stay put, so one sock visits all that is left.
    while (!Manager().AvailableSpots().empty()) {
        Place(ThePlayer(), Where(Pickup(1)));
        StepSeconds(0.1);
        used.insert({Where(Pickup(1)).x, Where(Pickup(1)).z});
    }
    EXPECT_EQ(static_cast<int>(used.size()), locations) << "no place is used twice before the pool runs dry";
    Place(ThePlayer(), Where(Pickup(1)));
    StepSeconds(0.1);
    // The take on an empty pool first puts all places back, then draws: with 10 places, 9 remain.
    EXPECT_EQ(static_cast<int>(Manager().AvailableSpots().size()), locations - 1) << "refilled, less the one just drawn";
}

// --- calls ---

class HideAndSeekCallTest : public HideAndSeekTest {
protected:
    // Where Hold pins the east guard. A test that needs it elsewhere changes this before its next
    // Hold.
    glm::vec3 guardSpot{6, 0, -11};

    /// The east guard held inside the ring, turned away from the player; the north one far off.
    void StageGuards() {
        // The guard at x 6 is 6 units from the player, and the other one about 24.
        Place(ThePlayer(), {0, 0, -11});
        Place(Guard(0), {-10, 0, 11});
        Hold(0.1);
    }
    /// Steps, keeping the east guard where it was put.
    void Hold(double seconds) {
        // Hold(kFrame) runs exactly one frame, which WaitForCall and the sampling loops rely on.
        for (double t = 0; t < seconds; t += kFrame) {
            // The guard is put back before the step, so during the frame it can drift only by what
            // it walks in that frame.
            if (glm::distance(Where(Guard(1)), guardSpot) > 0.01f) Place(Guard(1), guardSpot, 90.0f);
            Step();
        }
    }
    /// Steps until a call begins; false when none comes within ten seconds.
    bool WaitForCall() {
        // Tests before stepping, so it returns at once if a call is already running, and otherwise
        // within a frame of its start.
        for (int i = 0; i < 600; ++i) {
            if (Manager().Calling()) return true;
            Hold(kFrame);
        }
        return false;
    }
    float GuardMeter() { return Guard(1).Awareness()->CurrentAwareness(); }
};

TEST_F(HideAndSeekCallTest, TheCallScreenFillsItsBarsRingsAtThreeSecondsAndGivesTheScreenBackAtFive) {
    OpenAndPlay(1.0f);
    StageGuards();
    ASSERT_TRUE(WaitForCall());
    // The later holds add up from here: 2.95 is just short of the ring, 3.15 just past it, 4.9
    // just short of the end and 5.1 past it.
    const double start = engine::Time::time;
    ASSERT_NE(Manager().CallUi(), nullptr);
    EXPECT_EQ(Manager().CallUi()->Bars(), 4);
    std::vector<int> strengths;
    while (engine::Time::time < start + 2.95) {
        // Records a value only when it changes, so the list shows the order of the strengths and
        // would reveal a skipped or repeated step. The empty test must come first, as back() needs
        // an element.
        if (strengths.empty() || strengths.back() != Manager().CallUi()->Strength()) strengths.push_back(Manager().CallUi()->Strength());
        Hold(kFrame);
    }
    EXPECT_EQ(strengths, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(Visible("HideAndSeekCall"));
    EXPECT_TRUE(Visible("PlayerControls")) << "the call is modal: the stick and the button stay";
    EXPECT_FALSE(Manager().RingEffect()->Ringing());
    Hold(0.2);
    EXPECT_TRUE(Manager().RingEffect()->Ringing()) << "the phone rings 3 s in";
    Hold(1.75);
    EXPECT_TRUE(Manager().Calling());
    Hold(0.2);
    EXPECT_FALSE(Manager().Calling()) << "over 5 s after it began";
    // The view needs a little longer than the call itself to close.
    Hold(0.3);
    EXPECT_FALSE(Visible("HideAndSeekCall"));
    EXPECT_TRUE(Visible("MinigameGameplay"));
}

TEST_F(HideAndSeekCallTest, ACallInTheOpenAlertsTheGuardsInsideTheRingAndOnlyThem) {
    OpenAndPlay(1.0f);
    StageGuards();
    ASSERT_TRUE(WaitForCall());
    // The phone starts 3 seconds in and its first ring has counted by 4.1 seconds. The next hold
    // ends at 6.2, by when there have been three, about one a second.
    Hold(3.0 + 1.1);
    EXPECT_EQ(Manager().RingEffect()->LastVolume(), 1.0f);
    EXPECT_EQ(Manager().RingEffect()->RingsSinceActivate(), 1);
    EXPECT_GE(GuardMeter(), 50.0f) << "the first ring";
    EXPECT_EQ(Guard(1).CurrentState, "InvestigateState");
    EXPECT_EQ(Guard(0).Awareness()->CurrentAwareness(), 0.0f) << "outside the sphere";
    Hold(2.1);
    EXPECT_EQ(Manager().RingEffect()->RingsSinceActivate(), 3);
}

TEST_F(HideAndSeekCallTest, ACallWhileHiddenRingsQuietlyAndAlertsNoGuard) {
    OpenAndPlay(2.0f);
    StageGuards();
    // Walks to the exit of the spot, where the action button offers hiding. The player has to be
    // hidden before the ringing starts for the quiet volume to apply.
    ASSERT_TRUE(WalkTo(Where(*Spot(0).Exit()), 0.4f));
    ASSERT_TRUE(TapAction());
    Hold(0.1);
    ASSERT_EQ(HidingSpot::CurrentHidingSpot.Get(), &Spot(0)) << "the action button hides";
    // Four units from the spot is closer than the six at which a call in the open alerts this
    // guard, so distance cannot explain the empty meter.
    guardSpot = Where(Spot(0)) + glm::vec3(4, 0, 0);
    ASSERT_TRUE(WaitForCall());
    Hold(3.0 + 3.5);
    EXPECT_EQ(Manager().RingEffect()->LastVolume(), game::PhoneRingEffect::kHiddenVolume);
    // Quiet rings are not counted, so zero here does not mean the phone was silent; the volume
    // above shows that it rang.
    EXPECT_EQ(Manager().RingEffect()->RingsSinceActivate(), 0);
    EXPECT_EQ(GuardMeter(), 0.0f);
    EXPECT_FALSE(Guard(1).AlertPending());
}

TEST_F(HideAndSeekCallTest, HidingBetweenRingsEndsTheCallAfterTheNextRingWhichStillAlerts) {
    OpenAndPlay(1.0f);
    StageGuards();
    Place(ThePlayer(), Where(*Spot(0).Exit()));
    guardSpot = Where(Spot(0)) + glm::vec3(5, 0, 0);
    ASSERT_TRUE(WaitForCall());
    Hold(3.0 + 1.2);
    ASSERT_EQ(Manager().RingEffect()->RingsSinceActivate(), 1);
    Spot(0).SetPlayerHiding(true);
    // Wipes what the first ring added, so the 50 found below can only come from the second.
    Guard(1).Awareness()->Reset();
    Hold(1.0);
    EXPECT_EQ(Manager().RingEffect()->RingsSinceActivate(), 2);
    EXPECT_GE(GuardMeter(), 50.0f) << "the second ring still alerts";
    // Runs to 6.7 seconds, past the 6.2 by which an unhidden call has rung three times.
    Hold(1.5);
    EXPECT_EQ(Manager().RingEffect()->RingsSinceActivate(), 2) << "no third ring";
}

TEST_F(HideAndSeekCallTest, APauseHoldsACallUntilTheRunResumes) {
    OpenAndPlay(1.0f);
    StageGuards();
    ASSERT_TRUE(WaitForCall());
    Hold(0.5);
    ASSERT_TRUE(driver.Press("MinigameHud/Gameplay/PauseButton"));
    // Longer than a whole call of 5 seconds, so a call that kept counting would be over. After
    // resuming, about 4.5 seconds of it are left and the next hold covers them.
    Hold(8.0);
    EXPECT_TRUE(Manager().Calling()) << "a paused call waits";
    EXPECT_TRUE(Visible("MinigamePause"));
    EXPECT_FALSE(Visible("MinigameGameplay")) << "the call does not take the screen back from the pause view";
    ASSERT_TRUE(driver.PressText("Resume"));
    Hold(5.0);
    EXPECT_FALSE(Manager().Calling());
    EXPECT_TRUE(Visible("MinigameGameplay"));
}

// --- guards ---

class HideAndSeekGuardTest : public HideAndSeekTest {
protected:
    /// The east guard fully aware of a player standing in front of it, chasing; the other far off.
    void Chase() {
        // The other guard is moved away and paused, so that it cannot walk into the scene and make
        // a catch of its own.
        Place(Guard(0), {-10, 0, 11});
        Guard(0).Character()->GetMovement()->Pause(true);
        Place(Guard(1), {6, 0, -8});
        Place(ThePlayer(), {6, 0, -4});
        Guard(1).Awareness()->Alert(100.0f);
        for (int i = 0; i < 30 && Guard(1).CurrentState != "ChaseState"; ++i) {
            // Renewed every frame to keep the gap at 4 units, beyond the catch radius of 2, until
            // the state changes.
            Place(Guard(1), {6, 0, -8});
            Step();
        }
        // A fatal failure in a helper only leaves the helper; the calling test goes on.
        ASSERT_EQ(Guard(1).CurrentState, "ChaseState");
    }
    /// Holds the guard still and the player `distance` ahead of it for a frame.
    void StandOff(float distance) {
        // Both are placed again on each call, so the gap does not shrink as the guard chases. A
        // distance of 2 puts the player at z -6.
        Place(Guard(1), {6, 0, -8});
        Place(ThePlayer(), {6, 0, -8 + distance});
        Step();
    }
};

// A gap between guard and player, and whether a guard in full chase should catch across it.
struct ReachCase {
    float distance;
    bool caught;
};

class HideAndSeekReachTest : public HideAndSeekGuardTest, public testing::WithParamInterface<ReachCase> {};

TEST_P(HideAndSeekReachTest, AnAwareGuardCatchesAtItsRadiusButNotABitFurther) {
    OpenAndPlay();
    Chase();
    // Stops at the first catch, so the player is not put back in front of the guard and the count
    // stays at 1. Without a catch, all ten frames must pass.
    for (int i = 0; i < 10 && Manager().Caught() == 0; ++i) StandOff(GetParam().distance);
    EXPECT_EQ(Manager().Caught(), GetParam().caught ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Reach, HideAndSeekReachTest, testing::Values(ReachCase{2.0f, true}, ReachCase{2.01f, false}));

TEST_F(HideAndSeekGuardTest, ACatchCostsPointsStunsAndHidesThePlayerInASpotAndSendsEveryGuardToPatrol) {
    OpenAndPlay();
    Manager().AddScore(1000);
    Chase();
    StandOff(1.5f);
    ASSERT_EQ(Manager().Caught(), 1);
    // The catch takes 150 from the 1000 added above.
    EXPECT_EQ(Manager().TotalScore(), 850) << "the table's minus minor";
    EXPECT_EQ(Manager().Streak(), 0);
    EXPECT_TRUE(ThePlayer().GetMovement()->Stunned());
    // Checks the guard that took no part as well, and compares the running state with the recorded
    // name, as the two are kept separately.
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(Guard(i).StateMachine(), nullptr);
        EXPECT_EQ(Guard(i).StateMachine()->CurrentState()->ToString(), "PatrolState") << i;
        EXPECT_EQ(Guard(i).CurrentState, "PatrolState") << "what it records is where it is";
    }
    StepSeconds(0.8);
    HidingSpot* spot = HidingSpot::CurrentHidingSpot.Get();
    ASSERT_NE(spot, nullptr) << "a catch ends with the player hidden";
    EXPECT_NE(spot, &Spot(2)) << "the last spot is a spare";
    EXPECT_EQ(Where(ThePlayer()), Where(*spot->Inside()));

    // Out in the open in front of the guard, its meter stays frozen for five seconds.
    spot->SetPlayerHiding(false);
    // A point on the engine's clock, not a duration, so it is compared with the time directly.
    const double frozenUntil = Guard(1).AwarenessTimer();
    // Three units to the side, with the guard turned to face the player: plainly in view, but
    // outside the catch radius of 2, so no second catch disturbs the meter.
    const glm::vec3 watch = Where(ThePlayer()) + glm::vec3(3, 0, 0);
    float meter = 0.0f;
    while (engine::Time::time < frozenUntil + 0.5) {
        Place(Guard(1), watch, -90.0f);
        Step();
        meter = Guard(1).Awareness()->CurrentAwareness();
        // Demands zero only while the freeze lasts. The half second after it is where the meter
        // may rise.
        if (engine::Time::time < frozenUntil) ASSERT_EQ(meter, 0.0f) << engine::Time::time;
    }
    EXPECT_GT(meter, 0.0f) << "then it sees again";
}

TEST_F(HideAndSeekGuardTest, RespawnSpotsNeverDrawTheLastListed) {
    OpenAndPlay();
    std::set<HidingSpot*> drawn;
    for (int i = 0; i < 12; ++i) {
        // Without this, a spot left over from the previous round would satisfy the check below
        // even if nothing was drawn.
        HidingSpot::ClearHiding();
        // Raises the event a catch would raise, so no chase has to be staged for each draw.
        game::HideAndSeekNpcController::CaughtPlayer.Raise(&Guard(0));
        StepSeconds(0.8);
        ASSERT_NE(HidingSpot::CurrentHidingSpot.Get(), nullptr);
        drawn.insert(HidingSpot::CurrentHidingSpot.Get());
    }
    EXPECT_EQ(drawn.count(&Spot(2)), 0u);
    // Both other spots must turn up, which rules out a draw that merely sticks to one.
    EXPECT_EQ(drawn.size(), 2u);
}

TEST_F(HideAndSeekGuardTest, HidingFromAChasingGuardSendsItToInvestigateWithABadReactionAndLessAwareness) {
    OpenAndPlay();
    Chase();
    // Four units keeps the chase going without a catch, so hiding is what ends it.
    StandOff(4.0f);
    float before = Guard(1).Awareness()->CurrentAwareness();
    Spot(0).SetPlayerHiding(true);
    Step();
    EXPECT_EQ(Guard(1).CurrentState, "InvestigateState");
    // The loss must be at least 15, with 0.01 for rounding. It is an upper bound because the meter
    // may fall further in the same step.
    EXPECT_LE(Guard(1).Awareness()->CurrentAwareness(), before - 15.0f + 0.01f);
    EXPECT_EQ(Manager().Caught(), 0);
}

TEST_F(HideAndSeekGuardTest, RebuildingAnInvestigatingGuardLeavesItsInvestigationFirst) {
    OpenAndPlay();
    game::AwarenessController& meter = *Guard(1).Awareness();
    // Taken before the investigation starts, as the baseline that rebuilding has to return to.
    const size_t heard = meter.Heard.SubscriberCount();
    const size_t seen = meter.Seen.SubscriberCount();
    meter.Alert(50.0f);
    Step(2);
    ASSERT_EQ(Guard(1).CurrentState, "InvestigateState");
    EXPECT_EQ(meter.Heard.SubscriberCount(), heard + 1);
    // Rebuilds while the investigation still listens to the meter. It has to be left first, or its
    // subscription would outlive it.
    Guard(1).Init();
    EXPECT_EQ(meter.Heard.SubscriberCount(), heard);
    EXPECT_EQ(meter.Seen.SubscriberCount(), seen);
    // Raising both events runs whatever is still subscribed, so a handler of the discarded state
    // would be called here.
    meter.Heard.Raise();
    meter.Seen.Raise();
    Step();
}

// --- end of run ---

struct UndetectedCase {
    // The total the run should end with, not the amount added.
    int score;
    bool catchFirst;
    bool undetected;
};

class HideAndSeekUndetectedTest : public HideAndSeekTest, public testing::WithParamInterface<UndetectedCase> {};

TEST_P(HideAndSeekUndetectedTest, TheUndetectedAchievementNeedsNoCatchAndTwoThousandPoints) {
    const UndetectedCase c = GetParam();
    OpenAndPlay();
    if (c.catchFirst) {
        game::HideAndSeekNpcController::CaughtPlayer.Raise(&Guard(0));
        StepSeconds(1.0);
    }
    // Adds only the difference, because a catch may already have changed the total.
    Manager().AddScore(c.score - Manager().TotalScore());
    Manager().Gameover = true;
    Step(2);
    EXPECT_EQ(BoolFlag("HideAndSeekUndetected")->Value(), c.undetected);
    EXPECT_EQ(IntFlag("HideAndSeekPlays")->Value(), 1);
}

// Exactly 2000 is enough and 1999 is not; with a catch even 5000 does not help.
INSTANTIATE_TEST_SUITE_P(Totals, HideAndSeekUndetectedTest,
                         testing::Values(UndetectedCase{2000, false, true}, UndetectedCase{1999, false, false},
                                         UndetectedCase{5000, true, false}));

TEST_F(HideAndSeekTest, AReplayAfterEndingHiddenStartsInTheOpenWhereGuardsCanCatch) {
    OpenAndPlay();
    game::HideAndSeekNpcController::CaughtPlayer.Raise(&Guard(0));
    StepSeconds(1.0);
    ASSERT_TRUE(HidingSpot::PlayerHidden());
    std::vector<bool> hiding;
    // Subscribed after the catch has hidden the player, so the list holds only later changes. The
    // expected single false means the replay brings the player out once.
    auto sub = HidingSpot::Hiding.Subscribe([&](bool hidden) { hiding.push_back(hidden); });
    Manager().Gameover = true;
    // Time for the end screen to come up with its Replay button.
    StepSeconds(6.0);
    ASSERT_TRUE(driver.PressText("Replay"));
    Step();
    EXPECT_FALSE(HidingSpot::PlayerHidden());
    EXPECT_EQ(hiding, (std::vector<bool>{false}));
    StepSeconds(5.0);
    ASSERT_TRUE(Manager().InGameplay());
    auto* agent = ThePlayer().gameObject()->GetComponent<engine::NavMeshAgent>();
    EXPECT_TRUE(agent->enabled());
    EXPECT_GT(static_cast<int>(Manager().AvailableSpots().size()), 0) << "the pool carries over";
}

TEST_F(HideAndSeekTest, ASecondVisitRunsAsTheFirst) {
    engine::LogCapture log;
    OpenAndPlay();
    Spot(0).SetPlayerHiding(true);
    // Reloads with the player still hidden, so the static hiding state has to be dropped along
    // with the old scene.
    Engine().scenes().LoadSceneNow("HideAndSeek");
    Step(2);
    EXPECT_FALSE(HidingSpot::PlayerHidden()) << "the spot went with the scene";
    ASSERT_NE(game::MinigameManager::Instance.Get(), nullptr);
    // Manager() searches the scene, so this shows that the static instance is the new manager and
    // not the one from the first visit.
    EXPECT_EQ(game::MinigameManager::Instance.Get(), &Manager());
    StepSeconds(0.5);
    EXPECT_TRUE(Visible("TutorialView"));
    PlayThroughIntro();
    EXPECT_FALSE(log.Contains("Missinig Minigame Manager in scene"));
}

// --- the content check ---

TEST_F(HideAndSeekTest, TheShippedSceneIsComplete) {
    EXPECT_EQ(game::HideAndSeekContentCheck::Run(Engine().content()), std::vector<std::string>{});
}

TEST_F(HideAndSeekTest, AnIncompleteSceneIsRefusedNamingWhatItLacks) {
    engine::LogCapture log;
    Build();
    // Breaks many things at once, and before the first step, since that is when the scene is
    // checked. All of them must be named, so the check may not stop at the first.
    testsupport::SetFields(Manager(), {{"IntroTimeline", nullptr}, {"Tobbin", nullptr}, {"_respawnHidingSpots", nlohmann::json::array()},
                                       {"_pickupLocations", nlohmann::json::array({nullptr})}, {"_callUi", nullptr},
                                       {"_phoneRingEffect", nullptr}, {"_prankelViewConfig", nullptr}});
    testsupport::SetFields(*Guard(0).Pathing(), {{"Pathpoints", nlohmann::json::array()}});
    Begin();
    for (const char* lack : {"no intro timeline", "Tobbin is not set", "no respawn hiding spots", "a pickup location entry is empty",
                             "the call view is not set", "the phone ring is not set", "the call screen's view config is not set",
                             "Guard North' has a path with no points", "is refused"}) {
        EXPECT_TRUE(log.Contains(lack)) << lack;
    }
    EXPECT_EQ(Manager().RunMachine(), nullptr) << "no run starts";
}

TEST_F(HideAndSeekTest, ASceneDescriptionWithoutThreeTiersIsNamed) {
    Build();
    auto* scene = Asset<game::SceneInfo>("scenes/HideAndSeek");
    ASSERT_NE(scene, nullptr);
    // The untouched description passes, so the single problem found below comes from the cleared
    // targets.
    EXPECT_EQ(Manager().ContentProblems(scene), std::vector<std::string>{});
    testsupport::SetFields(*scene, {{"RewardTargets", nullptr}});
    std::vector<std::string> problems = Manager().ContentProblems(scene);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("fewer than three reward targets"), std::string::npos) << problems[0];
}

}  // namespace
}  // namespace minigametest
