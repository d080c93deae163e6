/*
 * Turns what a routine co_awaits into a wait recorded in its shared frame, and answers later
 * whether that wait is over. An await_transform overload either fills the frame and suspends, or
 * lets the coroutine run straight on when there is nothing to wait for. The scheduler then polls
 * the innermost nested frame and resumes it. The frame owns the coroutine while the promise points
 * back with a plain pointer, so the two form no ownership cycle.
 */
#include "engine/routines/Routine.h"

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

namespace detail {

// A run that keeps finishing its waits without ever suspending is stuck in a loop.
constexpr uint32_t kRunawayWaits = 1'000'000;

// The nested routine is let go first, as it may hold references to locals of this coroutine, which
// destroy() ends.
RoutineFrame::~RoutineFrame() {
    child.reset();
    if (handle) handle.destroy();
}

RoutineFrame* RoutineFrame::Innermost() {
    RoutineFrame* f = this;
    while (f->child && !f->childPending) f = f->child.get();
    return f;
}

// A wait begun in frame 10 is ready from frame 11 at the earliest, even Seconds(0). EndOfFrame
// skips that test, so a wait begun during the update ends in the same frame.
bool RoutineFrame::ReadyNow(bool endOfFrame) const {
    if (done) return false;
    if (wait == WaitKind::EndOfFrame) return endOfFrame;
    if (endOfFrame || Time::frameCount <= waitFrame) return false;
    switch (wait) {
        case WaitKind::None:
        case WaitKind::Frame: return true;
        case WaitKind::Seconds: return Time::time >= target;
        case WaitKind::Realtime: return Time::realtimeSinceStartup >= target;
        case WaitKind::Condition: return condition();
        case WaitKind::Custom: return !custom->KeepWaiting();
        case WaitKind::Operation: return operation->IsDone();
        case WaitKind::Run: return !awaitedRun || awaitedRun->done;
        case WaitKind::EndOfFrame: return false;
    }
    return false;
}

bool RoutineFrame::CountImmediate() {
    // Returns true up to the 999,999th immediate wait in a row; the next one marks the run.
    if (++immediateWaits < kRunawayWaits) return true;
    runaway = true;
    return false;
}

}  // namespace detail

using detail::WaitAwaiter;
using detail::WaitKind;

Routine Routine::promise_type::get_return_object() {
    auto frame = std::make_shared<detail::RoutineFrame>();
    frame->handle = std::coroutine_handle<promise_type>::from_promise(*this);
    this->frame = frame.get();
    return Routine(std::move(frame));
}

// Staying suspended here keeps the coroutine alive until the frame's destructor destroys it. It
// must not be resumed once done is set.
std::suspend_always Routine::promise_type::final_suspend() noexcept {
    frame->done = true;
    frame->wait = WaitKind::None;
    return {};
}

// The coroutine still passes through final_suspend afterwards, so a failed routine is also done;
// the scheduler therefore looks at error first.
void Routine::promise_type::unhandled_exception() noexcept { frame->error = std::current_exception(); }

WaitAwaiter<Routine::promise_type> Routine::promise_type::Suspend(WaitKind kind) {
    frame->wait = kind;
    frame->waitFrame = Time::frameCount;
    // Only waits that finish at once without a suspension between them count towards the runaway
    // limit.
    frame->immediateWaits = 0;
    return {this, false};
}

WaitAwaiter<Routine::promise_type> Routine::promise_type::Immediate() {
    if (frame->CountImmediate()) return {this, true};
    // Past the limit the coroutine is made to suspend, as only then does control return to the
    // scheduler, which sees the runaway flag.
    return Suspend(WaitKind::Frame);
}

WaitAwaiter<Routine::promise_type> Routine::promise_type::await_transform(Wait::FrameWait) {
    return Suspend(WaitKind::Frame);
}

WaitAwaiter<Routine::promise_type> Routine::promise_type::await_transform(Wait::EndOfFrameWait) {
    return Suspend(WaitKind::EndOfFrame);
}

WaitAwaiter<Routine::promise_type> Routine::promise_type::await_transform(Wait::SecondsWait wait) {
    frame->target = Time::time + wait.seconds;
    return Suspend(WaitKind::Seconds);
}

WaitAwaiter<Routine::promise_type> Routine::promise_type::await_transform(Wait::RealtimeWait wait) {
    frame->target = Time::realtimeSinceStartup + wait.seconds;
    return Suspend(WaitKind::Realtime);
}

WaitAwaiter<Routine::promise_type> Routine::promise_type::await_transform(Wait::ConditionWait&& wait) {
    // Take the condition out of the awaited temporary at once: GCC 12 may destroy temporaries
    // of a co_await expression twice, which is harmless only for an emptied one.
    std::function<bool()> ready = std::move(wait.ready);
    // An empty function throws std::bad_function_call here, inside the routine, and so ends it as
    // a failure.
    if (ready()) return Immediate();
    frame->condition = std::move(ready);
    return Suspend(WaitKind::Condition);
}

WaitAwaiter<Routine::promise_type> Routine::promise_type::await_transform(std::shared_ptr<CustomWait> wait) {
    // A null wait counts as over.
    if (!wait || !wait->KeepWaiting()) return Immediate();
    frame->custom = std::move(wait);
    return Suspend(WaitKind::Custom);
}

WaitAwaiter<Routine::promise_type> Routine::promise_type::await_transform(
    std::shared_ptr<const AsyncOperation> operation) {
    if (!operation || operation->IsDone()) return Immediate();
    frame->operation = std::move(operation);
    return Suspend(WaitKind::Operation);
}

WaitAwaiter<Routine::promise_type> Routine::promise_type::await_transform(Routine routine) {
    auto& awaited = routine._frame;
    // An empty handle or a finished routine has nothing left to run.
    if (!awaited || awaited->done) return Immediate();
    if (awaited->scheduled || awaited->parent) {
        // Already running on its own (or nested elsewhere): wait for it to finish.
        frame->awaitedRun = awaited;
        return Suspend(WaitKind::Run);
    }
    // Not started: it runs nested, as part of this routine, from its first line.
    frame->child = awaited;
    // The child is only marked here; the scheduler enters it once this coroutine has suspended. A
    // run that was stopped earlier also comes this way and goes on from where it stopped.
    frame->childPending = true;
    awaited->parent = frame;
    awaited->owner = frame->owner;
    awaited->ownerHandle = frame->ownerHandle;
    return Suspend(WaitKind::None);
}

const std::string& Routine::Name() const {
    // A static string gives the returned reference something lasting to refer to when the handle
    // is empty.
    static const std::string kEmpty;
    return _frame ? _frame->name : kEmpty;
}

Routine& Routine::Named(std::string name) {
    if (_frame) _frame->name = std::move(name);
    return *this;
}

}  // namespace engine
