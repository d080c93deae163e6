/*
 * Plays the balloon minigame end to end in its shipped scene and checks scores, walker states,
 * Prankel rises and the balloon count after each step. A test either opens the scene and plays
 * into gameplay in one go, or builds it, overwrites fields on live objects, and only then begins,
 * so that the run starts with the changed values. Time moves only when a test steps it, so waits
 * are chosen to fall just before or just after a known moment. The player's balloons are kept
 * twice, as a resource count and as objects in a holder, and many tests check that the two agree.
 * The tie-on in progress is one static pointer shared by every holder, so ends, replays and
 * reloads must leave it null.
 */
#include "BalloonAssaultFixture.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "flow/minigame/MinigameContentCheck.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "minigames/balloon_assault/BalloonCart.h"
#include "world/throwing/Throw.h"

#include <algorithm>
#include <stdexcept>

namespace minigametest {
namespace {

using game::PLACEMENT;

TEST_F(BalloonAssaultTest, TheShippedSceneOpensItsTutorialAndPlaysIntoTheGameplayWithoutAnError) {
    // Starts capturing before the scene opens, so that errors logged while loading count as well
    // as those from play.
    engine::LogCapture log;
    Open();
    StepSeconds(0.5);
    EXPECT_TRUE(Visible("TutorialView"));
    PlayThroughIntro();
    EXPECT_TRUE(Visible("MinigameGameplay"));
    EXPECT_EQ(Held(PlayerHolder()), 3) << "the starting balloons";
    EXPECT_EQ(Balloons().Current(), 3);
    EXPECT_EQ(game::Resource::Active(), &Balloons());
    for (int i = 0; i < 2; ++i) {
        // Either state is accepted, because a walker may be on the move or stopped to look when
        // the intro ends.
        auto* state = Walker(i).CurrentState();
        EXPECT_TRUE(state == Walker(i).MoveState() || state == Walker(i).LookState()) << i << " " << (state ? state->ToString() : "none");
    }
    StepSeconds(3.0);
    // Warnings are let through; a line at error level or above fails the test and prints its text.
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, spdlog::level::err) << line.text;
}

// --- tie-ons ---

struct TieOnCase {
    // Also becomes the test's name suffix, so it must be unique and made of letters and digits
    // only.
    const char* name;
    PLACEMENT zone;
    // Written into Points.Add.Minor before the run begins, so one row can try a different award
    // from the next.
    int minor;
    int score;
    // Awareness the judged tap adds to the walker, not the level it ends at.
    float alert;
    // Whether a balloon changes hands: if so the walker ends with 1 and the player with 2 of 3,
    // otherwise 0 and 3.
    bool handedOver;
};

// GoogleTest finds this by argument lookup and prints the case's name on a failure instead of its
// raw bytes.
void PrintTo(const TieOnCase& c, std::ostream* os) { *os << c.name; }

class BalloonAssaultTieOnTest : public BalloonAssaultTest, public ::testing::WithParamInterface<TieOnCase> {};

TEST_P(BalloonAssaultTieOnTest, ATieOnScoresAlertsAndHandsOverByItsResult) {
    const TieOnCase& c = GetParam();
    Build();
    // The spawn rate is the number of seconds between rises, so 1000 keeps Prankels and their
    // darts out of a short test.
    testsupport::SetFields(Manager(), {{"_prankelSpawnRate", 1000.0f},
                                       {"Points", {{"Add", {{"Minor", c.minor}, {"Major", 100}}}, {"Minus", {{"Minor", 25}, {"Major", 50}}}}}});
    Begin();
    PlayThroughIntro();
    StandBehind(0);
    game::BalloonHolder& holder = WalkerHolder(0);
    ASSERT_TRUE(Offered(&holder)) << "the player in reach with balloons to give";
    holder.Action();
    EXPECT_EQ(game::BalloonHolder::Active(), &holder);
    EXPECT_FALSE(Offered(&holder)) << "the meter's tap takes the button";
    StepSeconds(0.35);
    // Read just before the tap, so that awareness gained or lost while the meter was opening is
    // not counted as the tap's doing.
    const float before = Walker(0).Awareness()->CurrentAwareness();
    TapMeter(c.zone);
    EXPECT_NEAR(Walker(0).Awareness()->CurrentAwareness() - before, c.alert, 1e-3f);
    // Checked without a step in between: the tie-on must be over as soon as the tap is judged.
    EXPECT_EQ(game::BalloonHolder::Active(), nullptr);
    EXPECT_EQ(Manager().TotalScore(), c.score);
    EXPECT_EQ(Held(holder), c.handedOver ? 1 : 0);
    EXPECT_EQ(Held(PlayerHolder()), c.handedOver ? 2 : 3);
    EXPECT_EQ(Balloons().Current(), c.handedOver ? 2 : 3);
    EXPECT_TRUE(Offered(&holder)) << "offered again while the player stays in reach";
}

INSTANTIATE_TEST_SUITE_P(Results, BalloonAssaultTieOnTest,
                         ::testing::Values(TieOnCase{"GreatOf25", PLACEMENT::GREAT, 25, 38, 0.0f, true},
                                           TieOnCase{"GreatOf15", PLACEMENT::GREAT, 15, 22, 0.0f, true},
                                           TieOnCase{"Okay", PLACEMENT::OKAY, 25, 25, 35.0f, true},
                                           TieOnCase{"Miss", PLACEMENT::MISS, 25, 0, 75.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BalloonAssaultTest, TheTieOnThatFillsTheLastSlotScoresTheMajorAwardAndSendsTheWalkerOutAndBackOnANewPath) {
    OpenAndPlay();
    // Count and holder are raised together to five. With the starting three alone, the third
    // tie-on would leave the player empty-handed, and the missing offer at the end would not show
    // that the full walker caused it.
    Balloons().Add(2);
    PlayerHolder().SpawnBalloons(2);
    game::BalloonHolder& holder = WalkerHolder(0);
    // Collects each score as it is announced. Three tie-ons give four entries, since the last one
    // reports its own award first and then the major one for filling the walker.
    std::vector<int> scores;
    auto shown = game::MinigameManager::OnShowScore.Subscribe(
        [&](game::ScoreType, int points, engine::Transform*, game::StreakType, float) { scores.push_back(points); });
    for (int i = 0; i < 3; ++i) {
        // Placed afresh each time, because the walker is free to move again once a meter has
        // finished.
        StandBehind(0);
        TieOn(holder, PLACEMENT::OKAY);
    }
    // The third tie-on and the major award come in a streak above 2: doubled.
    EXPECT_EQ(scores, (std::vector<int>{25, 25, 50, 200}));
    EXPECT_TRUE(holder.Full());
    EXPECT_FALSE(Offered(&holder)) << "a full walker is offered no more, though the player stands by it";
    EXPECT_EQ(Walker(0).CurrentState(), Walker(0).MoveToExit());
    engine::Transform* exit = Walker(0).MoveToExit()->Target();
    ASSERT_NE(exit, nullptr);
    float nearest = 1e9f;
    for (const auto& e : Manager().Exits()) nearest = std::min(nearest, glm::distance(Where(*Walker(0).Character()), e->position()));
    // Compares distances rather than exits, so the check also holds if two exits are equally near.
    EXPECT_FLOAT_EQ(glm::distance(Where(*Walker(0).Character()), exit->position()), nearest);

    game::PathingController* oldPath = Walker(0).Pathing();
    // Puts the walker on its exit instead of waiting for it to walk there; arriving is what sets
    // Detected and brings it back in.
    Place(*Walker(0).Character(), exit->position());
    StepSeconds(0.1);
    EXPECT_TRUE(Manager().Detected());
    EXPECT_NE(Walker(0).Pathing(), oldPath) << "back in on another path";
    EXPECT_NE(Walker(0).Pathing(), Walker(1).Pathing());
    // Three paths serve two walkers, so one is always spare. The returning walker must take that
    // spare and hand back its old one, which leaves exactly one free path, the one it had before.
    const auto& free = Manager().AvailablePaths();
    EXPECT_TRUE(std::any_of(free.begin(), free.end(), [&](const auto& p) { return p.Get() == oldPath; }));
    EXPECT_EQ(free.size(), 1u);
    EXPECT_EQ(Held(holder), 0);
    EXPECT_FALSE(holder.Full());
    EXPECT_NE(Walker(0).CurrentState(), Walker(0).MoveToExit());
}

TEST_F(BalloonAssaultTest, AWalkerHeadsForTheNearestExitAndForTheFirstOfTwoAsNear) {
    OpenAndPlay();
    auto& walker = Walker(0);
    // Only the side of the scene decides here: x of -10 picks the first exit, 10 the second, and 0
    // is equally far from both. Reordering the exits in the scene would change the result of the
    // tie.
    Place(*walker.Character(), {-10, 0, 5});
    walker.SetNearestExit();
    EXPECT_EQ(walker.MoveToExit()->Target(), Manager().Exits()[0].Get()) << "west is nearer";
    Place(*walker.Character(), {10, 0, -5});
    walker.SetNearestExit();
    EXPECT_EQ(walker.MoveToExit()->Target(), Manager().Exits()[1].Get());
    Place(*walker.Character(), {0, 0, 5});
    walker.SetNearestExit();
    EXPECT_EQ(walker.MoveToExit()->Target(), Manager().Exits()[0].Get()) << "a tie goes to the first listed";
}

TEST_F(BalloonAssaultTest, TheMeterHoldsTheWalkersAndThePlayerAndCloseUpUntilItFinishes) {
    OpenAndPlay();
    StandBehind(0);
    game::BalloonHolder& holder = WalkerHolder(0);
    // Kept so that the end of the test can check for the very state the walker was in, not just
    // for any state but the pause.
    auto* before = Walker(0).CurrentState();
    holder.Action();
    StepSeconds(0.1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(Walker(i).Paused()) << i;
        EXPECT_EQ(Walker(i).CurrentState(), Walker(i).PausedState()) << i;
    }
    EXPECT_TRUE(ThePlayer().GetMovement()->IsPaused());
    EXPECT_EQ(Manager().Cameras().CurrentCamera(), Manager().CloseUpCam());
    // Measured on the other walker, the one not being tied to, since the meter has to hold them
    // all.
    const glm::vec3 held = Where(*Walker(1).Character());
    StepSeconds(0.3);
    EXPECT_LT(glm::distance(Where(*Walker(1).Character()), held), 0.01f) << "walkers stand still while the meter runs";
    TapMeter(PLACEMENT::OKAY);
    // Gives the meter time to close after the tap; walkers, player and camera are released when it
    // finishes, not when it is tapped.
    StepSeconds(0.6);
    EXPECT_FALSE(Walker(0).Paused());
    EXPECT_EQ(Walker(0).CurrentState(), before) << "back to what it was doing";
    EXPECT_FALSE(ThePlayer().GetMovement()->IsPaused());
    EXPECT_NE(Manager().Cameras().CurrentCamera(), Manager().CloseUpCam());
}

TEST_F(BalloonAssaultTest, ASecondTieOnWhileTheFirstMeterClosesStillGivesEveryWalkerItsStateBack) {
    OpenAndPlay();
    StandBehind(0);
    game::BalloonHolder& holder = WalkerHolder(0);
    // Both walkers' states from before the first pause. If the second meter made a walker store
    // its current state again, it would store the pause itself and come back to that for good.
    std::vector<qvtools::statemachine::IState*> before = {Walker(0).CurrentState(), Walker(1).CurrentState()};
    int actives = 0, finishes = 0;
    auto a = game::TimingMeterController::MeterActive.Subscribe([&] { ++actives; });
    auto f = game::TimingMeterController::MeterFinish.Subscribe([&] { ++finishes; });
    holder.Action();
    StepSeconds(0.35);
    TapMeter(PLACEMENT::OKAY);
    // Shorter than the closing of the meter, so the next tie-on starts while the walkers are still
    // paused by the first.
    StepSeconds(0.2);
    holder.Action();
    StepSeconds(0.35);
    TapMeter(PLACEMENT::OKAY);
    StepSeconds(0.6);
    // Two starts but one finish show that the overlap really happened: the first meter's closing
    // was cut off by the second.
    EXPECT_EQ(actives, 2);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(Held(holder), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(Walker(i).Paused()) << i;
        EXPECT_EQ(Walker(i).CurrentState(), before[i]) << "not left standing in the pause: " << i;
    }
}

TEST_F(BalloonAssaultTest, AWalkerThatSpotsThePlayerPopsItsBalloonsATenthApartStaresTwoSecondsAndLeaves) {
    OpenAndPlay();
    game::BalloonHolder& holder = WalkerHolder(0);
    for (int i = 0; i < 2; ++i) {
        StandBehind(0);
        // GREAT adds no alert, so the walker is still calm with two balloons on. Two OKAY tie-ons
        // would already have added 70.
        TieOn(holder, PLACEMENT::GREAT);
    }
    ASSERT_EQ(Held(holder), 2);
    // Two GREAT tie-ons at 25 make 76, and the two pops below take it down to 26.
    const int total = Manager().TotalScore();
    // Time and points of each pop, so that both the spacing and the cost can be checked.
    std::vector<std::pair<double, int>> pops;
    auto shown = game::MinigameManager::OnShowScore.Subscribe(
        [&](game::ScoreType, int points, engine::Transform*, game::StreakType, float) { pops.emplace_back(engine::Time::time, points); });
    int popped = 0;
    // Raised once for the whole bunch, not once for each balloon.
    auto done = holder.Popped.Subscribe([&] { ++popped; });
    Walker(0).Awareness()->Alert(100.0f);
    StepSeconds(0.05);
    ASSERT_EQ(Walker(0).CurrentState(), Walker(0).LookAtPlayerState());
    EXPECT_TRUE(holder.Popping());
    EXPECT_EQ(Held(holder), 0) << "the list empties at once";
    // Taken up to 0.05 s after the stare began, which the 0.1 tolerance below allows for. The wait
    // that follows gives up after 5 s, so a walker that never leaves fails the test instead of
    // hanging it.
    const double spotted = engine::Time::time;
    StepSeconds(0.3);
    ASSERT_EQ(pops.size(), 2u);
    EXPECT_EQ(pops[0].second, -25);
    EXPECT_EQ(pops[1].second, -25);
    // The slack is for whole frames: a pop can only fall on a step.
    EXPECT_NEAR(pops[1].first - pops[0].first, 0.1, 0.02);
    EXPECT_EQ(popped, 1);
    EXPECT_EQ(Manager().TotalScore(), total - 50);
    EXPECT_EQ(Manager().Streak(), 0) << "lost on the first pop";
    while (Walker(0).CurrentState() == Walker(0).LookAtPlayerState() && engine::Time::time < spotted + 5.0) Step();
    EXPECT_NEAR(engine::Time::time - spotted, 2.0, 0.1) << "it stares 2 s";
    EXPECT_EQ(Walker(0).CurrentState(), Walker(0).MoveToExit());
}

TEST_F(BalloonAssaultTest, AJudgedTieOnAfterADartTookThePlayersLastBalloonGivesNothingAndIsOfferedAgain) {
    OpenAndPlay();
    StandBehind(0);
    game::BalloonHolder& holder = WalkerHolder(0);
    // The tie-on starts while the player still has balloons; they go while the meter is waiting,
    // so the tap must look again at what is left.
    holder.Action();
    StepSeconds(0.35);
    while (Held(PlayerHolder()) > 0) PlayerHolder().PopLastBalloon();
    // Popping the player's balloons also spends the resource, so both are at zero here.
    ASSERT_EQ(Balloons().Current(), 0);
    Walker(0).Awareness()->SetCurrentAwareness(0.0f);  // the pops were heard
    const float before = Walker(0).Awareness()->CurrentAwareness();
    TapMeter(PLACEMENT::OKAY);
    EXPECT_EQ(Manager().TotalScore(), 0);
    EXPECT_EQ(Held(holder), 0);
    EXPECT_EQ(Balloons().Current(), 0) << "nothing more is used";
    EXPECT_NEAR(Walker(0).Awareness()->CurrentAwareness() - before, 35.0f, 1e-3f) << "the alert stands";
    // The offer depends on reach here, not on balloons: it returns although none are left. A tap
    // on it then is the case the next test covers.
    EXPECT_TRUE(Offered(&holder));
}

TEST_F(BalloonAssaultTest, ATapWithNoBalloonOrOnAPoppingWalkerOnlyWithdrawsTheOffer) {
    OpenAndPlay();
    StandBehind(0);
    game::BalloonHolder& holder = WalkerHolder(0);
    // Spends the resource directly, so the tap finds a count of zero before any meter is opened.
    Balloons().Use(3);
    holder.Action();
    EXPECT_EQ(game::BalloonHolder::Active(), nullptr);
    EXPECT_FALSE(Offered(&holder));
    EXPECT_FALSE(Meter().Visible());
}

TEST_F(BalloonAssaultTest, AWalkerSwitchedOffWithThePlayerBesideItIsNoLongerOffered) {
    OpenAndPlay();
    StandBehind(0);
    game::BalloonHolder& holder = WalkerHolder(0);
    ASSERT_TRUE(Offered(&holder));
    // Only the walker is taken away and the player stays put, so the holder has to drop its range
    // without the player stepping out of it.
    Manager().Respawn(&Walker(0));
    StepSeconds(0.1);
    EXPECT_FALSE(holder.PlayerInRange());
    EXPECT_FALSE(Offered(&holder)) << "sent to an exit, it is out of reach";
}

TEST_F(BalloonAssaultTest, EveryTieOnStartedAtAWalkerCountsForTheBoss) {
    OpenAndPlay();
    // Counts tie-ons started, not balloons handed over, which is why the misses below still bring
    // it to 2.
    game::IntGameFlag* boss = IntFlag("BalloonAssaultBalloonBoss");
    for (int i = 0; i < 2; ++i) {
        StandBehind(i);
        // One miss on each walker: each adds 75 alert, and two on the same walker would pass the
        // 100 that sends one into its stare.
        TieOn(WalkerHolder(i), PLACEMENT::MISS);
    }
    EXPECT_EQ(boss->Value(), 2);
}

// --- Prankels and darts ---

class BalloonAssaultPrankelTest : public BalloonAssaultTest {
protected:
    game::PrankelSpawn& Spot(int index) { return *Manager().PrankelSpawns().at(index).Get(); }
    // Searches every Prankel of the manager, risen or not, so a test can drive one that was not
    // drawn. An unknown name throws with that name instead of handing back a null reference.
    game::BalloonPrankelController& Prankel(const std::string& name) {
        for (auto* p : Manager().Prankels())
            if (p->gameObject()->name() == name) return *dynamic_cast<game::BalloonPrankelController*>(p);
        throw std::runtime_error("no Prankel " + name);
    }
    /// Stands the player in the middle of a spawn and lets the physics see it.
    void StandIn(int spot) {
        Place(ThePlayer(), Where(Spot(spot)));
        StepSeconds(0.05);
    }
    // Called between Build and Begin, so that the run's timer starts with the new length.
    void SetTimerLength(float seconds) { testsupport::SetFields(*Manager().GameTimer(), {{"_timerLength", seconds}}); }
    /// Ticks a Prankel by hand (the run ticks only the ones it drew) for a while.
    void TickByHand(game::BalloonPrankelController& prankel, double seconds) {
        // One Prankel tick and one scene step for each frame, in that order, so its own time and
        // the scene's stay together.
        for (double t = 0; t < seconds; t += kFrame) {
            prankel.Tick();
            Step();
        }
    }
};

TEST_F(BalloonAssaultPrankelTest, PrankelsRiseOnlyInASpawnTwentySecondsApartAndAllThreeComeUpBeforeOneRepeats) {
    Build();
    // The test plays 30 s of waiting and up to 65 s of rises, all of which must fit into a single
    // run.
    SetTimerLength(150.0f);
    Begin();
    PlayThroughIntro();
    // Longer than the 20 s between rises, so one is already due and only the player's position
    // holds it back. That is why the first comes up the moment a spawn is entered.
    StepSeconds(30.0);
    EXPECT_TRUE(Manager().ActivePrankels().empty()) << "no rise with the player outside every spawn";
    std::vector<double> rises;
    std::vector<std::string> drawn;
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& p : Manager().AvailablePrankels()) out.push_back(p->gameObject()->name());
        return out;
    };
    StandIn(3);
    ASSERT_EQ(Manager().ActivePrankels().size(), 1u) << "one rises the moment the player steps in";
    rises.push_back(engine::Time::time);
    drawn.push_back(Manager().ActivePrankels()[0]->gameObject()->name());
    std::vector<std::string> pool = names();
    // Three more rises at 20 s take 60 s; the last 5 s are slack before the loop gives up.
    for (double t = 0; t < 65.0 && rises.size() < 4; t += kFrame) {
        const float before = Manager().PrankelTimer();
        Step();
        // The timer only falls when a rise resets it, so a drop from one frame to the next marks a
        // rise.
        if (Manager().PrankelTimer() < before) {
            rises.push_back(engine::Time::time);
            // The Prankel just drawn is the name that has gone from the pool since the last rise.
            std::vector<std::string> now = names();
            for (const std::string& name : pool)
                if (std::find(now.begin(), now.end(), name) == now.end()) drawn.push_back(name);
            // After the third draw the pool is empty and the next draw refills it first. Comparing
            // that draw against an empty list would find nobody missing, so the full set is put in
            // its place.
            pool = now.empty() ? std::vector<std::string>{"Dorrit", "Pellow", "Tobbin"} : now;
        }
    }
    ASSERT_EQ(rises.size(), 4u) << testing::PrintToString(rises);
    for (size_t i = 1; i < rises.size(); ++i) EXPECT_NEAR(rises[i] - rises[i - 1], 20.0, 0.1) << i;
    ASSERT_GE(drawn.size(), 3u);
    // The order of the draw is random, so only the set of the first three is compared.
    std::vector<std::string> firstThree(drawn.begin(), drawn.begin() + 3);
    std::sort(firstThree.begin(), firstThree.end());
    EXPECT_EQ(firstThree, (std::vector<std::string>{"Dorrit", "Pellow", "Tobbin"}));
    EXPECT_EQ(Manager().AvailablePrankels().size(), 2u) << "the fourth draw refilled the pool with all three";
}

TEST_F(BalloonAssaultPrankelTest, ARisenPrankelComesUpAUnitThrowsOneDartSinksAndIsPutAway) {
    OpenAndPlay();
    StandIn(3);
    // A rate of zero makes a rise due on the very next step, and 1000 straight after keeps a
    // second one from following.
    testsupport::SetFields(Manager(), {{"_prankelSpawnRate", 0.0f}});
    Step();
    testsupport::SetFields(Manager(), {{"_prankelSpawnRate", 1000.0f}});
    ASSERT_EQ(Manager().ActivePrankels().size(), 1u);
    game::BalloonPrankelController& prankel = *Manager().ActivePrankels()[0].Get();
    EXPECT_NEAR(Where(prankel).y, Where(Spot(3)).y - 1.0f, 0.05f) << "it starts a unit down";
    int thrown = 0;
    auto sub = prankel.ThrowerAi()->Thrown.Subscribe([&] { ++thrown; });
    int done = 0;
    auto d = prankel.PrankelIsDone.Subscribe([&](game::BalloonPrankelController*) { ++done; });
    StepSeconds(0.5);
    EXPECT_NEAR(Where(prankel).y, Where(Spot(3)).y, 0.1f) << "up in a moment";
    EXPECT_EQ(prankel.StateMachine()->CurrentState(), prankel.ThrowerAi());
    EXPECT_EQ(thrown, 0) << "it takes its aim first";
    // Ends as soon as the Prankel reports itself done. Each StandIn steps a little time of its own
    // that t does not count, so 8 s is the least it waits, not the most.
    for (double t = 0; t < 8.0 && done == 0; t += kFrame) {
        if (glm::distance(Where(ThePlayer()), Where(Spot(3))) > 0.5f) StandIn(3);
        Step();
    }
    EXPECT_EQ(thrown, 1) << "one dart a rise";
    // At least one, since the signal may come again in the frames before the Prankel is put away.
    EXPECT_GE(done, 1);
    EXPECT_NEAR(Where(prankel).y, Where(Spot(3)).y - 1.0f, 0.1f);
    StepSeconds(0.1);
    EXPECT_FALSE(prankel.gameObject()->activeSelf()) << "put away a frame after it said so";
    EXPECT_TRUE(Manager().ActivePrankels().empty());
}

TEST_F(BalloonAssaultPrankelTest, APrankelStillOnItsThrowCooldownSinksAgainWithoutThrowing) {
    OpenAndPlay();
    StandIn(3);
    game::BalloonPrankelController& prankel = Prankel("Dorrit");
    prankel.SetSpawn(Spot(3).transform());
    // Releasing the throw by hand starts its cooldown. The subscription comes afterwards, so this
    // release is not counted as a throw.
    prankel.ThrowerAi()->ThrowAbility()->Release();
    ASSERT_TRUE(prankel.ThrowerAi()->OnCooldown());
    int thrown = 0;
    auto sub = prankel.ThrowerAi()->Thrown.Subscribe([&] { ++thrown; });
    // Long enough to rise fully, enter the throwing state and leave it again because of the
    // cooldown.
    TickByHand(prankel, 0.45);
    EXPECT_EQ(prankel.StateMachine()->CurrentState(), prankel.SpawnOutState()) << "up, then straight back down";
    TickByHand(prankel, 1.5);
    EXPECT_EQ(thrown, 0);
}

TEST_F(BalloonAssaultPrankelTest, APrankelDrawnAgainWhileUpStartsOverAndIsListedOnce) {
    Build();
    // With a single Prankel in the list, each draw has to pick the same one.
    Manager().SetPrankels({&Prankel("Tobbin")});
    testsupport::SetFields(Manager(), {{"_prankelSpawnRate", 1000.0f}});
    Begin();
    PlayThroughIntro();
    StandIn(0);
    // Shorter than the time a Prankel needs to come up and sink again, so the next draw finds it
    // still up.
    testsupport::SetFields(Manager(), {{"_prankelSpawnRate", 0.3f}});
    // The highest count over all frames, since a double entry could be gone again by the last one.
    // Being exactly 1, it also proves that a rise took place.
    size_t most = 0;
    for (int i = 0; i < 60; ++i) {
        Step();
        most = std::max(most, Manager().ActivePrankels().size());
    }
    EXPECT_EQ(most, 1u);
}

TEST_F(BalloonAssaultPrankelTest, ADartOnTheHolderOfAStunnedPersonDoesNothingAndOnABalloonPopsItsHoldersLast) {
    OpenAndPlay();
    game::BalloonPrankelController& prankel = Prankel("Pellow");
    // The capsule is the person's body and a sphere is a balloon; the hit handler is called
    // directly with one or the other, so no dart has to fly.
    engine::Collider* body = ThePlayer().gameObject()->GetComponent<engine::CapsuleCollider>();
    prankel.BalloonHit(nullptr, engine::Collision(body, {}, {}));
    EXPECT_EQ(Held(PlayerHolder()), 2);
    EXPECT_EQ(Balloons().Current(), 2) << "the player's pop uses a balloon";
    EXPECT_TRUE(ThePlayer().GetMovement()->Stunned());
    prankel.BalloonHit(nullptr, engine::Collision(body, {}, {}));
    EXPECT_EQ(Held(PlayerHolder()), 2) << "a stunned player loses nothing more";
    // Just past the one-second stun; the next hit would do nothing if it came sooner.
    StepSeconds(1.05);
    EXPECT_FALSE(ThePlayer().GetMovement()->Stunned()) << "the stun lasts a second";

    // Both are taken before the hit, because the pop shortens the list and the last one could no
    // longer be reached through it.
    game::Balloon* first = PlayerHolder().Balloons()[0].Get();
    game::Balloon* last = PlayerHolder().Balloons()[1].Get();
    prankel.BalloonHit(nullptr, engine::Collision(first->gameObject()->GetComponent<engine::SphereCollider>(), {}, {}));
    EXPECT_TRUE(last->IsPopped()) << "the last of the bunch goes, not the one struck";
    EXPECT_FALSE(first->IsPopped());
    EXPECT_EQ(Held(PlayerHolder()), 1);
    EXPECT_TRUE(ThePlayer().GetMovement()->Stunned());
}

TEST_F(BalloonAssaultPrankelTest, ADartOnAWalkerPopsOneOfItsBalloonsAndStunsItWithoutAScore) {
    OpenAndPlay();
    StandBehind(0);
    TieOn(WalkerHolder(0), PLACEMENT::OKAY);
    // Compared after the hit: a dart costs no points, whereas a walker popping its own balloons on
    // spotting the player loses 25 for each.
    const int total = Manager().TotalScore();
    game::BalloonPrankelController& prankel = Prankel("Pellow");
    prankel.BalloonHit(nullptr, engine::Collision(Walker(0).gameObject()->GetComponent<engine::CapsuleCollider>(), {}, {}));
    EXPECT_EQ(Held(WalkerHolder(0)), 0);
    EXPECT_TRUE(Walker(0).Character()->GetMovement()->Stunned());
    EXPECT_EQ(Manager().TotalScore(), total);
    EXPECT_EQ(Balloons().Current(), 2) << "the walker's balloon is not the player's";
}

TEST_F(BalloonAssaultPrankelTest, ADartOnTheCartsBalloonPopsItAndTheNextStartsGrowingAtOnce) {
    OpenAndPlay();
    auto* cart = engine::FindObjectOfType<game::BalloonCart>();
    game::Balloon* shown = cart->DisplayedBalloon();
    ASSERT_NE(shown, nullptr);
    Prankel("Dorrit").BalloonHit(nullptr, engine::Collision(shown->gameObject()->GetComponent<engine::SphereCollider>(), {}, {}));
    EXPECT_TRUE(shown->IsPopped());
    // Asked for without a step in between, so the replacement must already exist when the hit
    // returns.
    game::Balloon* next = cart->DisplayedBalloon();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, shown);
    EXPECT_LT(next->transform()->localScale().x, 0.1f) << "it grows from a seed";
    EXPECT_FALSE(ThePlayer().GetMovement()->Stunned()) << "the cart's balloon is no one's";
}

// --- the cart ---

TEST_F(BalloonAssaultTest, StandingStillAtTheCartHandsOverABalloonEachFillStepUntilTheBunchIsFull) {
    OpenAndPlay();
    auto* cart = engine::FindObjectOfType<game::BalloonCart>();
    // Takes the player from 3 to 2, leaving room for three more in a bunch of five.
    PlayerHolder().PopLastBalloon();
    ASSERT_EQ(Balloons().Current(), 2);
    Place(ThePlayer(), cart->Cache()->transform()->position());
    StepSeconds(0.05);
    ASSERT_TRUE(Offered(cart->Cache()));
    cart->Cache()->Action();
    // Remembered so that the test can show the player receives this very balloon and not a new
    // copy of it.
    game::Balloon* growing = cart->DisplayedBalloon();
    // One fill step fits into 0.65 s, bringing 2 to 3, and two more into the 1.3 s below, bringing
    // 3 to 5. The further second would be enough for a sixth.
    StepSeconds(0.65);
    EXPECT_EQ(Balloons().Current(), 3);
    EXPECT_EQ(Held(PlayerHolder()), 3);
    EXPECT_EQ(PlayerHolder().GetLastBalloon(), growing) << "the cart's balloon went to the player";
    EXPECT_NE(cart->DisplayedBalloon(), growing);
    StepSeconds(1.3);
    EXPECT_EQ(Balloons().Current(), 5);
    EXPECT_EQ(Held(PlayerHolder()), 5);
    StepSeconds(1.0);
    EXPECT_EQ(Held(PlayerHolder()), 5) << "full: the refill stops";
    EXPECT_FALSE(Offered(cart->Cache()));
}

TEST_F(BalloonAssaultTest, ACartBalloonForAFullBunchIsNotLeftFloating) {
    OpenAndPlay();
    auto* cart = engine::FindObjectOfType<game::BalloonCart>();
    PlayerHolder().SpawnBalloons(2);
    ASSERT_TRUE(PlayerHolder().Full());
    game::Balloon* shown = cart->DisplayedBalloon();
    // A Ref reads as empty once its object is destroyed, which a raw pointer could not tell. The
    // step after AddBalloon lets the destruction take effect.
    engine::Ref<game::Balloon> ref(shown);
    cart->AddBalloon();
    Step();
    EXPECT_FALSE(ref) << "destroyed, not left at the spout";
    EXPECT_EQ(Held(PlayerHolder()), 5);
    EXPECT_NE(cart->DisplayedBalloon(), nullptr) << "the next one grows";
}

// --- end of the run ---

struct PinningCase {
    // Added in one go at the start of play. 1200 is the lowest total that earns the award, so 1199
    // tests the edge.
    int total;
    // Sends a walker to an exit during the run, which denies the award however high the total is.
    bool exitReached;
    bool earned;
};

class BalloonAssaultPinningTest : public BalloonAssaultTest, public ::testing::WithParamInterface<PinningCase> {};

TEST_P(BalloonAssaultPinningTest, TwelveHundredWithNoWalkerLeavingEarnsPinningPro) {
    const PinningCase& c = GetParam();
    Build();
    // A run of 3 s is over within the 3.5 s stepped below, and the award is settled at its end.
    testsupport::SetFields(*Manager().GameTimer(), {{"_timerLength", 3.0f}});
    testsupport::SetFields(Manager(), {{"_prankelSpawnRate", 1000.0f}});
    Begin();
    PlayThroughIntro();
    Manager().AddScore(c.total);
    if (c.exitReached) Manager().Respawn(&Walker(1));
    StepSeconds(3.5);
    ASSERT_FALSE(Manager().InGameplay());
    EXPECT_EQ(BoolFlag("BalloonAssaultPinningPro")->Value(), c.earned);
    EXPECT_FALSE(BoolFlag("BalloonAssaultDartDodger")->Value());
}

INSTANTIATE_TEST_SUITE_P(Totals, BalloonAssaultPinningTest,
                         ::testing::Values(PinningCase{1200, false, true}, PinningCase{1199, false, false},
                                           PinningCase{1200, true, false}));

TEST_F(BalloonAssaultTest, TheEndOfTheRunCallsOffATieOnStillWaitingForItsTap) {
    Build();
    testsupport::SetFields(*Manager().GameTimer(), {{"_timerLength", 3.0f}});
    testsupport::SetFields(Manager(), {{"_prankelSpawnRate", 1000.0f}});
    Begin();
    PlayThroughIntro();
    // Leaves about a second of the run, so the tie-on can start but its meter is still waiting
    // when time runs out.
    StepSeconds(2.0);
    StandBehind(0);
    WalkerHolder(0).Action();
    ASSERT_EQ(game::BalloonHolder::Active(), &WalkerHolder(0));
    StepSeconds(1.5);
    ASSERT_FALSE(Manager().InGameplay());
    EXPECT_EQ(game::BalloonHolder::Active(), nullptr);
    EXPECT_FALSE(Walker(0).Paused());
    const int total = Manager().TotalScore();
    // The late tap goes to a meter that has been called off, so neither score nor balloons may
    // change.
    TapMeter(PLACEMENT::GREAT);
    StepSeconds(1.0);
    EXPECT_EQ(Manager().TotalScore(), total) << "no late tie-on scores";
    EXPECT_EQ(Held(WalkerHolder(0)), 0);
    EXPECT_FALSE(Visible("TimingMeter"));
}

TEST_F(BalloonAssaultPrankelTest, AReplayStartsAfreshWithTheStartingBalloonsNewPathsAndNoPrankelUp) {
    Build();
    SetTimerLength(3.0f);
    Begin();
    PlayThroughIntro();
    StandIn(3);
    // Leaves one of everything behind for the replay to clear: a Prankel up, a walker at an exit
    // and a balloon short.
    testsupport::SetFields(Manager(), {{"_prankelSpawnRate", 0.0f}});
    Step();
    testsupport::SetFields(Manager(), {{"_prankelSpawnRate", 20.0f}});
    Manager().Respawn(&Walker(0));
    PlayerHolder().PopLastBalloon();
    StepSeconds(3.0);
    ASSERT_FALSE(Manager().InGameplay());
    ASSERT_TRUE(Manager().Detected());
    // Lets the end of the run play out until its Replay button can be pressed.
    StepSeconds(6.0);
    ASSERT_TRUE(driver.PressText("Replay"));
    Step();
    EXPECT_EQ(game::BalloonHolder::Active(), nullptr);
    EXPECT_FALSE(Manager().Detected()) << "an exit of the last run does not spoil this one";
    EXPECT_FLOAT_EQ(Manager().PrankelTimer(), 0.0f);
    EXPECT_TRUE(Manager().ActivePrankels().empty());
    EXPECT_EQ(Held(PlayerHolder()), 3);
    EXPECT_EQ(Balloons().Current(), 3);
    EXPECT_NE(Walker(0).Pathing(), Walker(1).Pathing());
    EXPECT_EQ(Manager().AvailablePaths().size(), 1u);
    // Plays through the intro again, so the last check covers the new gameplay and not only the
    // reset.
    StepSeconds(5.0);
    ASSERT_TRUE(Manager().InGameplay());
    for (auto* p : Manager().Prankels()) EXPECT_FALSE(p->gameObject()->activeSelf()) << p->gameObject()->name();
}

TEST_F(BalloonAssaultTest, ASecondVisitRunsAsTheFirst) {
    engine::LogCapture log;
    OpenAndPlay();
    StandBehind(0);
    // Left waiting on purpose: the active holder is static and would outlive the scene if nothing
    // reset it.
    WalkerHolder(0).Action();
    ASSERT_NE(game::BalloonHolder::Active(), nullptr);
    Engine().scenes().LoadSceneNow("BalloonAssault");
    Step(2);
    EXPECT_EQ(game::BalloonHolder::Active(), nullptr) << "the tie-on went with the scene";
    // The reloaded scene has a new manager with its shipped rate, so the change must be made
    // again.
    testsupport::SetFields(Manager(), {{"_prankelSpawnRate", 1000.0f}});
    StepSeconds(0.5);
    EXPECT_TRUE(Visible("TutorialView"));
    PlayThroughIntro();
    StandBehind(0);
    TieOn(WalkerHolder(0), PLACEMENT::OKAY);
    EXPECT_EQ(Manager().TotalScore(), 25);
    EXPECT_EQ(Held(WalkerHolder(0)), 1);
}

// --- the content check ---

TEST_F(BalloonAssaultTest, TheShippedSceneIsComplete) {
    // Checks the scene as content first; the second half asks the manager of a built scene, with
    // the scene's own description.
    EXPECT_EQ(game::MinigameContentCheck::Run<game::BalloonAssaultMinigameManager>(Engine().content(), "balloon assault"),
              std::vector<std::string>{});
    Build();
    auto* scene = Asset<game::SceneInfo>("scenes/BalloonAssault");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Manager().ContentProblems(scene), std::vector<std::string>{});
}

TEST_F(BalloonAssaultTest, AnIncompleteSceneIsRefusedNamingWhatItLacks) {
    engine::LogCapture log;
    Build();
    // Everything is broken in one go between Build and Begin, because the check must list all the
    // problems and not stop at the first. The two paths left are one too few for two walkers.
    testsupport::SetFields(Manager(), {{"IntroTimeline", nullptr}, {"Dorrit", nullptr}, {"Tobbin", nullptr}, {"Pellow", nullptr},
                                       {"_paths", {"Paths/North:PathingController", "Paths/East:PathingController"}},
                                       {"Exits", nlohmann::json::array()}, {"_prankelSpawns", nlohmann::json::array({nullptr})}});
    testsupport::SetFields(PlayerHolder(), {{"Targets", {"Player/Balloon Holder/Slot 1:Transform", "Player/Balloon Holder/Slot 2:Transform"}},
                                            {"_balloonPrefab", "Dart"}});
    // Okay and great zones of zero percent count as having no meter, even though a speed is set.
    testsupport::SetFields(WalkerHolder(1), {{"Anchor", nullptr}, {"_meterHit", {{"Speed", 1.0}, {"OkayPercent", 0}, {"GreatPercent", 0}}}});
    Begin();
    for (const char* lack : {"no intro timeline", "no Prankel (Dorrit, Tobbin or Pellow) is set",
                             "2 paths for 2 patrollers: it needs at least one more path than patrollers", "no exits",
                             "a Prankel spawn entry is empty", "the player's holder has 2 slots for up to 5 balloons",
                             "the template 'Dart' makes no balloon", "Walker Jogger' has no Anchor",
                             "Walker Jogger' has no tie-on meter", "is refused"}) {
        EXPECT_TRUE(log.Contains(lack)) << lack;
    }
    EXPECT_EQ(Manager().RunMachine(), nullptr) << "no run starts";
}

TEST_F(BalloonAssaultTest, ASceneDescriptionWithoutThreeTiersIsNamed) {
    Build();
    auto* scene = Asset<game::SceneInfo>("scenes/BalloonAssault");
    testsupport::SetFields(*scene, {{"RewardTargets", nullptr}});
    std::vector<std::string> problems = Manager().ContentProblems(scene);
    // Exactly one problem, so removing the targets does not set off unrelated complaints.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("fewer than three reward targets"), std::string::npos) << problems[0];
}

}  // namespace
}  // namespace minigametest
