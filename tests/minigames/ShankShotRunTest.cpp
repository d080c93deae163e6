/*
 * Plays the shank shot scene and follows balls from being placed or thrown to being sunk. Who last
 * hit a ball decides the outcome: a golfer's own sink costs points and makes it cheer, the
 * player's scores and makes the golfer freak out, and either way the golfer then moves to a new
 * green. Engine refs are kept beside raw pointers where a test must see whether an object still
 * exists.
 */
#include "ShankShotFixture.h"

#include "engine/Log.h"
#include "minigames/shank_shot/ShankShotContentCheck.h"
#include "world/npc/states/MoveToState.h"

#include <set>

namespace minigametest {
namespace {

using game::GolfBall;
using game::ShankShotGolferController;

TEST_F(ShankShotTest, TheShippedSceneIsCompleteAndSendsEachGolferFiveFromARandomGreen) {
    // The intro starts the walk to the approach spot; the gameplay ticks the rest.
    engine::LogCapture log;
    EXPECT_EQ(game::ShankShotContentCheck::Run(Engine().content()), std::vector<std::string>{});
    OpenAndPlay();
    EXPECT_GE(Manager().Greens().size(), 3u);
    ASSERT_EQ(Manager().Golfers().size(), 2u);
    EXPECT_TRUE(Manager().Cart()->activeSelf());
    for (int i = 0; i < 2; ++i) {
        ShankShotGolferController& golfer = Golfer(i);
        ASSERT_NE(golfer.Green(), nullptr);
        // The target lies on a circle of 5 round the green, in a random direction, so the distance
        // is checked and not the point.
        EXPECT_NEAR(Flat(golfer.TargetPosition()->position(), golfer.Green()->transform()->position()), 5.0f, 1e-4f);
        EXPECT_EQ(golfer.TargetPosition()->gameObject()->name(), golfer.gameObject()->name() + " Target Position");
        EXPECT_EQ(golfer.GolferKit()->TargetHole(), golfer.Green()->Hole());
    }
    // The first greens stay in the pool, unlike those drawn after a sink, which are taken out.
    EXPECT_EQ(Manager().AvailableGreens().size(), Manager().Greens().size()) << "starting greens are not taken";
    GolfBall* ball = WaitForBall(Golfer(0));
    ASSERT_NE(ball, nullptr) << "it walks to its spot and places a ball";
    EXPECT_EQ(ball->Owner(), Golfer(0).GolferKit());
    ASSERT_TRUE(StepUntil([&] { return Golfer(0).CurrentState() == Golfer(0).SwingActionState(); }, 60 * 8)) << "and swings";
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, spdlog::level::err) << line.text;
}

TEST_F(ShankShotTest, AnApproachDirectionIsAlwaysUnitLengthEvenFromTheDiscsCentre) {
    struct Case {
        glm::vec2 draw;
    };
    // (0.3, 0.4) has length 0.5 and becomes (0.6, 0.8). The zero draw has no direction to compare
    // with, so just its unit length is checked.
    for (const Case& c : {Case{{0.3f, 0.4f}}, Case{{-1.0f, 0.0f}}, Case{{0.0f, 0.0f}}}) {
        const glm::vec2 d = ShankShotGolferController::UnitDirection(c.draw);
        EXPECT_NEAR(glm::length(d), 1.0f, 1e-5f) << c.draw.x << ", " << c.draw.y;
        if (glm::length(c.draw) > 0.0f) EXPECT_NEAR(glm::length(d - glm::normalize(c.draw)), 0.0f, 1e-5f);
    }
}

TEST_F(ShankShotTest, AGolfersOwnSinkCostsAMinorAndItCheersThenMovesOnToAGreenFromThePool) {
    OpenAndPlay();
    ShankShotGolferController& golfer = Golfer(0);
    GolfBall* ball = WaitForBall(golfer);
    ASSERT_NE(ball, nullptr);
    // The ref turns false once the ball is destroyed, which the raw pointer can't tell.
    engine::Ref<GolfBall> kept(ball);
    // Gives the penalty something to take from: 500 - 150 = 350.
    Manager().AddScore(500);
    RollIntoHole(*ball, *golfer.GolferKit()->TargetHole(), golfer.GolferKit()->Aim(), 1.0f);
    StepSeconds(0.3);
    EXPECT_EQ(Manager().TotalScore(), 350);
    EXPECT_EQ(Manager().GolferBallsInHole(), 1);
    EXPECT_EQ(golfer.CurrentState(), golfer.CheerState());
    EXPECT_FALSE(kept) << "its own ball goes at once";
    const size_t pool = Manager().AvailableGreens().size();
    // 0.3 + 3.2 = 3.5 s since the roll began, enough for the ball to sink and three seconds of
    // cheering to pass.
    StepSeconds(3.2);
    EXPECT_EQ(golfer.CurrentState(), golfer.MoveState()) << "after its three seconds of cheering";
    EXPECT_EQ(Manager().AvailableGreens().size(), pool - 1) << "a green is taken from the pool";
    EXPECT_NEAR(Flat(golfer.MoveState()->Target()->position(), golfer.Green()->transform()->position()), 5.0f, 1e-4f);
    EXPECT_EQ(golfer.GolferKit()->TargetHole(), golfer.Green()->Hole());
}

TEST_F(ShankShotTest, ThePlayersSinkScoresAMinorCountsAndTakesTheBallAfterASecondAndAHalf) {
    OpenAndPlay();
    ShankShotGolferController& golfer = Golfer(0);
    GolfBall* ball = WaitForBall(golfer);
    ASSERT_NE(ball, nullptr);
    engine::Ref<GolfBall> kept(ball);
    game::GolfHole& hole = *golfer.GolferKit()->TargetHole();
    // Without drag the ball reaches the hole at the speed it was given, so 2.01 and 2.0 test the
    // limit exactly: 2.0 still drops in.
    ball->Rigidbody()->SetDrag(0.0f);
    RollIntoHole(*ball, hole, PlayerAim(), 2.01f);
    // At 2.01 the ball covers about one unit in this time, well past a hole half a unit away.
    StepSeconds(0.5);
    EXPECT_FALSE(ball->BallInHole()) << "too fast, it rolls on";
    EXPECT_EQ(Manager().TotalScore(), 0);

    RollIntoHole(*ball, hole, PlayerAim(), 2.0f);
    StepSeconds(0.3);
    EXPECT_TRUE(ball->BallInHole());
    EXPECT_EQ(Manager().TotalScore(), 100);
    EXPECT_EQ(Manager().BallsInHole(), 1);
    EXPECT_EQ(IntFlag("ShankShotGolfBaller")->Value(), 1);
    EXPECT_EQ(golfer.CurrentState(), golfer.FreakOutState());
    // 1.2 s after the roll began the ball is still there; 0.5 s later, at 1.7 s, it is gone.
    StepSeconds(0.9);
    EXPECT_TRUE(kept) << "it stays a moment in the hole";
    StepSeconds(0.5);
    EXPECT_FALSE(kept);
    StepSeconds(2.0);
    EXPECT_EQ(golfer.CurrentState(), golfer.MoveState()) << "freak out over, ball gone: on to a new green";
}

TEST_F(ShankShotTest, ABallThePlayerHitAndLeftLyingKeepsItsGolferFreakingOut) {
    OpenAndPlay();
    ShankShotGolferController& golfer = Golfer(1);
    GolfBall* ball = WaitForBall(golfer);
    ASSERT_NE(ball, nullptr);
    // Naming the player as the hitter is enough to upset the golfer; the ball itself doesn't move.
    // As long as it lies there the golfer has no reason to go on, even after 10 s.
    ball->SetGolfer(PlayerAim());
    StepSeconds(0.1);
    EXPECT_EQ(golfer.CurrentState(), golfer.FreakOutState());
    StepSeconds(10.0);
    EXPECT_EQ(golfer.CurrentState(), golfer.FreakOutState());
    EXPECT_EQ(golfer.GolferKit()->CurrentBall(), ball);
}

TEST_F(ShankShotTest, ThePrankelThrowsAgainOnlyOnceItsBallHasSunk) {
    OpenAndPlay();
    game::ShankPrankel& prankel = Prankel();
    int throws = 0;
    engine::Subscription counted = prankel.ThrowerAi()->Thrown.Subscribe([&] { ++throws; });
    // Within its reach, standing still.
    Manager().Player()->GetMovement()->Teleport(prankel.transform()->position() + glm::vec3(0, 0, 4), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(StepUntil([&] { return prankel.Golfball() != nullptr; }, 60 * 15)) << "it throws a ball in";
    // The count so far is kept instead of assuming 1, since the Prankel may have thrown before
    // this ball became its golf ball.
    const int thrownSoFar = throws;
    GolfBall* thrown = prankel.Golfball();
    EXPECT_EQ(thrown->Owner(), nullptr);
    StepSeconds(10.0);
    EXPECT_EQ(throws, thrownSoFar) << "not while its ball lies on the course";

    Manager().AddScore(0);
    RollIntoHole(*thrown, *Manager().Greens().front()->Hole(), PlayerAim(), 1.0f);
    StepSeconds(0.3);
    EXPECT_EQ(Manager().TotalScore(), 100) << "a ball of nobody's scores";
    EXPECT_EQ(prankel.Golfball(), nullptr);
    // The object is fetched while the golf ball component still exists. After the wait, thrown may
    // no longer be used, so the checks go through the object's ref.
    engine::GameObject* left = thrown->gameObject();
    engine::Ref<engine::GameObject> leftRef(left);
    StepSeconds(1.1);
    ASSERT_TRUE(leftRef) << "the ball's object stays";
    EXPECT_EQ(leftRef->GetComponent<GolfBall>(), nullptr) << "only its golf ball part goes";
    ASSERT_TRUE(StepUntil([&] { return throws > thrownSoFar; }, 60 * 15)) << "then it throws again";
}

TEST_F(ShankShotTest, ARunWithoutAGolfersOwnSinkSetsBallBlockerEvenWithNoneSunkByThePlayer) {
    BuildScene("ShankShot");
    // Shortens the run to 3 s before the timer starts, so 4.7 s of countdown and 4 s more reach
    // its end.
    testsupport::SetFields(*Manager().GameTimer(), {{"_timerLength", 3.0}});
    Begin();
    StepSeconds(0.5);
    ASSERT_TRUE(driver.PressText("Play!"));
    StepSeconds(4.7 + 4.0);
    ASSERT_FALSE(Manager().InGameplay());
    EXPECT_EQ(Manager().BallsInHole(), 0);
    // The flag asks that no golfer sank its own ball, so it is earned with the player's count at
    // 0, while ShankShotPuttPro stays unset.
    EXPECT_TRUE(BoolFlag("ShankShotBallBlocker")->Value());
    EXPECT_FALSE(BoolFlag("ShankShotPuttPro")->Value());
    StepSeconds(5.0);
    EXPECT_FALSE(Manager().Cart()->activeSelf()) << "no cart in the results";
}

}  // namespace
}  // namespace minigametest
