/*
 * Measures progress from a start time on one of two clocks and passes it to a callback on each
 * tick, reusing timers through a pool. Create takes a timer from the pool and restarts it, Run
 * waits on it in a coroutine, and the last wait to end puts a pooled timer back. The waiter count
 * delays a release until nobody waits, and the lease number turns away waits meant for an earlier
 * owner.
 */
#include "core/utils/Timer.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/core/ObjectPool.h"

#include <algorithm>
#include <limits>

namespace qvtools::utils {

// Counts the routines waiting on a timer; the last one to stop waiting returns a pooled timer.
class Timer::WaitScope {
public:
    // Lease 3 is current only until the next hand-out makes it 4; a stale wait is not counted, so
    // it cannot disturb the new owner.
    WaitScope(Timer& timer, uint64_t lease) : _timer(timer), _current(timer._lease == lease && !timer._idle) {
        if (_current) ++_timer._waiters;
    }
    ~WaitScope() {
        if (!_current || --_timer._waiters > 0) return;
        if (_timer._pooled) _timer.ReturnToPool();
    }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;
    /// False when the timer had gone back to the pool before this wait began.
    bool Current() const { return _current; }

private:
    Timer& _timer;
    bool _current;
};

Timer::TimerPool& Timer::Pool() {
    static TimerPool pool([] {
        engine::ObjectPoolDef<std::shared_ptr<Timer>> def;
        def.create = [] { return std::shared_ptr<Timer>(new Timer()); };
        def.onGet = [](std::shared_ptr<Timer>& timer) {
            timer->_idle = false;
            ++timer->_lease;
        };
        def.onRelease = [](std::shared_ptr<Timer>& timer) {
            timer->_idle = true;
            timer->_releasePending = false;
            // Drops the callback and whatever it captured, which an idle timer would otherwise
            // keep alive.
            timer->_tick = nullptr;
        };
        def.maxIdle = std::numeric_limits<size_t>::max();
        def.order = engine::PoolOrder::FirstReleasedFirst;
        def.name = "Timer pool";
        return def;
    }());
    return pool;
}

std::shared_ptr<Timer> Timer::Create(float duration, bool useRealtime, TickCallback tick) {
    std::shared_ptr<Timer> timer = Pool().Get();
    timer->_pooled = true;
    timer->Restart(duration, useRealtime, std::move(tick));
    return timer;
}

std::shared_ptr<Timer> Timer::Create(float duration, TickCallback tick) { return Create(duration, false, std::move(tick)); }

void Timer::Release(const std::shared_ptr<Timer>& timer) {
    if (!timer) return;
    if (timer->_releasePending) {
        engine::Log::Error("Timer pool: refused a timer released twice; it goes back once its wait ends");
        return;
    }
    timer->_pooled = true;
    if (timer->_waiters > 0) {
        // The last WaitScope to close does the actual return; _pooled, set above, is what tells it
        // to.
        timer->_releasePending = true;
        return;
    }
    Pool().Release(timer);
}

size_t Timer::PooledCount() { return Pool().CountInactive(); }

void Timer::ClearPool() { Pool().Clear(); }

Timer::Timer(float duration, bool useRealtime, TickCallback tick) { Restart(duration, useRealtime, std::move(tick)); }

Timer::Timer(float duration, TickCallback tick) : Timer(duration, false, std::move(tick)) {}

void Timer::Restart(float duration, bool useRealtime, TickCallback tick) {
    _duration = duration;
    _usingRealtime = useRealtime;
    _tick = std::move(tick);
    _releasePending = false;
    // Set before DoTick, which measures from it: the first tick reports 0, or 1 for a duration of
    // 0 or less.
    _startTime = GetTime();
    DoTick();
}

double Timer::GetTime() const { return _usingRealtime ? engine::Time::realtimeSinceStartup : engine::Time::time; }

float Timer::Progress() const {
    if (_duration <= 0.0f) return 1.0f;
    // Started at 10 with a duration of 4, a clock at 11 gives 0.25.
    return std::clamp(static_cast<float>((GetTime() - _startTime) / _duration), 0.0f, 1.0f);
}

bool Timer::DoTick() {
    const float progress = Progress();
    if (_tick) _tick(progress);
    return progress >= 1.0f;
}

bool Timer::IsFinished() const { return _duration <= GetTime() - _startTime; }

bool Timer::KeepWaiting() {
    if (!DoTick()) return true;
    if (_pooled && _waiters == 0) ReturnToPool();
    return false;
}

void Timer::ReturnToPool() {
    if (!_idle) Pool().Release(shared_from_this());
}

engine::Routine Timer::Run() {
    std::shared_ptr<Timer> self = weak_from_this().lock();
    if (!self) {
        engine::Log::Error("A Timer runs only when held in a std::shared_ptr; this one finishes at once");
        return {};
    }
    // The lease is read when Run is called, so a wait that begins after the timer has changed
    // hands finds a different number and ends at once.
    return WaitOn(std::move(self), _lease);
}

engine::Routine Timer::WaitOn(std::shared_ptr<Timer> timer, uint64_t lease) {
    // Destroyed before the timer parameter, which keeps the scope's reference valid, and also when
    // the coroutine is destroyed in the middle of a wait.
    WaitScope scope(*timer, lease);
    if (!scope.Current()) co_return;
    while (!timer->DoTick()) co_await engine::Wait::Frame();
}

}  // namespace qvtools::utils
