/*
 * Steps a GameTimer in half-second frames and checks when it adds time, when it raises
 * TimerComplete, and how pausing, restarting and modifying change the count. The fixture counts
 * completions through one subscription; each test calls SetActive before anything else on its
 * timer.
 */
#include "engine/core/GameObject.h"
#include "flow/minigame/GameTimer.h"
#include "support/EngineFixture.h"
#include "support/SetFields.h"

#include <gtest/gtest.h>

using namespace engine;

namespace game {
namespace {

class GameTimerTest : public testsupport::EngineTest {
protected:
    GameTimerTest() {
        timer = GameObject::Create("Timer")->AddComponent<GameTimer>();
        sub = timer->TimerComplete.Subscribe([this] { ++completions; });
        Step(1, 0.5f);
    }
    GameTimer* timer;
    int completions = 0;
    Subscription sub;
};

TEST_F(GameTimerTest, CompletesOnceOnTheFrameAfterTheLastAddition) {
    timer->SetActive();
    timer->StartTimer(0);  // the first addition happens at once
    // The start adds 0.5 and 119 frames add 59.5, which makes the full 60. Completion waits for
    // the next frame.
    Step(119, 0.5f);
    EXPECT_FLOAT_EQ(timer->Elapsed(), 60.0f);
    EXPECT_EQ(completions, 0);
    Step(1, 0.5f);
    EXPECT_EQ(completions, 1);
    Step(5, 0.5f);
    EXPECT_EQ(completions, 1);
}

TEST_F(GameTimerTest, PauseHoldsTheCountAndResumeGoesOnFromThere) {
    timer->SetActive();
    timer->StartTimer(0);
    Step(59, 0.5f);
    EXPECT_FLOAT_EQ(timer->Elapsed(), 30.0f);
    timer->Pause();
    Step(100, 0.5f);
    EXPECT_FLOAT_EQ(timer->Elapsed(), 30.0f);
    timer->Resume();
    // Resume adds half a second at once, with no step between.
    EXPECT_FLOAT_EQ(timer->Elapsed(), 30.5f);
}

TEST_F(GameTimerTest, RestartingStopsTheFirstRoutineAndAfterCompletionCompletesAgainAtOnce) {
    timer->SetActive();
    timer->StartTimer(0);
    timer->StartTimer(0);
    Step(130, 0.5f);
    EXPECT_EQ(completions, 1);
    // The count still stands at the full length, so this start completes within the call.
    timer->StartTimer(0);
    EXPECT_EQ(completions, 2);
}

TEST_F(GameTimerTest, ModifyGivesOrTakesTimeWithinTheLength) {
    struct Case {
        float elapsed, amount, after;
    };
    // A positive amount gives time back: 58 - 5 = 53. The others hit the limits: 55 + 10 is held
    // at 60, and 2 - 5 at 0.
    for (const Case& c : {Case{58, 5, 53}, Case{55, -10, 60}, Case{2, 5, 0}}) {
        // Puts the count back to 0; otherwise each row would start from the last one's result.
        timer->SetActive();
        timer->Modify(-c.elapsed);
        timer->Modify(c.amount);
        EXPECT_FLOAT_EQ(timer->Elapsed(), c.after);
    }
    timer->Modify(-100);
    EXPECT_FLOAT_EQ(timer->Elapsed(), 60.0f);
    timer->StartTimer(0);
    EXPECT_EQ(completions, 1);  // already at the length: done within the start
}

TEST_F(GameTimerTest, TheActiveTimerIsAnnouncedAndTimeLeftRoundsToTheMillisecond) {
    auto* second = GameObject::Create("Second")->AddComponent<GameTimer>();
    std::vector<GameTimer*> announced;
    auto s = GameTimer::ChangeActiveTimer.Subscribe([&](GameTimer* t) { announced.push_back(t); });
    timer->SetActive();
    timer->StartTimer(0);
    second->SetActive();
    second->Stop();
    // Stopping the active timer announces null.
    EXPECT_EQ(announced, (std::vector<GameTimer*>{timer, second, nullptr}));
    EXPECT_EQ(GameTimer::Active(), nullptr);
    Step(1, 0.5f);
    EXPECT_GT(timer->Elapsed(), 0.5f);  // the first keeps counting
    testsupport::SetFields(*second, {{"_timerLength", 20.0}});
    // 20 - 7.6544 = 12.3456, rounded to 12.346.
    second->Modify(-7.6544f);
    EXPECT_DOUBLE_EQ(second->TimeLeft(), 12.346);
}

TEST_F(GameTimerTest, AZeroLengthCompletesAtOnceInsteadOfDividingByZero) {
    testsupport::SetFields(*timer, {{"_timerLength", 0.0}});
    timer->SetActive();
    timer->StartTimer(0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(timer->Duration(), 1.0f);
}

}  // namespace
}  // namespace game
