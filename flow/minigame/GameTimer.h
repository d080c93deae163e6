#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/routines/Routine.h"

namespace game {

/// The clock of a timed run: counts elapsed time up by the frame time until it reaches its
/// length, then raises TimerComplete once. One timer at a time is the active one, which the
/// HUD's timer view follows.
class GameTimer : public engine::Component {
public:
    /// Raised with the timer that became active, or with none when the active one stops.
    static inline engine::Event<GameTimer*> ChangeActiveTimer;
    static GameTimer* Active() { return _active.Get(); }
    static void SetActiveTimer(GameTimer* timer) { _active = timer; }

    engine::Event<> TimerComplete;

    float Length() const { return _timerLength; }
    /// Progress from 0 to 1; a timer without a positive length counts as done.
    float Duration() const { return _timerLength > 0.0f ? _timer / _timerLength : 1.0f; }
    /// Seconds left, rounded to the millisecond (a little negative after an overshooting frame).
    double TimeLeft() const;
    float Elapsed() const { return _timer; }

    void SetActive();
    /// Counts on from the current elapsed time; the delay is not used (callers pass 0).
    void StartTimer(float delay = 0.0f);
    void Pause();
    void Resume();
    void Reset();
    void Stop();
    /// Gives time back (positive) or takes it away (negative), within [0, length].
    void Modify(float amount);

    template <class F>
    void Fields(F& f) {
        f("_timerLength", _timerLength);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("SetActive", &GameTimer::SetActive);
        m("StartTimer", &GameTimer::StartTimer);
        m("Pause", &GameTimer::Pause);
        m("Resume", &GameTimer::Resume);
        m("Reset", &GameTimer::Reset);
        m("Stop", &GameTimer::Stop);
        m("Modify", &GameTimer::Modify);
    }

private:
    engine::Routine RunTimer();

    static inline engine::Ref<GameTimer> _active;
    float _timerLength = 60.0f;
    float _timer = 0.0f;
    engine::Routine _timerRoutine;
};

}  // namespace game
