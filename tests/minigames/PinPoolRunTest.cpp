/*
 * Drives the shipped pool scene frame by frame and checks how scares, exits, throws, scores and
 * flags follow from one another. Most tests place people by hand and then step, because the scene
 * reacts to the new positions during its frames. Fields that shape a run are changed between Build
 * and Begin, and OpenAndPlay does this for the throw delay. The count of exits and the active deck
 * are reached through their classes rather than a scene object, so several tests look at them
 * across a reload. With three swimmers one path stays free, and a swimmer that climbs out swaps
 * its own for it.
 */
#include "PinPoolFixture.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "minigames/pin_pool/PinPoolContentCheck.h"
#include "minigames/pin_pool/PoolPrankelController.h"

#include <algorithm>

namespace minigametest {
namespace {

using game::PoolExit;
using game::PoolSwimmerNpc;
using game::SpawnTrigger;

TEST_F(PinPoolTest, TheShippedSceneOpensItsTutorialAndPutsEverySwimmerOnItsOwnPath) {
    // The capture starts before the scene is built, so lines logged while loading are checked at
    // the end too.
    engine::LogCapture log;
    Build();
    Begin();
    StepSeconds(0.5);
    EXPECT_TRUE(Visible("TutorialView"));
    PlayThroughIntro();
    EXPECT_TRUE(Visible("MinigameGameplay"));
    std::vector<game::PathingController*> paths;
    for (int i = 0; i < 3; ++i) {
        // Both states belong to following a path: a swimmer may be on its way to a waypoint or
        // already looking at that waypoint's target, depending on when the frame falls.
        EXPECT_TRUE(StateOf(Swimmer(i)) == "MoveToWaypointState" || StateOf(Swimmer(i)) == "LookAtWaypointTargetState") << StateOf(Swimmer(i));
        ASSERT_NE(Swimmer(i).Path, nullptr);
        paths.push_back(Swimmer(i).Path);
        const auto& outfits = Swimmer(i).Outfits();
        game::CharacterDefinition* worn = Swimmer(i).Character()->GetCustomization()->CostumeOverrideDefinition();
        EXPECT_TRUE(std::any_of(outfits.begin(), outfits.end(), [&](const auto& o) { return o.Get() == worn; })) << "dressed from its outfits";
    }
    // std::unique drops neighbouring duplicates and no others, so the paths are sorted first. If
    // it returns the end, nothing was dropped and all three paths differ.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(std::unique(paths.begin(), paths.end()), paths.end()) << "no two swimmers share a path";
    EXPECT_EQ(Manager().AvailablePaths().size(), 1u);
    EXPECT_EQ(SpawnTrigger::Active.Get(), &Deck("South Deck")) << "the player starts on the south deck";
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, spdlog::level::err) << line.text;
}

// --- the flight ---

TEST_F(PinPoolTest, AShoutedSwimmerPausesFleesAboutSixAwayRestsFacingItsStartAndSwimsOn) {
    OpenAndPlay();
    PoolSwimmerNpc& swimmer = Swimmer(0);
    // From the west deck the flight runs east along the water, clear of the ladders.
    Place(ThePlayer(), {-9.3f, 0, 0}, 90.0f);
    // The other two go about 15 units from the player, leaving one swimmer 2.3 units in front of
    // it. A yaw of 90 degrees turns +z to +x, towards that swimmer.
    Place(Swimmer(1), {6, 0, 1});
    Place(Swimmer(2), {6, 0, -1});
    Place(swimmer, {-7, 0, 0});
    Step(2);
    ASSERT_TRUE(Shout());
    Step();
    ASSERT_EQ(StateOf(swimmer), "FleeFromState");
    // Taken one frame after the shout, when the flight has begun but the swimmer still holds
    // still. The distances below are measured from here.
    const glm::vec3 start = Where(swimmer);
    // The two waits bracket the pause: still stunned after 0.45 s, free after 0.55 s.
    StepSeconds(0.45);
    EXPECT_LT(glm::distance(Where(swimmer), start), 0.05f) << "it holds still for the scare";
    EXPECT_TRUE(swimmer.Flee()->IsStunned());
    StepSeconds(0.1);
    EXPECT_FALSE(swimmer.Flee()->IsStunned());
    const glm::vec3 destination = swimmer.Flee()->Destination();
    EXPECT_NEAR(glm::distance(destination, start), 6.0f, 0.3f);
    engine::NavMeshHit hit;
    // SamplePosition takes a mask with one bit per area, so the area's index is shifted into
    // place. With a 0.1 search radius, a hit means the destination itself lies on the water.
    const int water = 1 << engine::NavMesh::GetAreaFromName("Swimmable");
    EXPECT_TRUE(engine::NavMesh::SamplePosition(destination, hit, 0.1f, water)) << "a point of the water";
    // With no time allowed the helper's loop doesn't run, so this checks the state without
    // stepping a frame.
    ASSERT_TRUE(StepUntilState(swimmer, "FleeFromState", 0.0));
    // Scared drops on arrival while the state stays FleeFromState for the rest, so the flag marks
    // the arrival and the state can't. The value -1 means not there yet.
    double arrived = -1;
    for (double t = 0; t < 6 && arrived < 0; t += kFrame) {
        Step();
        if (!swimmer.Scared) arrived = engine::Time::time;
    }
    ASSERT_GE(arrived, 0) << "it gets to the spot";
    EXPECT_LT(glm::distance(Where(swimmer), destination), 0.3f);
    StepSeconds(1.0);
    // Turning +z by the rotation gives the facing. The flight ran along +x, so looking back means
    // x near -1; below -0.9 allows about 26 degrees off.
    const glm::vec3 facing = swimmer.transform()->rotation() * glm::vec3(0, 0, 1);
    EXPECT_LT(facing.x, -0.9f) << "it looks back where it fled from";
    // 1.0 + 2.8 = 3.8 s after arrival the rest still holds, and 0.4 s more makes 4.2 s, just past
    // its 4 s.
    StepSeconds(2.8);
    EXPECT_EQ(StateOf(swimmer), "FleeFromState") << "a 4 s rest";
    StepSeconds(0.4);
    EXPECT_EQ(StateOf(swimmer), "MoveToWaypointState") << "then it swims on";
}

TEST_F(PinPoolTest, AShoutAtASwimmerAlreadyFleeingKeepsItsFirstFlight) {
    OpenAndPlay();
    PoolSwimmerNpc& swimmer = Swimmer(0);
    Place(ThePlayer(), {-9.3f, 0, 0}, 90.0f);
    Place(swimmer, {-7, 0, 0});
    Step(2);
    // Scare is called directly here, so the test depends neither on the button nor on who is
    // within the shout's reach.
    swimmer.Scare(ThePlayer().transform());
    Step();
    const glm::vec3 destination = swimmer.Flee()->Destination();
    StepSeconds(0.3);
    // A second scarer at another place would send a new flight elsewhere. It comes 0.3 s in,
    // during the pause, and the check 0.6 s in falls after the pause should have ended.
    engine::Transform* other = Deck("North Deck").transform();
    swimmer.Scare(other);
    StepSeconds(0.3);
    EXPECT_EQ(swimmer.Flee()->Destination(), destination);
    EXPECT_EQ(StateOf(swimmer), "FleeFromState");
}

// --- climbing out ---

TEST_F(PinPoolTest, AScaredSwimmerAtAnExitScoresClimbsOutAndComesBackNearThePlayerOnAnotherPath) {
    OpenAndPlay();
    PoolSwimmerNpc& swimmer = Swimmer(0);
    // Both paths are noted before the scare, since the climb out trades one for the other.
    game::PathingController* oldPath = swimmer.Path;
    game::PathingController* freePath = Manager().AvailablePaths().at(0).Get();
    // The swimmer stands to the +x and +z side of the player, so fleeing straight away carries it
    // towards the north-east ladder. The other two wait on the far side, out of its way.
    Place(ThePlayer(), {0, 0, -3.3f});
    Place(Swimmer(1), {-7, 0, 1});
    Place(Swimmer(2), {-7, 0, -1});
    Place(swimmer, {2, 0, -1.5f});
    Step(2);
    std::vector<std::pair<int, game::StreakType>> shown;
    auto sub = game::MinigameManager::OnShowScore.Subscribe(
        [&](game::ScoreType, int points, engine::Transform*, game::StreakType streak, float) { shown.push_back({points, streak}); });
    swimmer.Scare(ThePlayer().transform());
    bool exiting = false;
    // Stops at the first frame in which the climb has begun, so the score, the exit count and the
    // run config are checked before the respawn changes anything.
    for (double t = 0; t < 4 && !exiting; t += kFrame) {
        Step();
        exiting = swimmer.Exiting;
    }
    ASSERT_TRUE(exiting) << "the flight reaches the north-east ladder";
    EXPECT_EQ(Manager().TotalScore(), 100);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].second, game::StreakType::Add);
    EXPECT_EQ(PoolExit::Exited, 1);
    EXPECT_TRUE(Exit("North East").Used);
    EXPECT_EQ(swimmer.Character()->GetMovement()->GetMovementConfig(), swimmer.RunConfig()) << "it runs to the ladder";
    // Exiting falling back to false marks the end of the climb. By then the swimmer has its new
    // path and place.
    bool respawned = false;
    for (double t = 0; t < 6 && !respawned; t += kFrame) {
        Step();
        respawned = !swimmer.Exiting;
    }
    ASSERT_TRUE(respawned);
    EXPECT_EQ(IntFlag("PinPoolSwimmersScared")->Value(), 1);
    EXPECT_EQ(swimmer.Path, freePath) << "the free path, not the one it left";
    // The pool keeps its size of one: the free path was taken and the old one put back.
    ASSERT_EQ(Manager().AvailablePaths().size(), 1u);
    EXPECT_EQ(Manager().AvailablePaths()[0].Get(), oldPath);
    // Which of the deck's spawns is used isn't fixed, so being within 0.3 of one of them is
    // enough.
    bool atSpawn = false;
    for (const auto& spawn : Deck("South Deck").AvailableSpawns())
        atSpawn = atSpawn || glm::distance(Where(swimmer), Where(*spawn.Get())) < 0.3f;
    EXPECT_TRUE(atSpawn) << "back in the water on the player's side";
    EXPECT_EQ(swimmer.Character()->GetMovement()->GetMovementConfig(), swimmer.SwimConfig());
}

TEST_F(PinPoolTest, AnExitCountsOnceForAnySwimmerNotClimbingButOnlyAScaredOneClimbsOut) {
    OpenAndPlay();
    // The player is kept south of the pool and doesn't shout, so none of the swimmers is scared.
    Place(ThePlayer(), {0, 0, -8});
    Step();
    Place(Swimmer(0), {-4.5f, 0, 2.5f});
    StepSeconds(0.2);
    EXPECT_FALSE(Swimmer(0).Exiting) << "a swimmer that is not scared swims over the exit";
    EXPECT_EQ(Manager().TotalScore(), 0);
    EXPECT_EQ(PoolExit::Exited, 1) << "but the exit counts";
    // Another swimmer one unit along reaches the same exit, which shows that the count follows
    // exits used, not swimmers passing. The third swimmer goes to a different exit and raises it
    // to 2.
    Place(Swimmer(1), {-3.5f, 0, 2.5f});
    StepSeconds(0.2);
    EXPECT_EQ(PoolExit::Exited, 1) << "the same exit counts once";
    Place(Swimmer(2), {4.5f, 0, -2.5f});
    StepSeconds(0.2);
    EXPECT_EQ(PoolExit::Exited, 2);
}

TEST_F(PinPoolTest, ASwimmerThatRestedAtItsFleeSpotNoLongerClimbsOut) {
    OpenAndPlay();
    PoolSwimmerNpc& swimmer = Swimmer(0);
    Place(ThePlayer(), {-9.3f, 0, 0}, 90.0f);
    Place(swimmer, {-7, 0, 0});
    Step(2);
    swimmer.Scare(ThePlayer().transform());
    // 3.5 s covers the half-second pause and the swim to the spot. Arrival clears Scared, and with
    // it the right to score at an exit, though the exit itself still counts.
    StepSeconds(3.5);
    ASSERT_FALSE(swimmer.Scared) << "at the spot";
    Place(swimmer, {4.5f, 0, 2.5f});
    StepSeconds(0.2);
    EXPECT_FALSE(swimmer.Exiting);
    EXPECT_EQ(Manager().TotalScore(), 0);
    EXPECT_EQ(PoolExit::Exited, 1);
}

// --- respawns ---

TEST_F(PinPoolTest, ARespawnBeforeThePlayerStoodOnAnyDeckComesBackOnItsNewPath) {
    OpenAndPlay();
    // Clears the active deck, which the start of the scene had set, so the respawn has no deck to
    // take a spawn from and must fall back on the path.
    SpawnTrigger::Active.Reset();
    PoolSwimmerNpc& swimmer = Swimmer(0);
    // Stands in for a climb under way; ResetSwimmer is then called directly. The checks follow
    // without a step, so they see exactly where the reset put the swimmer.
    swimmer.Exiting = true;
    Manager().ResetSwimmer(&swimmer);
    ASSERT_NE(swimmer.Path, nullptr);
    EXPECT_LT(glm::distance(Where(swimmer), Where(*swimmer.Path->CurrentPathpoint())), 0.05f);
    EXPECT_EQ(StateOf(swimmer), "MoveToWaypointState");
}

TEST_F(PinPoolTest, ATriggerOfASceneLeftIsNeverTheActiveOne) {
    Build();
    Begin();
    ASSERT_NE(SpawnTrigger::Active.Get(), nullptr);
    // No step follows the load, so the check comes before the new scene has run a frame in which
    // the player could stand on one of its decks.
    Engine().scenes().LoadSceneNow("PinPool");
    EXPECT_EQ(SpawnTrigger::Active.Get(), nullptr) << "it went with its scene";
}

TEST_F(PinPoolTest, ARebuildDuringTheScarePauseStopsTheFlightsRoutine) {
    OpenAndPlay();
    PoolSwimmerNpc& swimmer = Swimmer(0);
    Place(ThePlayer(), {-9.3f, 0, 0}, 90.0f);
    Place(swimmer, {-7, 0, 0});
    Step(2);
    swimmer.Scare(ThePlayer().transform());
    // 0.2 s lies well inside the half-second pause, so the flight's routine is still waiting when
    // the swimmer is rebuilt.
    StepSeconds(0.2);
    ASSERT_TRUE(swimmer.Flee()->IsStunned());
    // Reset and Init rebuild the swimmer on the path it already had, without going through the
    // manager.
    swimmer.Reset();
    swimmer.Init(swimmer.Path, nullptr);
    const glm::vec3 pathPoint = Where(*swimmer.Path->CurrentPathpoint());
    // 0.2 + 0.6 = 0.8 s after the scare the old pause would be over, so a routine still alive
    // would have acted by now. Less than 2 units from the path point rules out a flight of 6.
    StepSeconds(0.6);
    EXPECT_EQ(StateOf(swimmer), "MoveToWaypointState") << "the old pause neither ran into the new machine nor fled";
    EXPECT_FALSE(swimmer.Flee()->IsStunned());
    EXPECT_LT(glm::distance(Where(swimmer), pathPoint), 2.0f);
}

TEST_F(PinPoolTest, AShoutBeforeASwimmersFirstInitScaresNothing) {
    Build();
    PoolSwimmerNpc& swimmer = Swimmer(0);
    // Called before Begin, when the swimmer has not been initialised. The scare must be dropped
    // rather than kept for later, and the scene must still start afterwards.
    swimmer.Scare(ThePlayer().transform());
    EXPECT_FALSE(swimmer.Scared);
    Begin();
}

// --- the Prankels ---

TEST_F(PinPoolTest, EveryFifteenSecondsTheNearestPrankelIsToldToThrowTheEarlierOneOnATie) {
    OpenAndPlay(15.0f);
    struct Case {
        const char* name;
        glm::vec3 player;
        const char* thrower;
    };
    const Case cases[] = {
        {"by Pellow", {10, 0, -7}, "Pellow"},
        {"by Tobbin", {0, 0, 5}, "Tobbin"},
        {"halfway between Dorrit and Pellow", {0, 0, -8}, "Dorrit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Orders from the round before are cleared, so a flag found set below belongs to this
        // round.
        for (game::PrankelStateMachineController* prankel : Manager().Prankels()) prankel->ShouldTrigger = false;
        // Worked out from the live clock, so time spent in earlier cases doesn't matter. With the
        // clock at 3 s of 15, left is 12: the test steps 11.8 s, places the player, then 0.3 s
        // more crosses the mark at 12.1.
        const float left = Manager().PrankelThrowDelay() - Manager().ThrowDelayTimer();
        StepSeconds(std::max(0.0, left - 0.2));
        // Placing the player this late shows that the nearest Prankel is judged when the clock
        // runs out, not when it starts.
        Place(ThePlayer(), c.player);
        for (game::PrankelStateMachineController* prankel : Manager().Prankels()) EXPECT_FALSE(prankel->ShouldTrigger);
        StepSeconds(0.3);
        // Checks each Prankel, so a second one ordered in the same round would fail too. In the
        // tie Dorrit wins over Pellow by standing earlier in the list.
        for (game::PrankelStateMachineController* prankel : Manager().Prankels())
            EXPECT_EQ(prankel->ShouldTrigger, prankel->gameObject()->name() == c.thrower) << prankel->gameObject()->name();
    }
}

TEST_F(PinPoolTest, TheThrowClockRunsOnAcrossAReplay) {
    OpenAndPlay(15.0f);
    StepSeconds(5.0);
    // Ends the run by its flag instead of waiting for the timer. The two steps let the manager act
    // on it before the clock is read.
    Manager().Gameover = true;
    Step(2);
    const float atEnd = Manager().ThrowDelayTimer();
    ASSERT_GT(atEnd, 4.0f);
    StepSeconds(6.0);
    Manager().ReplayGame();
    // Long enough for the replay's 4.7 s countdown, and no "Play!" has to be pressed this time.
    StepSeconds(5.0);
    ASSERT_TRUE(Manager().InGameplay());
    EXPECT_GT(Manager().ThrowDelayTimer(), atEnd) << "kept, not started over";
}

TEST_F(PinPoolTest, AnOrderedPrankelThrowsOnceAndStandsAgain) {
    OpenAndPlay();
    // The manager hands out the general controller type; the cast relies on Pellow being a pool
    // Prankel, which is what gives access to its thrower and idle state.
    auto& pellow = static_cast<game::PoolPrankelController&>(*Manager().Pellow());
    Place(ThePlayer(), {8, 0, -7});
    Step();
    // The order is given by hand, since the 1000 s delay keeps the clock from giving one.
    pellow.Trigger();
    bool threw = false;
    auto sub = pellow.ThrowerAi()->Thrown.Subscribe([&] { threw = true; });
    for (double t = 0; t < 4 && !threw; t += kFrame) Step();
    ASSERT_TRUE(threw);
    // One more frame lets the state machine leave the throw and return to idle.
    Step();
    EXPECT_FALSE(pellow.ShouldTrigger) << "the order is spent";
    EXPECT_EQ(pellow.StateMachine()->CurrentState(), pellow.Idle());
}

TEST_F(PinPoolTest, AStunCostsAMinorPenaltyAndBreaksTheStreakButAStunDuringAStunCostsNothing) {
    OpenAndPlay();
    // Two scores build a streak above zero, so that its fall to 0 below proves something.
    Manager().AddScore(game::AwardPoints::AddMinor, nullptr, game::StreakType::Add, 1.0f);
    Manager().AddScore(game::AwardPoints::AddMinor, nullptr, game::StreakType::Add, 1.0f);
    const int before = Manager().TotalScore();
    ASSERT_GT(Manager().Streak(), 0);
    // The Prankels' ball stuns through its obstacle.
    engine::GameObject* ball = Engine().content().Instantiate("PoolBall");
    // The ball appears one unit above the player's origin, so it touches the body without having
    // to be thrown.
    ball->transform()->SetPosition(Where(ThePlayer()) + glm::vec3(0, 1, 0));
    StepSeconds(0.1);
    EXPECT_TRUE(ThePlayer().GetMovement()->Stunned());
    EXPECT_EQ(Manager().TotalScore(), before - 150);
    EXPECT_EQ(Manager().Streak(), 0);
    EXPECT_EQ(Manager().ObstaclesHit(), 1);
    // The player is still stunned from the ball, so this second stun must leave both the score and
    // the hit count as they were.
    ThePlayer().GetMovement()->Stun(1.0f);
    StepSeconds(0.1);
    EXPECT_EQ(Manager().TotalScore(), before - 150);
    EXPECT_EQ(Manager().ObstaclesHit(), 1);
}

// --- the run's flags ---

TEST_F(PinPoolTest, TheRunsFlagsCountDistinctExitsAndAStunFreeHighScore) {
    struct Case {
        const char* name;
        int exits;
        int score;
        bool stun;
        bool stepper;
        bool smooth;
    };
    // Each flag gets a case that earns it and one that narrowly misses: three exits instead of
    // four, and a high enough score spoiled by a stun.
    const Case cases[] = {
        {"four exits", 4, 0, false, true, false},
        {"three exits", 3, 0, false, false, false},
        {"1,500 and no stun", 0, 1500, false, false, true},
        {"1,700 and a stun", 0, 1700, true, false, false},
    };
    const glm::vec3 spots[] = {{-4.5f, 0, 2.5f}, {4.5f, 0, 2.5f}, {-4.5f, 0, -2.5f}, {4.5f, 0, -2.5f}};
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The roots are built once, and later cases reload just the scene. That brings a new
        // manager, so the throw delay is set again before each Begin.
        if (first) Build();
        else Engine().scenes().LoadSceneNow("PinPool");
        first = false;
        testsupport::SetFields(Manager(), {{"_prankelThrowDelay", 1000.0f}});
        Begin();
        // Flags outlive the scene, so a true left by one case would leak into the next.
        BoolFlag("PinPoolScaryStepper")->Set(false);
        BoolFlag("PinPoolSmoothSwimmer")->Set(false);
        PlayThroughIntro();
        Place(ThePlayer(), {0, 0, -8});
        for (int i = 0; i < c.exits; ++i) {
            // There are three swimmers for four exits, so the fourth exit is reached by swimmer 0
            // again (3 % 3 = 0).
            Place(Swimmer(i % 3), spots[i]);
            StepSeconds(0.2);
        }
        ASSERT_EQ(PoolExit::Exited, c.exits);
        // The stun costs 150 points, yet 1,700 more still leaves at least 1,550. The score is
        // therefore high enough, and the stun alone withholds the flag.
        if (c.stun) ThePlayer().GetMovement()->Stun(0.5f);
        Step();
        Manager().AddScore(c.score);
        Manager().Gameover = true;
        Step(2);
        EXPECT_EQ(BoolFlag("PinPoolScaryStepper")->Value(), c.stepper);
        EXPECT_EQ(BoolFlag("PinPoolSmoothSwimmer")->Value(), c.smooth);
    }
}

TEST_F(PinPoolTest, TheLastSwimmerOfFourGetsTheFourthPath) {
    for (int seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::Seed(seed);
        if (seed == 1) Build();
        else Engine().scenes().LoadSceneNow("PinPool");
        // Added before Begin, so the fourth swimmer takes part when the paths are handed out.
        engine::GameObject* extra = Engine().content().Instantiate("PoolSwimmer");
        extra->SetName("Swimmer 4");
        std::vector<PoolSwimmerNpc*> four;
        for (int i = 0; i < 3; ++i) four.push_back(&Swimmer(i));
        four.push_back(extra->GetComponent<PoolSwimmerNpc>());
        Manager().SetSwimmers(four);
        Begin();
        PlayThroughIntro();
        // Checked under three seeds, so the result doesn't hang on one lucky draw: the fourth
        // swimmer gets the path at index 3.
        EXPECT_EQ(four[3]->Path, Manager().Paths()[3].Get());
    }
}

// --- visits and the content check ---

TEST_F(PinPoolTest, ASecondVisitRunsAsTheFirst) {
    OpenAndPlay();
    // Leaves a count of 1 behind, so that the 0 after the reload shows the new visit cleared it.
    Place(Swimmer(0), {-4.5f, 0, 2.5f});
    StepSeconds(0.2);
    ASSERT_EQ(PoolExit::Exited, 1);
    Engine().scenes().LoadSceneNow("PinPool");
    Step(2);
    EXPECT_EQ(PoolExit::Exited, 0);
    EXPECT_EQ(game::MinigameManager::Instance.Get(), &Manager());
    StepSeconds(0.5);
    EXPECT_TRUE(Visible("TutorialView"));
    PlayThroughIntro();
    EXPECT_EQ(SpawnTrigger::Active.Get(), &Deck("South Deck"));
}

TEST_F(PinPoolTest, TheShippedSceneIsComplete) {
    // The content check needs no scene built, while the area check below runs on the started one.
    // Comparing with an empty list prints the problems when it fails.
    EXPECT_EQ(game::PinPoolContentCheck::Run(Engine().content()), std::vector<std::string>{});
    Build();
    Begin();
    EXPECT_EQ(Manager().AreaProblems(), std::vector<std::string>{}) << "exit spots and spawns lie on the water";
}

TEST_F(PinPoolTest, AnIncompleteSceneIsRefusedNamingWhatItLacks) {
    engine::LogCapture log;
    Build();
    // All the damage is done between Build and Begin, because the manager checks its scene when it
    // starts. Two path entries for three swimmers, one of them null, give two separate complaints.
    testsupport::SetFields(Manager(), {{"IntroTimeline", nullptr}, {"_scaryStepperFlag", nullptr},
                                       {"_paths", nlohmann::json::array({"Swim Paths/South Lane:PathingController", nullptr})}});
    testsupport::SetFields(Swimmer(1), {{"_outfits", nlohmann::json::array()}, {"_runConfig", nullptr}});
    testsupport::SetFields(Deck("North Deck"), {{"AvailableSpawns", nlohmann::json::array()}});
    engine::GameObject::Destroy(engine::FindObjectsOfType<PoolExit>()[0]->gameObject());
    // A spawn point off the water: swimmers sent there never arrive.
    Deck("South Deck").AvailableSpawns()[0]->SetPosition({0, 0, -8});
    Begin();
    // The messages name objects, not indices, so Swimmer(1) shows up as "Swimmer 2". Every lack
    // must be reported in the one start, not just the first found.
    for (const char* lack : {"no intro timeline", "the scary stepper flag (_scaryStepperFlag) is not set", "fewer paths than swimmers",
                             "a path entry is empty", "Swimmer 2' has no outfits", "Swimmer 2' has no run config",
                             "North Deck' has no spawns", "South Deck/W' is not on the swimmers' water", "is refused"}) {
        EXPECT_TRUE(log.Contains(lack)) << lack;
    }
    EXPECT_EQ(Manager().RunMachine(), nullptr) << "no run starts";
}

TEST_F(PinPoolTest, ASceneWithoutExitsOrTiersIsNamed) {
    Build();
    auto* scene = Asset<game::SceneInfo>("scenes/PinPool");
    ASSERT_NE(scene, nullptr);
    // The untouched scene must give no problems, so the two found below come from the changes made
    // here.
    EXPECT_EQ(Manager().ContentProblems(scene), std::vector<std::string>{});
    testsupport::SetFields(*scene, {{"RewardTargets", nullptr}});
    // The exits are switched off first and then looked up again with inactive ones included, which
    // reaches them all. The step lets the destruction finish before the check.
    for (PoolExit* exit : engine::FindObjectsOfType<PoolExit>()) exit->gameObject()->SetActive(false);
    for (PoolExit* exit : engine::FindObjectsOfType<PoolExit>(true)) engine::GameObject::Destroy(exit->gameObject());
    Step();
    std::vector<std::string> problems = Manager().ContentProblems(scene);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("fewer than three reward targets"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("no pool exits in the scene"), std::string::npos) << problems[1];
}

}  // namespace
}  // namespace minigametest
