/*
 * Checks timers that report progress through a callback, end a coroutine's wait and go back to a
 * shared pool. A test either passes a timer to WaitOn, which a routine on the host advances each
 * frame, or calls DoTick itself after each Step. The pool is static and outlasts a single test, so
 * the fixture empties it before and after, and also resets the time scale.
 */
#include "core/utils/Timer.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using qvtools::utils::Timer;

// Has no behaviour of its own; it gives the tests a component to start routines on.
class Host : public engine::Component {};

// The timer is taken by value so that the coroutine frame keeps it alive. The flag is set only
// when the wait runs to its end, so a stopped routine leaves it false; the pointer has to stay
// valid until then.
engine::Routine WaitOn(std::shared_ptr<Timer> timer, bool* ended) {
    engine::Routine wait = timer->Run();
    co_await wait;
    *ended = true;
}

class TimerTest : public testsupport::EngineTest {
protected:
    TimerTest() { Timer::ClearPool(); }
    ~TimerTest() override {
        engine::Time::timeScale = 1.0f;
        Timer::ClearPool();
    }

    Host* host = engine::GameObject::Create("Host")->AddComponent<Host>();
};

TEST_F(TimerTest, ReportsRisingProgressOncePerFrameAndOneExactlyOnceWhenTheWaitEnds) {
    std::vector<float> seen;
    auto timer = Timer::Create(1.0f, [&](float p) { seen.push_back(p); });
    // Create reports progress once before any frame has run.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0], 0.0f);
    bool ended = false;
    host->StartRoutine(WaitOn(timer, &ended));
    StepSeconds(0.5);
    EXPECT_FALSE(ended);
    EXPECT_NEAR(seen.back(), 0.5f, 0.02f);
    StepSeconds(0.6);
    EXPECT_TRUE(ended);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1.0f), 1);
    // Frames step 1/60 s: about 60 frames, each checked once, plus the checks at creation and start.
    EXPECT_NEAR(static_cast<double>(seen.size()), 62.0, 2.0);
    EXPECT_EQ(Timer::PooledCount(), 1u) << "a pooled timer goes back when its wait ends";
}

TEST_F(TimerTest, ARealtimeTimerMeasuresRealSecondsWhateverTheTimeScale) {
    engine::Time::timeScale = 0.5f;
    float gameProgress = 0.0f, realProgress = 0.0f;
    auto game = Timer::Create(1.0f, false, [&](float p) { gameProgress = p; });
    auto real = Timer::Create(1.0f, true, [&](float p) { realProgress = p; });
    // Nothing waits on these timers, so they are ticked by hand. Sixty frames of 1/60 s make one
    // real second but only half a game second at scale 0.5.
    for (int i = 0; i < 60; ++i) {
        Step();
        game->DoTick();
        real->DoTick();
    }
    EXPECT_NEAR(gameProgress, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(realProgress, 1.0f);
    EXPECT_TRUE(real->IsFinished());
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(TimerTest, FinishedTimersAreHandedOutAgainInTheOrderTheyFinished) {
    auto first = Timer::Create(0.5f, nullptr);
    auto second = Timer::Create(0.2f, nullptr);
    EXPECT_NE(first, second);
    bool a = false, b = false;
    host->StartRoutine(WaitOn(first, &a));
    host->StartRoutine(WaitOn(second, &b));
    // The second timer ends at 0.2 s and the first at 0.5 s, so the pool receives second, then
    // first, and hands them out in that order.
    StepSeconds(0.6);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Timer::Create(1.0f, nullptr), second);
    EXPECT_EQ(Timer::Create(1.0f, nullptr), first);
    EXPECT_EQ(Timer::PooledCount(), 0u);
}

TEST_F(TimerTest, AZeroDurationIsFinishedAtOnce) {
    std::vector<float> seen;
    auto timer = Timer::Create(0.0f, [&](float p) { seen.push_back(p); });
    EXPECT_TRUE(timer->IsFinished());
    bool ended = false;
    // StartRoutine runs the coroutine up to its first suspension; a finished timer causes none, so
    // the flag is already set when the call returns.
    host->StartRoutine(WaitOn(timer, &ended));
    EXPECT_TRUE(ended) << "the wait does not even take a frame";
    for (float p : seen) EXPECT_EQ(p, 1.0f);
}

TEST_F(TimerTest, ATimerReleasedTwiceSitsInThePoolOnce) {
    engine::LogCapture log;
    auto timer = Timer::Create(1.0f, nullptr);
    Timer::Release(timer);
    Timer::Release(timer);
    EXPECT_EQ(Timer::PooledCount(), 1u);
    EXPECT_TRUE(log.Contains("released twice", spdlog::level::err));
    // The first Create empties the pool and the next has to build a new timer. Had the double
    // release stored two entries, both calls would return the same one.
    EXPECT_EQ(Timer::Create(1.0f, nullptr), timer);
    EXPECT_NE(Timer::Create(1.0f, nullptr), timer);
}

TEST_F(TimerTest, ATimerReleasedWhileWaitedOnStaysWithItsWaiterUntilTheWaitEnds) {
    float owner = -1.0f;
    auto timer = Timer::Create(1.0f, [&](float p) { owner = p; });
    bool ended = false;
    host->StartRoutine(WaitOn(timer, &ended));
    // Releasing during a wait does not pool the timer; the end of the wait does, once, despite two
    // calls here.
    Timer::Release(timer);
    Timer::Release(timer);
    EXPECT_EQ(Timer::PooledCount(), 0u);
    EXPECT_NE(Timer::Create(1.0f, nullptr), timer) << "not handed to a second owner";
    StepSeconds(1.1);
    EXPECT_TRUE(ended);
    EXPECT_FLOAT_EQ(owner, 1.0f);
    EXPECT_EQ(Timer::PooledCount(), 1u);
}

TEST_F(TimerTest, StoppingTheWaitingRoutineHandsItsTimerBack) {
    auto timer = Timer::Create(1.0f, nullptr);
    bool ended = false;
    host->StartRoutine(WaitOn(timer, &ended));
    Step(5);
    host->StopAllRoutines();
    Step();
    EXPECT_FALSE(ended);
    EXPECT_EQ(Timer::PooledCount(), 1u);
    EXPECT_EQ(Timer::Create(1.0f, nullptr), timer);
}

TEST_F(TimerTest, ATimerRunAsARoutineOfItsOwnGoesBackWhenItsOwnerIsDestroyed) {
    auto timer = Timer::Create(1.0f, nullptr);
    host->StartRoutine(timer->Run());
    // Five frames are about 0.08 s of a one-second timer, so its return to the pool comes from
    // destroying the owner, not from running out.
    Step(5);
    engine::Object::Destroy(host->gameObject());
    Step(2);
    EXPECT_EQ(Timer::PooledCount(), 1u);
}

}  // namespace
