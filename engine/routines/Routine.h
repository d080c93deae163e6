#pragma once

#include "engine/core/Object.h"
#include "engine/routines/AsyncOperation.h"
#include "engine/routines/Wait.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Component;
class Routine;

namespace detail {

enum class WaitKind : uint8_t { None, Frame, EndOfFrame, Seconds, Realtime, Condition, Custom, Operation, Run };

/// The state of one coroutine run: its frame, what it waits for, and the nested routine it is
/// running. Shared by every Routine handle to it; the coroutine is destroyed with the last one.
struct RoutineFrame {
    std::coroutine_handle<> handle;
    WaitKind wait = WaitKind::None;
    int64_t waitFrame = 0;
    double target = 0.0;
    std::function<bool()> condition;
    // Held, not pointed at: what a routine waits on lives as long as the wait.
    std::shared_ptr<CustomWait> custom;
    std::shared_ptr<const AsyncOperation> operation;
    std::shared_ptr<RoutineFrame> awaitedRun;
    std::shared_ptr<RoutineFrame> child;
    RoutineFrame* parent = nullptr;
    bool childPending = false;  // child set but not yet entered
    bool done = false;
    bool runaway = false;
    bool scheduled = false;  // a top-level run in the scheduler
    bool listed = false;     // in the scheduler's list (stopped runs leave it at the next walk)
    uint32_t immediateWaits = 0;
    std::exception_ptr error;
    Component* owner = nullptr;
    ObjectHandle ownerHandle;
    std::string name;

    ~RoutineFrame();
    RoutineFrame* Innermost();
    bool ReadyNow(bool endOfFrame) const;
    /// Counts a wait that finished without suspending; false once the run has run away.
    bool CountImmediate();
};

template <class Promise>
struct WaitAwaiter {
    Promise* promise;
    bool ready;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

}  // namespace detail

/// A C++20 coroutine run by the engine's routine scheduler. Any coroutine function returning
/// Routine can be started on a component; it runs at once up to its first wait and then
/// resumes once per frame after Update, in start order. The Routine value is also the handle:
/// stop it, start it again (it continues where it stopped), or co_await it from another
/// routine (it then runs nested, as part of the awaiting one).
class Routine {
public:
    struct promise_type {
        detail::RoutineFrame* frame = nullptr;

        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept;
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        detail::WaitAwaiter<promise_type> await_transform(Wait::FrameWait);
        detail::WaitAwaiter<promise_type> await_transform(Wait::EndOfFrameWait);
        detail::WaitAwaiter<promise_type> await_transform(Wait::SecondsWait wait);
        detail::WaitAwaiter<promise_type> await_transform(Wait::RealtimeWait wait);
        detail::WaitAwaiter<promise_type> await_transform(Wait::ConditionWait&& wait);
        detail::WaitAwaiter<promise_type> await_transform(std::shared_ptr<CustomWait> wait);
        template <class W>
            requires std::is_base_of_v<CustomWait, W>
        detail::WaitAwaiter<promise_type> await_transform(const std::shared_ptr<W>& wait) {
            return await_transform(std::shared_ptr<CustomWait>(wait));
        }
        detail::WaitAwaiter<promise_type> await_transform(std::shared_ptr<const AsyncOperation> operation);
        template <class Op>
            requires std::is_base_of_v<AsyncOperation, Op>
        detail::WaitAwaiter<promise_type> await_transform(const std::shared_ptr<Op>& operation) {
            return await_transform(std::shared_ptr<const AsyncOperation>(operation));
        }
        // A wait kept by reference could outlive what it points at: await a shared_ptr.
        detail::WaitAwaiter<promise_type> await_transform(CustomWait& wait) = delete;
        detail::WaitAwaiter<promise_type> await_transform(const AsyncOperation& operation) = delete;
        detail::WaitAwaiter<promise_type> await_transform(Routine routine);

    private:
        detail::WaitAwaiter<promise_type> Suspend(detail::WaitKind kind);
        detail::WaitAwaiter<promise_type> Immediate();
    };

    Routine() = default;

    bool IsValid() const { return _frame != nullptr; }
    bool IsDone() const { return _frame && _frame->done; }
    /// Started on a component and not stopped or finished.
    bool IsRunning() const { return _frame && _frame->scheduled && !_frame->done; }
    const std::string& Name() const;
    Routine& Named(std::string name);
    bool operator==(const Routine& other) const { return _frame == other._frame; }

private:
    friend class RoutineScheduler;
    explicit Routine(std::shared_ptr<detail::RoutineFrame> frame) : _frame(std::move(frame)) {}
    std::shared_ptr<detail::RoutineFrame> _frame;
};

}  // namespace engine
