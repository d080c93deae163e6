/*
 * Tests coroutine routines owned by components: when they start, resume, nest, stop and fail, and
 * what they can wait on. Starting one runs it at once up to its first unmet wait; the engine then
 * resumes it as frames are stepped. Owner's routines and its Update write to one global log, so
 * the tests can check order within a frame as well as across frames. The last group checks that
 * values held by awaited expressions are released.
 */
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/core/GameObject.h"
#include "engine/routines/Routine.h"
#include "engine/routines/WorkerTask.h"
#include "engine/routines/internal/RoutineScheduler.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> g_log;

class Owner : public Component {
public:
    int counter = 0;
    bool flag = false;

    void Update() override { g_log.push_back("Update"); }

    // The name is taken by value because the coroutine keeps its own copy across waits, while a
    // reference could outlive the caller's string.
    Routine Steps(std::string name, int count) {
        for (int i = 0; i < count; ++i) {
            g_log.push_back(name + std::to_string(i));
            co_await Wait::Frame();
        }
        g_log.push_back(name + ".done");
    }
    Routine WaitSeconds(double seconds) {
        co_await Wait::Seconds(seconds);
        g_log.push_back("waited@" + std::to_string(Time::frameCount));
    }
    Routine WaitFlag() {
        co_await Wait::Until([this] { return flag; });
        g_log.push_back("flag@" + std::to_string(Time::frameCount));
    }
    Routine Child() {
        g_log.push_back("child.start");
        co_await Wait::Frame();
        g_log.push_back("child.end");
    }
    Routine Parent() {
        g_log.push_back("parent.start");
        co_await Child();
        g_log.push_back("parent.after@" + std::to_string(Time::frameCount));
    }
    Routine Counting() {
        // Never ends by itself, so the counter stops only when something else stops the routine.
        for (;;) {
            ++counter;
            co_await Wait::Frame();
        }
    }
    Routine NeverWaits() {
        // The condition is already true, so the wait never suspends and control never leaves the
        // loop. The scheduler has to break it off.
        for (;;) co_await Wait::Until([] { return true; });
    }
    Routine Throws() {
        co_await Wait::Frame();
        throw std::runtime_error("boom");
    }
    Routine EndOfFrame() {
        co_await Wait::EndOfFrame();
        g_log.push_back("endOfFrame");
    }
};

class RoutineTest : public testsupport::EngineTest {
protected:
    RoutineTest() {
        g_log.clear();
        go = GameObject::Create("Owner");
        owner = go->AddComponent<Owner>();
        Step();  // past Start
        // Clears again, because the step above has logged an Update.
        g_log.clear();
    }
    GameObject* go;
    Owner* owner;
};

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenOncePerFrameAfterUpdate) {
    owner->StartRoutine(owner->Steps("a", 2));
    EXPECT_EQ(g_log, (std::vector<std::string>{"a0"}));
    Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a0", "Update", "a1"}));
    Step();
    // Steps with count 2 waits twice: a0 on starting, a1 after the first frame's Update, and done
    // after the second's.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a0", "Update", "a1", "Update", "a.done"}));
}

TEST_F(RoutineTest, RoutinesResumeInStartOrder) {
    owner->StartRoutine(owner->Steps("a", 1));
    owner->StartRoutine(owner->Steps("b", 1));
    // Drops a0 and b0, logged on starting, to leave only the order of resumption.
    g_log.clear();
    Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"Update", "a.done", "b.done"}));
}

TEST_F(RoutineTest, ZeroSecondsStillWaitsOneFrameAndSecondsFollowGameTime) {
    int64_t start = Time::frameCount;
    owner->StartRoutine(owner->WaitSeconds(0));
    EXPECT_TRUE(g_log.empty());
    Step();
    EXPECT_EQ(g_log.back(), "waited@" + std::to_string(start + 1));
    g_log.clear();
    owner->StartRoutine(owner->WaitSeconds(0.5));
    // 29 frames make about 0.483 s and 31 make 0.517 s. The exact 30th is skipped over because
    // rounding could put it on either side of 0.5.
    Step(29, 1.0f / 60.0f);
    EXPECT_TRUE(std::none_of(g_log.begin(), g_log.end(), [](auto& s) { return s.starts_with("waited"); }));
    Step(2, 1.0f / 60.0f);
    EXPECT_TRUE(std::any_of(g_log.begin(), g_log.end(), [](auto& s) { return s.starts_with("waited"); }));
}

TEST_F(RoutineTest, UntilIsTestedAtOnceThenEachFrame) {
    owner->flag = true;
    owner->StartRoutine(owner->WaitFlag());
    // The flag is already set, so the routine finishes inside StartRoutine without a frame
    // passing.
    EXPECT_EQ(g_log, (std::vector<std::string>{"flag@" + std::to_string(Time::frameCount)}));
    g_log.clear();
    owner->flag = false;
    owner->StartRoutine(owner->WaitFlag());
    Step(3);
    EXPECT_TRUE(std::none_of(g_log.begin(), g_log.end(), [](auto& s) { return s.starts_with("flag"); }));
    owner->flag = true;
    Step();
    EXPECT_EQ(g_log.back(), "flag@" + std::to_string(Time::frameCount));
}

TEST_F(RoutineTest, ANestedRoutineRunsInsideItsParentAndTheParentGoesOnWhenItEnds) {
    owner->StartRoutine(owner->Parent());
    EXPECT_EQ(g_log, (std::vector<std::string>{"parent.start", "child.start"}));
    Step();
    // The child's end and the parent's continuation fall in the same frame; nesting costs no extra
    // one.
    EXPECT_EQ(g_log.back(), "parent.after@" + std::to_string(Time::frameCount));
}

TEST_F(RoutineTest, StoppedHandleContinuesWhereItStoppedAndAFreshCallStartsOver) {
    // The returned handle keeps the routine's progress, which is what lets it be started again
    // below.
    Routine r = owner->StartRoutine(owner->Steps("a", 3));
    Step();
    owner->StopRoutine(r);
    EXPECT_FALSE(r.IsRunning());
    Step(3);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a0", "Update", "a1", "Update", "Update", "Update"}));
    g_log.clear();
    owner->StartRoutine(r);  // continues after its wait
    // It had stopped at the wait after a1, so it goes on with i at 2 instead of from the
    // beginning.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a2"}));
    g_log.clear();
    owner->StartRoutine(owner->Steps("a", 3));
    EXPECT_EQ(g_log, (std::vector<std::string>{"a0"}));
}

TEST_F(RoutineTest, DeactivationAndDestructionStopTheOwnersRoutines) {
    owner->StartRoutine(owner->Counting());
    Step(2);
    // One count on starting and one for each of the two frames.
    EXPECT_EQ(owner->counter, 3);
    go->SetActive(false);
    Step(2);
    EXPECT_EQ(owner->counter, 3);
    go->SetActive(true);
    owner->StartRoutine(owner->Counting());
    Object::Destroy(go);
    Step(3);
    // Neither the routine stopped by deactivation nor the one started before the destroy may
    // remain.
    EXPECT_EQ(Engine().routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineThatNeverWaitsIsStoppedWithANamedError) {
    LogCapture capture;
    owner->StartRoutine(owner->NeverWaits());
    EXPECT_TRUE(capture.Contains("Runaway routine 'Owner on Owner'", spdlog::level::err));
    // The routine was cut off within StartRoutine itself, as no frame has been stepped.
    EXPECT_EQ(Engine().routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, AThrowingRoutineIsLoggedAndStopped) {
    LogCapture capture;
    owner->StartRoutine(owner->Throws());
    // The exception comes after a frame's wait, so it is raised inside the step, which must
    // survive it.
    Step();
    EXPECT_TRUE(capture.Contains("failed and was stopped: boom"));
    EXPECT_EQ(Engine().routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrameAfterLateUpdate) {
    owner->StartRoutine(owner->EndOfFrame());
    Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"Update", "endOfFrame"}));
}

TEST_F(RoutineTest, AsyncOperationsAreAwaitable) {
    struct Op : AsyncOperation {
        bool done = false;
        bool IsDone() const override { return done; }
    };
    auto op = std::make_shared<Op>();
    struct Waiter : Component {
        Routine Run(std::shared_ptr<Op> op) {
            co_await op;
            g_log.push_back("op done");
        }
    };
    auto* waiter = go->AddComponent<Waiter>();
    waiter->StartRoutine(waiter->Run(op));
    Step(2);
    EXPECT_TRUE(std::find(g_log.begin(), g_log.end(), "op done") == g_log.end());
    op->done = true;
    Step();
    EXPECT_EQ(g_log.back(), "op done");
}

TEST_F(RoutineTest, ACustomWaitIsSharedWithTheRoutineAskedOncePerFrameAndLetGoWhenTheRunEnds) {
    struct Countdown : CustomWait {
        int asked = 0;
        // True means keep waiting. It is asked on starting and then once in each of two frames;
        // the third answer is false and ends the wait.
        bool KeepWaiting() override { return ++asked < 3; }
    };
    struct Waiter : Component {
        bool counted = false;
        Routine Run(std::shared_ptr<Countdown> countdown) {
            co_await countdown;
            counted = true;
        }
    };
    auto countdown = std::make_shared<Countdown>();
    std::weak_ptr<Countdown> seen = countdown;
    auto* waiter = go->AddComponent<Waiter>();
    // Moving the pointer in leaves the test with only a weak one, so the countdown lives just as
    // long as the routine holds it.
    waiter->StartRoutine(waiter->Run(std::move(countdown)));
    EXPECT_FALSE(seen.expired()) << "the routine holds what it waits on";
    EXPECT_EQ(seen.lock()->asked, 1) << "asked at once";
    Step();
    EXPECT_FALSE(waiter->counted);
    Step();
    EXPECT_TRUE(waiter->counted);
    Step();
    EXPECT_TRUE(seen.expired()) << "nothing keeps it once the run is over";
}

TEST_F(RoutineTest, WorkerTaskWorkRunsOffTheMainThreadWhileFramesGoOn) {
    // The work holds until the test lets it go, so the frames are seen going on meanwhile.
    std::mutex mutex;
    std::condition_variable letGo;
    bool released = false;
    std::thread::id workedOn;
    auto task = WorkerTask::Start([&] {
        std::unique_lock lock(mutex);
        // The predicate covers a release that comes before the worker begins to wait, and spurious
        // wakeups.
        letGo.wait(lock, [&] { return released; });
        workedOn = std::this_thread::get_id();
    });
    struct Waiter : Component {
        int64_t resumedFrame = -1;
        Routine Run(std::shared_ptr<WorkerTask> task) {
            co_await task;
            resumedFrame = Time::frameCount;
        }
    };
    auto* waiter = go->AddComponent<Waiter>();
    waiter->StartRoutine(waiter->Run(task));
    const int64_t startFrame = Time::frameCount;
    Step(5);
    EXPECT_EQ(Time::frameCount, startFrame + 5);
    // Five frames went by while the work was still held, so awaiting it neither blocks the main
    // thread nor resumes early.
    EXPECT_EQ(waiter->resumedFrame, -1);
    {
        std::lock_guard lock(mutex);
        // Set under the lock so the worker cannot miss the change between testing the flag and
        // going to sleep.
        released = true;
    }
    letGo.notify_all();
    // How soon the worker finishes is up to the system, so frames are stepped until the routine
    // has resumed rather than a fixed number of times.
    ASSERT_TRUE(StepUntil([&] { return waiter->resumedFrame >= 0; }));
    EXPECT_NE(workedOn, std::this_thread::get_id());

    std::thread::id ranNowOn;
    auto now = WorkerTask::RunNow([&] { ranNowOn = std::this_thread::get_id(); });
    EXPECT_TRUE(now->IsDone());
    // RunNow does the work on the calling thread and is done when it returns.
    EXPECT_EQ(ranNowOn, std::this_thread::get_id());
}

}  // namespace

namespace routinetemporaries {

// Awaiting expressions that hold values with destructors (captured shared pointers, nested
// routines) must release each of them exactly once.
class Holder : public Component {
public:
    std::weak_ptr<int> watched;
    int steps = 0;
    Routine Inner(std::shared_ptr<int> value) {
        co_await Wait::Frame();
        steps += *value;
    }
    // The value starts at 1. The second wait raises it to 2, 3 and then 4, and the third raises it
    // to 5 and ends at once. The Inner calls then add 5 and 10 to steps.
    Routine Outer() {
        auto value = std::make_shared<int>(1);
        watched = value;
        co_await Wait::Until([value] { return *value == 1; });    // ready at once
        co_await Wait::Until([value] { return ++*value > 3; });   // waits a few frames
        co_await Wait::While([value] { return *value < 5 && ++*value < 5; });
        co_await Inner(value);
        co_await Inner(std::make_shared<int>(10));
    }
};

class RoutineTemporariesTest : public testsupport::EngineTest {};

TEST_F(RoutineTemporariesTest, AwaitedTemporariesAreReleasedOnce) {
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
    GTEST_SKIP() << "GCC 12 miscompiles lambda captures inside co_await; the project builds with clang";
#endif
    auto* holder = GameObject::Create("H")->AddComponent<Holder>();
    holder->StartRoutine(holder->Outer());
    // The waits take four frames in all, so twenty leave ample room.
    Step(20);
    EXPECT_EQ(holder->steps, 15);
    // Copies sat in the lambdas, in Inner's parameter and in Outer's local. A single one left over
    // would keep the pointer from expiring.
    EXPECT_TRUE(holder->watched.expired());
}

}  // namespace routinetemporaries
