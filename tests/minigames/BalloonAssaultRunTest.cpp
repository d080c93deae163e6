#include "BalloonAssaultFixture.h"

#include "engine/Log.h"
#include "engine/Time.h"

#include <algorithm>

namespace minigametest {
namespace {

using game::PLACEMENT;

TEST_F(BalloonAssaultTest, TheShippedSceneOpensItsTutorialAndPlaysIntoTheGameplayWithoutAnError) {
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
        auto* state = Walker(i).CurrentState();
        EXPECT_TRUE(state == Walker(i).MoveState() || state == Walker(i).LookState()) << i << " " << (state ? state->ToString() : "none");
    }
    StepSeconds(3.0);
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, spdlog::level::err) << line.text;
}

// --- tie-ons ---

struct TieOnCase {
    const char* name;
    PLACEMENT zone;
    int minor;
    int score;
    float alert;
    bool handedOver;
};

void PrintTo(const TieOnCase& c, std::ostream* os) { *os << c.name; }

class BalloonAssaultTieOnTest : public BalloonAssaultTest, public ::testing::WithParamInterface<TieOnCase> {};

TEST_P(BalloonAssaultTieOnTest, ATieOnScoresAlertsAndHandsOverByItsResult) {
    const TieOnCase& c = GetParam();
    Build();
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
    const float before = Walker(0).Awareness()->CurrentAwareness();
    TapMeter(c.zone);
    EXPECT_NEAR(Walker(0).Awareness()->CurrentAwareness() - before, c.alert, 1e-3f);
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
    Balloons().Add(2);
    PlayerHolder().SpawnBalloons(2);
    game::BalloonHolder& holder = WalkerHolder(0);
    std::vector<int> scores;
    auto shown = game::MinigameManager::OnShowScore.Subscribe(
        [&](game::ScoreType, int points, engine::Transform*, game::StreakType, float) { scores.push_back(points); });
    for (int i = 0; i < 3; ++i) {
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
    EXPECT_FLOAT_EQ(glm::distance(Where(*Walker(0).Character()), exit->position()), nearest);

    game::PathingController* oldPath = Walker(0).Pathing();
    Place(*Walker(0).Character(), exit->position());
    StepSeconds(0.1);
    EXPECT_TRUE(Manager().Detected());
    EXPECT_NE(Walker(0).Pathing(), oldPath) << "back in on another path";
    EXPECT_NE(Walker(0).Pathing(), Walker(1).Pathing());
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
    auto* before = Walker(0).CurrentState();
    holder.Action();
    StepSeconds(0.1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(Walker(i).Paused()) << i;
        EXPECT_EQ(Walker(i).CurrentState(), Walker(i).PausedState()) << i;
    }
    EXPECT_TRUE(ThePlayer().GetMovement()->IsPaused());
    EXPECT_EQ(Manager().Cameras().CurrentCamera(), Manager().CloseUpCam());
    const glm::vec3 held = Where(*Walker(1).Character());
    StepSeconds(0.3);
    EXPECT_LT(glm::distance(Where(*Walker(1).Character()), held), 0.01f) << "walkers stand still while the meter runs";
    TapMeter(PLACEMENT::OKAY);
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
    std::vector<qvtools::statemachine::IState*> before = {Walker(0).CurrentState(), Walker(1).CurrentState()};
    int actives = 0, finishes = 0;
    auto a = game::TimingMeterController::MeterActive.Subscribe([&] { ++actives; });
    auto f = game::TimingMeterController::MeterFinish.Subscribe([&] { ++finishes; });
    holder.Action();
    StepSeconds(0.35);
    TapMeter(PLACEMENT::OKAY);
    StepSeconds(0.2);
    holder.Action();
    StepSeconds(0.35);
    TapMeter(PLACEMENT::OKAY);
    StepSeconds(0.6);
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
        TieOn(holder, PLACEMENT::GREAT);
    }
    ASSERT_EQ(Held(holder), 2);
    const int total = Manager().TotalScore();
    std::vector<std::pair<double, int>> pops;
    auto shown = game::MinigameManager::OnShowScore.Subscribe(
        [&](game::ScoreType, int points, engine::Transform*, game::StreakType, float) { pops.emplace_back(engine::Time::time, points); });
    int popped = 0;
    auto done = holder.Popped.Subscribe([&] { ++popped; });
    Walker(0).Awareness()->Alert(100.0f);
    StepSeconds(0.05);
    ASSERT_EQ(Walker(0).CurrentState(), Walker(0).LookAtPlayerState());
    EXPECT_TRUE(holder.Popping());
    EXPECT_EQ(Held(holder), 0) << "the list empties at once";
    const double spotted = engine::Time::time;
    StepSeconds(0.3);
    ASSERT_EQ(pops.size(), 2u);
    EXPECT_EQ(pops[0].second, -25);
    EXPECT_EQ(pops[1].second, -25);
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
    holder.Action();
    StepSeconds(0.35);
    while (Held(PlayerHolder()) > 0) PlayerHolder().PopLastBalloon();
    ASSERT_EQ(Balloons().Current(), 0);
    Walker(0).Awareness()->SetCurrentAwareness(0.0f);  // the pops were heard
    const float before = Walker(0).Awareness()->CurrentAwareness();
    TapMeter(PLACEMENT::OKAY);
    EXPECT_EQ(Manager().TotalScore(), 0);
    EXPECT_EQ(Held(holder), 0);
    EXPECT_EQ(Balloons().Current(), 0) << "nothing more is used";
    EXPECT_NEAR(Walker(0).Awareness()->CurrentAwareness() - before, 35.0f, 1e-3f) << "the alert stands";
    EXPECT_TRUE(Offered(&holder));
}

TEST_F(BalloonAssaultTest, ATapWithNoBalloonOrOnAPoppingWalkerOnlyWithdrawsTheOffer) {
    OpenAndPlay();
    StandBehind(0);
    game::BalloonHolder& holder = WalkerHolder(0);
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
    Manager().Respawn(&Walker(0));
    StepSeconds(0.1);
    EXPECT_FALSE(holder.PlayerInRange());
    EXPECT_FALSE(Offered(&holder)) << "sent to an exit, it is out of reach";
}

TEST_F(BalloonAssaultTest, EveryTieOnStartedAtAWalkerCountsForTheBoss) {
    OpenAndPlay();
    game::IntGameFlag* boss = IntFlag("BalloonAssaultBalloonBoss");
    for (int i = 0; i < 2; ++i) {
        StandBehind(i);
        TieOn(WalkerHolder(i), PLACEMENT::MISS);
    }
    EXPECT_EQ(boss->Value(), 2);
}

}  // namespace
}  // namespace minigametest
