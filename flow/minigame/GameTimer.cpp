/*
 * Drives a countdown by adding frame time in a routine until the length is reached. Starting,
 * pausing and resuming act on the routine and keep the elapsed time, while SetActive, Reset and
 * Stop also zero it.
 */
#include "flow/minigame/GameTimer.h"

#include "engine/Time.h"
#include "engine/serialization/Register.h"

#include <algorithm>
#include <cmath>

namespace game {

ENGINE_COMPONENT(GameTimer);

double GameTimer::TimeLeft() const {
    double left = static_cast<double>(_timerLength) - static_cast<double>(_timer);
    return std::round(left * 1000.0) / 1000.0;
}

engine::Routine GameTimer::RunTimer() {
    // Without a positive length Duration is 1 at once, so completion is raised without waiting a
    // frame.
    while (Duration() < 1.0f) {
        _timer += engine::Time::deltaTime;
        co_await engine::Wait::Frame();
    }
    TimerComplete.Raise();
}

void GameTimer::SetActive() {
    _active = this;
    _timer = 0.0f;
    if (_timerRoutine.IsValid()) StopRoutine(_timerRoutine);
    ChangeActiveTimer.Raise(this);
}

void GameTimer::StartTimer(float) {
    // A routine already counting is stopped first; two together would add the frame time twice.
    if (_timerRoutine.IsValid()) StopRoutine(_timerRoutine);
    _timerRoutine = StartRoutine(RunTimer());
}

void GameTimer::Pause() {
    if (_timerRoutine.IsValid()) StopRoutine(_timerRoutine);
}

void GameTimer::Resume() {
    if (_timerRoutine.IsValid() && !_timerRoutine.IsRunning()) StartRoutine(_timerRoutine);
}

void GameTimer::Reset() {
    _timer = 0.0f;
    if (_timerRoutine.IsValid()) StopRoutine(_timerRoutine);
}

void GameTimer::Stop() {
    _active = nullptr;
    _timer = 0.0f;
    if (_timerRoutine.IsValid()) StopRoutine(_timerRoutine);
    ChangeActiveTimer.Raise(nullptr);
}

// At 20 seconds elapsed, Modify(5) gives 15. The inner max keeps the upper bound from falling
// below 0, which clamp does not allow.
void GameTimer::Modify(float amount) { _timer = std::clamp(_timer - amount, 0.0f, std::max(_timerLength, 0.0f)); }

}  // namespace game
