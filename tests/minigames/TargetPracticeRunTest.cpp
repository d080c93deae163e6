/*
 * Plays the target practice scene from its content and checks what balls, keeper, spectators and
 * flags do as time is stepped. Most tests hold lane one off, so a ball leaves the rack only when
 * the test aims it with Targeting or opens another lane through its threshold. A ball is followed
 * by three signs: whether AvailableBalls lists it, whether its target marker is active and whether
 * its body is kinematic. Many waits come in pairs, one ending just before the moment under test
 * and one just after it.
 */
#include "TargetPracticeFixture.h"

#include "engine/Log.h"
#include "engine/animation/Animator.h"
#include "minigames/target_practice/TargetPracticeContentCheck.h"

#include <cmath>
#include <map>
#include <set>

namespace minigametest {
namespace {

TEST_F(TargetPracticeTest, TheShippedSceneIsCompleteAndPlaysIntoTheGameplayWithoutAnError) {
    // The capture starts before the scene opens, so messages from loading and from the intro count
    // too. The last check lets warnings pass and fails on errors.
    engine::LogCapture log;
    EXPECT_EQ(game::TargetPracticeContentCheck::Run(Engine().content()), std::vector<std::string>{});
    OpenAndPlay();
    EXPECT_TRUE(Visible("MinigameGameplay"));
    EXPECT_GE(Manager().SoccerBalls().size(), 6u);
    StepSeconds(3.0);
    // A ball that has been aimed leaves the available list, so a shorter list means at least one
    // is out.
    EXPECT_LT(Manager().AvailableBalls().size(), Manager().SoccerBalls().size()) << "lane one shoots from the start";
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, spdlog::level::err) << line.text;
}

TEST_F(TargetPracticeTest, LaneOneAimsNearTheKeeperWithinTheGoalsWidth) {
    OpenAndPlay();
    // Thresholds this high keep lanes two and three shut, so each ball seen leaving the rack was
    // aimed by lane one.
    testsupport::SetFields(Manager(), {{"_enableTwo", 100000}, {"_enableThree", 100000}});
    struct Case {
        float keeperX;
        float lowest, highest;
    };
    // Lane one aims between two left and one right of the keeper in whole steps, cut to the goal's
    // ±4. At 3.5 that gives 3.5 - 2 = 1.5 up to 4.5, cut to 4; at -4 it gives -6, cut to -4, up to
    // -3.
    for (const Case& c : {Case{0.0f, -2.0f, 1.0f}, Case{3.5f, 1.5f, 4.0f}, Case{-4.0f, -4.0f, -3.0f}}) {
        SCOPED_TRACE(c.keeperX);
        std::set<float> seen;
        std::map<const game::SoccerBall*, bool> wasAvailable;
        PlaceKeeper(c.keeperX);
        for (int frame = 0; frame < 60 * 20; ++frame) {
            // Availability is noted before the step, so a ball that is listed here and gone
            // afterwards was aimed in this very step and its target has just been placed.
            for (const auto& ref : Manager().SoccerBalls()) wasAvailable[ref.Get()] = Available(*ref.Get());
            Step();
            for (const auto& ref : Manager().SoccerBalls()) {
                game::SoccerBall* ball = ref.Get();
                if (!wasAvailable[ball] || Available(*ball)) continue;
                glm::vec3 aim = Where(*ball->Target());
                seen.insert(aim.x);
                const float offset = aim.x - c.keeperX;
                // An aim cut to the goal's edge need not be a whole step from the keeper: 4 - 3.5
                // is 0.5. The exact comparison holds because these halves and whole numbers have
                // no rounding in a float.
                EXPECT_TRUE(std::abs(aim.x) == 4.0f || offset == std::round(offset)) << aim.x;
                EXPECT_GE(aim.x, c.lowest);
                EXPECT_LE(aim.x, c.highest);
                EXPECT_GE(aim.y, 0.75f);
                EXPECT_LE(aim.y, 1.25f);
            }
        }
        EXPECT_GE(seen.size(), 2u) << "the offsets vary";
    }
}

TEST_F(TargetPracticeTest, TheSixteenthBallBackOpensLaneTwoAndTheThirtyFirstLaneThree) {
    OpenAndPlay(false);
    // This ball stays on the rack and is only reported back again and again, which raises the
    // count without waiting for real flights.
    game::SoccerBall& any = Ball(0);
    // A lane opens when the count passes its threshold, so opensAt is one more than it: 15 gives
    // 16 and 30 gives 31. The interval is the lane's time between shots in seconds.
    struct Case {
        const char* lane;
        int enableTwo, enableThree;
        int opensAt;
        double interval;
    };
    for (const Case& c : {Case{"two", 15, 100000, 16, 1.75}, Case{"three", 100000, 30, 31, 1.25}}) {
        SCOPED_TRACE(c.lane);
        // Both lanes are shut before the wait, or new shots would keep some ball off the rack and
        // the wait might not end.
        testsupport::SetFields(Manager(), {{"_enableTwo", 100000}, {"_enableThree", 100000}});
        // A replay's intro counts the balls back from nought again; the last case's balls land first.
        ASSERT_TRUE(StepUntil([&] {
            for (const auto& ref : Manager().SoccerBalls())
                if (!Resting(*ref.Get())) return false;
            return true;
        }, 60 * 8)) << DescribeBalls();
        // A replay needs no press of "Play!"; five seconds cover its countdown.
        Manager().ReplayGame();
        StepSeconds(5.0);
        ASSERT_TRUE(Manager().InGameplay());
        HoldLaneOne();
        // The case's threshold goes in only once the replay is in gameplay, so the counting starts
        // from nought with the other two lanes shut.
        testsupport::SetFields(Manager(), {{"_enableTwo", c.enableTwo}, {"_enableThree", c.enableThree}});
        ASSERT_EQ(Manager().BallsShot(), 0);
        const size_t all = Manager().SoccerBalls().size();
        // For lane two this makes 15 calls, which reach the threshold but do not pass it; two
        // whole intervals then go by without a shot. The list keeping its size also shows that
        // reporting an available ball does not add it twice.
        for (int i = 0; i < c.opensAt - 1; ++i) Manager().BallReset(&any);
        StepSeconds(c.interval * 2);
        EXPECT_EQ(Manager().AvailableBalls().size(), all) << "still closed after " << c.opensAt - 1 << " balls back";
        Manager().BallReset(&any);
        // For lane two the two waits end at 1.65 and 1.85 seconds, either side of 1.75. A clock
        // already running before the opening would shoot too early here.
        StepSeconds(c.interval - 0.1);
        EXPECT_EQ(Manager().AvailableBalls().size(), all) << "its first interval runs from the opening";
        StepSeconds(0.2);
        ASSERT_EQ(Manager().AvailableBalls().size(), all - 1) << "open once " << c.opensAt << " balls are back";
        std::set<float> seen;
        for (int shots = 0; shots < 20; ++shots) {
            const game::SoccerBall* aimed = nullptr;
            // 200 frames are over three seconds, longer than either lane's interval, so a lane
            // that keeps shooting is caught in time.
            for (int frame = 0; frame < 200 && !aimed; ++frame) {
                std::vector<const game::SoccerBall*> before;
                for (const auto& ref : Manager().AvailableBalls()) before.push_back(ref.Get());
                Step();
                for (const game::SoccerBall* ball : before)
                    if (!Available(*ball)) aimed = ball;
            }
            ASSERT_NE(aimed, nullptr);
            const float x = Where(*aimed->Target()).x;
            EXPECT_EQ(x, std::round(x));
            EXPECT_GE(x, -4.0f);
            EXPECT_LE(x, 3.0f);
            seen.insert(x);
        }
        // The whole numbers from -4 to 3 give eight possible aims; twenty shots have to show at
        // least five of them.
        EXPECT_GE(seen.size(), 5u);
    }
}

TEST_F(TargetPracticeTest, ABallOnTheKeeperCostsAMinorStunsHalfASecondAndIsBackAtOnce) {
    OpenAndPlay(false);
    PlaceKeeper(0.0f);
    game::SoccerBall& ball = Ball(OrdinaryBall());
    const glm::vec3 start = Where(ball);
    // The loss needs a score to come off: 500 less 150 leaves 350.
    Manager().AddScore(500);
    ball.Targeting(0.0f, 1.0f);
    // Fly returns on the first frame the ball rests again, so the stun has only just begun and the
    // waits of 0.45 and 0.1 seconds fall either side of its half second.
    ASSERT_TRUE(Fly(ball));
    EXPECT_EQ(Manager().TotalScore(), 350);
    EXPECT_EQ(Where(ball), start);
    EXPECT_TRUE(ball.Body()->isKinematic());
    EXPECT_FALSE(ball.Target()->gameObject()->activeSelf());
    EXPECT_TRUE(Goalie().Stunned());
    EXPECT_EQ(Manager().Hits(), 1);
    StepSeconds(0.45);
    EXPECT_TRUE(Goalie().Stunned());
    StepSeconds(0.1);
    EXPECT_FALSE(Goalie().Stunned());
    StepSeconds(2.0);
    EXPECT_EQ(Manager().TotalScore(), 350) << "a ball back from the keeper cannot reach the goal";
}

TEST_F(TargetPracticeTest, ABallPastTheKeeperScoresAndAGoldBallIsCaught) {
    OpenAndPlay(false);
    // With the keeper at the right end, a ball aimed at -3 passes seven units clear of it.
    PlaceKeeper(4.0f);
    game::SoccerBall& ordinary = Ball(OrdinaryBall());
    ordinary.Targeting(-3.0f, 1.0f);
    ASSERT_TRUE(Fly(ordinary));
    EXPECT_EQ(Manager().TotalScore(), 100);
    EXPECT_EQ(IntFlag("TargetPracticeHolyGoalie")->Value(), 1);

    PlaceKeeper(0.0f);
    game::SoccerBall& gold = Ball(GoldBall());
    gold.Targeting(0.0f, 1.0f);
    ASSERT_TRUE(Fly(gold));
    EXPECT_EQ(Manager().TotalScore(), 100 + 250) << "caught, it scores major";
    EXPECT_EQ(Manager().GoldBalls(), 1);
    EXPECT_FALSE(Goalie().Stunned()) << "a catch is no hit";
    EXPECT_EQ(Manager().Hits(), 0);
}

TEST_F(TargetPracticeTest, AWideBallComesBackFiveSecondsAfterItsShotWithoutScoring) {
    OpenAndPlay(false);
    game::SoccerBall& ball = Ball(OrdinaryBall());
    const glm::vec3 start = Where(ball);
    // An aim of 30 lies far outside the goal's ±4, so only the come-back time can return this
    // ball.
    ball.Targeting(30.0f, 1.0f);
    // Targeting starts the shoot delay and the come-back time runs from the shot, so the wait is
    // the sum of both.
    StepSeconds(game::SoccerBall::kShootDelay + game::SoccerBall::kComeBackTime - 0.1);
    EXPECT_FALSE(Resting(ball)) << "still out";
    StepSeconds(0.2);
    EXPECT_TRUE(Resting(ball));
    EXPECT_EQ(Where(ball), start);
    EXPECT_EQ(Manager().TotalScore(), 0);
    EXPECT_EQ(Manager().BallsShot(), 1) << "it counts as a ball back";
}

TEST_F(TargetPracticeTest, TheKeeperSlidesOnlySidewaysWithinItsBoundsAndNotWhileStunned) {
    OpenAndPlay(false);
    const float speed = Goalie().Agent()->speed();
    // At zero speed the short slides would expect no movement and pass without testing anything.
    ASSERT_GT(speed, 0.0f);
    struct Case {
        const char* name;
        glm::vec2 stick;
        double seconds;
        float from, to;
    };
    // Half a second at full speed covers 0.5 * speed. The up and down cases start at 1 instead of
    // 0, so a pull towards the centre would show.
    for (const Case& c : {Case{"right", {1, 0}, 0.5, 0.0f, 0.5f * speed}, Case{"left", {-1, 0}, 0.5, 0.0f, -0.5f * speed},
                          Case{"straight up", {0, 1}, 1.0, 1.0f, 1.0f}, Case{"straight down", {0, -1}, 1.0, 1.0f, 1.0f},
                          Case{"to the right bound", {1, 0}, 5.0, 0.0f, 4.0f},
                          Case{"to the left bound", {-1, 0}, 5.0, 0.0f, -4.0f}}) {
        SCOPED_TRACE(c.name);
        PlaceKeeper(c.from);
        const glm::vec3 before = Where(ThePlayer());
        HoldStick(c.stick, c.seconds);
        const glm::vec3 after = Where(ThePlayer());
        // The tolerance is a tenth of a second's travel, which covers the extra steps HoldStick
        // takes to press and release.
        EXPECT_NEAR(after.x, c.to, 0.1f * speed);
        EXPECT_FLOAT_EQ(after.z, before.z);
    }
    PlaceKeeper(0.0f);
    // The stun outlasts the half second of stick, so the keeper is stunned for the whole hold.
    ThePlayer().Stun(1.0f);
    HoldStick({1, 0}, 0.5);
    EXPECT_FLOAT_EQ(Where(ThePlayer()).x, 0.0f) << "stunned";
}

TEST_F(TargetPracticeTest, TwoHitsWithinASecondMakeEachSpectatorLaughOnce) {
    OpenAndPlay(false);
    std::vector<engine::Subscription> subscriptions;
    std::map<std::string, int> reactions;
    for (game::PrankelStateMachineController* prankel : Manager().Prankels()) {
        std::string name = prankel->gameObject()->name();
        // The handler copies the name, which ends with its loop pass. It adds one for "Reaction"
        // and nothing for other states, but any state makes an entry in the map.
        subscriptions.push_back(prankel->Character()->GetAnimator()->stateEntered.Subscribe(
            prankel, [&reactions, name](const std::string& state) { reactions[name] += state == "Reaction"; }));
    }
    ASSERT_EQ(subscriptions.size(), 3u);
    game::SoccerBall::BallHit.Raise();
    StepSeconds(0.4);
    game::SoccerBall::BallHit.Raise();
    StepSeconds(4.0);
    for (const auto& [name, count] : reactions) EXPECT_EQ(count, 1) << name;
    // The loop above sees only spectators that entered some state, so the size check catches one
    // that never did.
    EXPECT_EQ(reactions.size(), 3u);
}

TEST_F(TargetPracticeTest, ThirtyStunsOverReplaysSetSideStepAtTheEndOfARun) {
    BuildScene("TargetPractice");
    HoldLaneOne();
    // A five-second run keeps the test short, and the length has to be set before Begin starts the
    // scene, which is why OpenAndPlay is not used.
    testsupport::SetFields(*Manager().GameTimer(), {{"_timerLength", 5.0}});
    Begin();
    StepSeconds(0.5);
    ASSERT_TRUE(driver.PressText("Play!"));
    StepSeconds(4.7);
    // Each stun of 0.05 seconds is over before the next, 0.1 seconds later, so twenty separate
    // hits fit into two seconds of the run.
    for (int i = 0; i < 20; ++i) {
        ThePlayer().Stun(0.05f);
        StepSeconds(0.1);
    }
    StepSeconds(8.0);
    ASSERT_TRUE(Visible("MinigameComplete"));
    EXPECT_FALSE(BoolFlag("TargetPracticeSideStep")->Value()) << "20 so far";
    Manager().ReplayGame();
    StepSeconds(5.0);
    ASSERT_TRUE(Manager().InGameplay());
    for (int i = 0; i < 10; ++i) {
        ThePlayer().Stun(0.05f);
        StepSeconds(0.1);
    }
    EXPECT_FALSE(BoolFlag("TargetPracticeSideStep")->Value()) << "only written when the run ends";
    StepSeconds(5.0);
    ASSERT_FALSE(Manager().InGameplay());
    // The hits carry over the replay: 20 from the first run and 10 from the second.
    EXPECT_EQ(Manager().Hits(), 30);
    EXPECT_TRUE(BoolFlag("TargetPracticeSideStep")->Value());
}

}  // namespace
}  // namespace minigametest
