/*
 * Keeps the list of top-level runs and drives each one from wait to wait. Starting a run executes
 * it at once up to its first wait; the per-frame walks then resume those whose innermost routine
 * is ready. Nested routines are not listed: they are reached through their top-level run. Stopping
 * only clears a flag, and the list is swept after a walk, so routines may start and stop others
 * while it is being walked.
 */
#include "engine/routines/internal/RoutineScheduler.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

using detail::RoutineFrame;

Routine RoutineScheduler::Start(Component* owner, Routine routine) {
    const FramePtr& frame = routine._frame;
    if (!frame || frame->done || frame->scheduled) return routine;
    if (frame->parent) {
        Log::Error("Routine '{}' is running nested inside another routine and cannot be started on its own",
                   Describe(*frame));
        return routine;
    }
    if (_startsFrame != Time::frameCount) {
        _startsFrame = Time::frameCount;
        _starts = 0;
    }
    if (++_starts > kMaxStartsPerFrame) {
        // The error is logged once, at start 100,001 of the frame; later ones are refused
        // silently.
        if (_starts == kMaxStartsPerFrame + 1)
            Log::Error("Runaway frame: more than {} routines started in frame {}; further starts refused",
                       kMaxStartsPerFrame, Time::frameCount);
        return routine;
    }
    frame->owner = owner;
    frame->ownerHandle = owner ? owner->Handle() : ObjectHandle{};
    // Set before Drive, since the routine's own code may already stop it or await its handle
    // there.
    frame->scheduled = true;
    // A run stopped and started again before the sweep is still in the list; adding it twice would
    // resume it twice a frame.
    if (!frame->listed) {
        frame->listed = true;
        _runs.push_back(frame);
    }
    Drive(frame);
    return routine;
}

void RoutineScheduler::Stop(const Routine& routine) {
    // A nested routine is not scheduled itself, so stopping its handle does nothing. A routine
    // that stops itself still runs on to its next wait.
    if (routine._frame && routine._frame->scheduled) Unschedule(*routine._frame);
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& run : _runs) {
        if (run->scheduled && run->owner == owner) Unschedule(*run);
    }
}

void RoutineScheduler::StopEverything() {
    // Clearing listed lets a handle kept elsewhere be started and listed again.
    for (auto& run : _runs) run->scheduled = run->listed = false;
    _runs.clear();
    _hasStopped = false;
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(_runs.begin(), _runs.end(), [](const auto& r) { return r->scheduled; }));
}

void RoutineScheduler::ResumeFrame() { Resume(false); }
void RoutineScheduler::ResumeEndOfFrame() { Resume(true); }

void RoutineScheduler::Resume(bool endOfFrame) {
    // Runs started during this walk ran up to their first wait already; they wait for the next.
    const size_t count = _runs.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy, because a routine started during Drive may make the vector reallocate.
        FramePtr run = _runs[i];
        if (!run->scheduled) continue;
        // A run whose owner no longer resolves is dropped without being resumed; one started
        // without an owner skips this test.
        if (run->owner && !Object::Resolve(run->ownerHandle)) {
            Unschedule(*run);
            continue;
        }
        if (run->Innermost()->ReadyNow(endOfFrame)) Drive(run);
    }
    if (_hasStopped) {
        // The assignment clears listed on the runs being removed and keeps those restarted in the
        // meantime.
        std::erase_if(_runs, [](const FramePtr& r) { return !(r->listed = r->scheduled); });
        _hasStopped = false;
    }
}

// Resumes the run until it waits, ends or fails. If A awaits a fresh B, step 0 resumes A and step
// 1 enters B. When B finishes in a later frame, A goes on in that same frame.
void RoutineScheduler::Drive(const FramePtr& top) {
    FramePtr keep = top;  // the run may be stopped and released while it executes
    RoutineFrame* frame = top->Innermost();
    for (uint32_t steps = 0;; ++steps) {
        // Awaiting a nested routine resets the count of immediate waits, so a loop over children
        // that finish at once is caught only by this limit.
        if (steps >= kMaxStepsPerDrive) frame->runaway = true;
        if (!frame->runaway) {
            // The old wait is released before resuming, because the coroutine records its next one
            // in the same fields.
            frame->wait = detail::WaitKind::None;
            frame->awaitedRun.reset();
            frame->operation.reset();
            frame->custom.reset();
            frame->handle.resume();
        }
        // A failure in a nested routine ends the whole run; it is not rethrown into the routine
        // that awaits it.
        if (frame->error || frame->runaway) {
            Report(*frame, *top);
            Unschedule(*top);
            return;
        }
        if (frame->childPending) {
            frame->childPending = false;
            frame = frame->child.get();
            continue;
        }
        if (!frame->done) return;  // waiting
        if (frame == top.get()) {
            Unschedule(*top);
            return;
        }
        RoutineFrame* parent = frame->parent;
        // Moved out of the parent so that the child, unless another handle holds it, is destroyed
        // before the parent resumes.
        FramePtr finished = std::move(parent->child);
        finished->parent = nullptr;
        frame = parent;
        if (!top->scheduled) return;  // stopped from inside; the parent goes on if restarted
    }
}

void RoutineScheduler::Unschedule(RoutineFrame& top) {
    if (!top.scheduled) return;
    top.scheduled = false;
    _hasStopped = true;
}

bool RoutineScheduler::Report(RoutineFrame& frame, RoutineFrame& top) {
    if (frame.runaway) {
        Log::Error("Runaway routine '{}': it kept going without waiting a frame and was stopped", Describe(top));
        return true;
    }
    try {
        // Rethrowing is the way to get at the message of a stored exception_ptr.
        std::rethrow_exception(frame.error);
    } catch (const std::exception& e) {
        Log::Error("Routine '{}' failed and was stopped: {}", Describe(top), e.what());
    } catch (...) {
        Log::Error("Routine '{}' failed and was stopped", Describe(top));
    }
    frame.error = nullptr;
    frame.done = true;
    return true;
}

// Uses the given name first, then the owner's type and object name, and a plain word when the
// owner is gone. The cast relies on ownerHandle being taken from a Component.
std::string RoutineScheduler::Describe(const RoutineFrame& frame) {
    if (!frame.name.empty()) return frame.name;
    auto* owner = static_cast<Component*>(Object::Resolve(frame.ownerHandle));
    if (!owner) return "routine";
    return std::string(owner->TypeName()) + " on " + owner->gameObject()->name();
}

}  // namespace engine
