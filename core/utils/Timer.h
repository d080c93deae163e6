#pragma once

#include "engine/routines/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {
template <class T>
class ObjectPool;
}

namespace qvtools::utils {

/// A progress timer that routines wait on: every check it reports progress 0..1 to its
/// callback, and a pooled one goes back to the shared pool when its wait ends, to be handed out
/// again first-in first-out. Wait on it with `co_await timer->Run()`, or start `timer->Run()`
/// as a routine of its own; the timer does nothing unless waited on, run or ticked.
///
/// A waiting routine owns its timer until the wait ends, so one timer never serves two owners:
/// a timer released while a routine still waits on it goes back to the pool only when that
/// wait ends, a second release is refused, and a waiting routine that is stopped hands its
/// pooled timer back once the routine is let go (the scheduler drops a stopped run at its next
/// walk; a handle kept elsewhere keeps the timer until it is dropped or the run finishes).
/// A duration of 0 or less is finished at once. Main thread only.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using TickCallback = std::function<void(float progress)>;

    /// A timer from the pool (a new one when the pool is empty), started now and ticked once.
    static std::shared_ptr<Timer> Create(float duration, bool useRealtime, TickCallback tick);
    /// The same on game time.
    static std::shared_ptr<Timer> Create(float duration, TickCallback tick);
    /// Puts the timer into the pool and marks it pooled; while a routine waits on it, it goes
    /// in when that wait ends. A timer already idle in the pool is refused with a logged error.
    static void Release(const std::shared_ptr<Timer>& timer);
    /// Finished timers waiting in the pool.
    static size_t PooledCount();
    /// Forgets every idle timer (a fresh start for tests).
    static void ClearPool();

    /// A timer outside the pool, started now and ticked once. Hold it in a std::shared_ptr
    /// (std::make_shared) to run or release it.
    Timer(float duration, bool useRealtime, TickCallback tick);
    Timer(float duration, TickCallback tick);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    /// Reports the progress to the callback; true once finished.
    bool DoTick();
    /// Whether the duration has run out, without calling the callback.
    bool IsFinished() const;
    /// Now on the timer's clock: real time since start-up, or game time.
    double GetTime() const;
    double StartTime() const { return _startTime; }
    bool UsingRealtime() const { return _usingRealtime; }
    float Duration() const { return _duration; }
    /// Goes back to the pool when its wait ends.
    bool Pooled() const { return _pooled; }

    /// The per-frame question of a waiting routine: ticks, and says whether to keep waiting.
    /// Once finished, a pooled timer nobody waits on goes back to the pool.
    bool KeepWaiting();
    /// Waits until the timer finishes, ticking it once per frame (the first tick at once).
    engine::Routine Run();

private:
    class WaitScope;

    using TimerPool = engine::ObjectPool<std::shared_ptr<Timer>>;

    Timer() = default;
    static TimerPool& Pool();
    void Restart(float duration, bool useRealtime, TickCallback tick);
    float Progress() const;
    /// Into the pool, unless it is idle there already.
    void ReturnToPool();
    static engine::Routine WaitOn(std::shared_ptr<Timer> timer, uint64_t lease);

    double _startTime = 0.0;
    bool _usingRealtime = false;
    float _duration = 0.0f;
    TickCallback _tick;
    bool _pooled = false;
    bool _idle = false;
    bool _releasePending = false;
    int _waiters = 0;
    /// Counts hand-outs, so a wait made for an earlier owner never touches a reused timer.
    uint64_t _lease = 0;
};

}  // namespace qvtools::utils
