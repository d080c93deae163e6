/*
 * Runs a race over an ordered list of rings. Enabling subscribes to the rings and the timer;
 * StartRace waits out the count-in, then starts the timer and shows the race view. A ring's pass
 * arrives in Judge, which uses the current index and the started flag to advance, lose or forget
 * it. Win, loss and time-out all end in Finish, which switches the object off, and OnDisable then
 * resets the course.
 */
#include "world/race/CheckPointController.h"

#include "engine/core/GameObject.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "flow/minigame/GameTimer.h"
#include "flow/ui/UIManager.h"
#include "world/race/CheckPoint.h"

namespace game {

ENGINE_COMPONENT(CheckPointController);

void CheckPointController::Awake() { Reset(); }

CheckPoint* CheckPointController::Ring(int index) const {
    // An index outside the course gives null, which Advance relies on when it steps past the last
    // ring.
    return index >= 0 && index < Count() ? _checkPoints[static_cast<size_t>(index)].Get() : nullptr;
}

CheckPoint* CheckPointController::NextCheckPoint() const { return Ring(_currentIndex); }

void CheckPointController::Reset() {
    _currentIndex = 0;
    // A won race left marked started would judge the next count-in's stray pass as a skip.
    _started = false;
    for (int i = 0; i < Count(); ++i) {
        CheckPoint* ring = Ring(i);
        if (!ring) continue;
        ring->Reset();
        ring->SetDirectionConcern(_anyDirection);
        // The index is 0 by now, so only the first ring stays on; ActivateRing brings in the
        // others as their turn comes.
        if (_onlyNextCheckPointActive) ring->gameObject()->SetActive(i == _currentIndex);
    }
    if (GameTimer* timer = _gameTimer.Get()) {
        timer->Stop();
        timer->Reset();
    }
}

void CheckPointController::OnEnable() {
    // Old subscriptions go first, so that enabling again cannot make one pass reach Judge twice.
    _ringSubscriptions.clear();
    for (const auto& ref : _checkPoints) {
        CheckPoint* ring = ref.Get();
        if (!ring) continue;
        ring->SetDirectionConcern(_anyDirection);
        _ringSubscriptions.push_back(ring->OnCrossed.Subscribe(this, [this](CheckPoint* crossed) { Judge(crossed); }));
    }
    if (GameTimer* timer = _gameTimer.Get()) _timerSubscription = timer->TimerComplete.Subscribe(this, [this] { TimeOut(); });
    for (const auto& ref : _checkPoints) {
        if (CheckPoint* ring = ref.Get()) ring->Reset();
    }
    ShowOnlyLastFinishline();
    OnEnabled.Invoke();
}

void CheckPointController::OnDisable() {
    _ringSubscriptions.clear();
    Reset();
    _timerSubscription.Reset();
    OnDisabled.Invoke();
}

void CheckPointController::ShowOnlyLastFinishline() {
    for (int i = 0; i < Count(); ++i) {
        if (CheckPoint* ring = Ring(i)) ring->SetFinishline(i == Count() - 1);
    }
}

void CheckPointController::StartRace() { StartRoutine(StartRaceRoutine()); }

engine::Routine CheckPointController::StartRaceRoutine() {
    co_await engine::Wait::Seconds(kCountIn);
    for (const auto& ref : _checkPoints) {
        if (CheckPoint* ring = ref.Get()) ring->Reset();
    }
    ShowOnlyLastFinishline();
    if (GameTimer* timer = _gameTimer.Get()) {
        timer->SetActive();
        timer->StartTimer();
    }
    if (UIManager* ui = UIManager::Instance.Get(); ui && _viewConfig) ui->TransitionView(_viewConfig.Get());
    ActivateRing(_currentIndex);
    OnStart.Invoke();
    StartEvent.Raise();
}

void CheckPointController::ActivateRing(int index) {
    if (CheckPoint* ring = Ring(index)) ring->gameObject()->SetActive(true);
}

void CheckPointController::Judge(CheckPoint* ring) {
    if (!ring) return;
    if (ring == NextCheckPoint()) {
        // The first ring opens the race: the started flag is raised only here, so passing a later
        // ring before it is no skip, and the index moves straight to 1.
        if (!_started && _currentIndex == 0) {
            _currentIndex = 1;
            ring->Success();
            _started = true;
            ActivateRing(_currentIndex);
            return;
        }
        if (_started && ring->Complete()) {
            Advance(ring);
            return;
        }
    } else if (!ring->Crossed() && _started) {
        Lose(ring);
        return;
    }
    // A pass that is not judged is forgotten, so the ring still counts when it is passed
    // again in its turn (a stray pass before the start would otherwise leave it dead).
    ring->ClearComplete();
}

void CheckPointController::Advance(CheckPoint* ring) {
    ring->Success();
    ++_currentIndex;
    ActivateRing(_currentIndex);
    // In a course of three rings the first pass sets the index to 1, the second makes it 2, and
    // the third makes it 3, which equals the count and wins.
    if (_currentIndex != Count()) return;
    if (GameTimer* timer = _gameTimer.Get()) timer->Pause();
    OnWin.Invoke();
    WinEvent.Raise();
    OnComplete(kWinWait);
}

void CheckPointController::Lose(CheckPoint* ring) {
    if (GameTimer* timer = _gameTimer.Get()) timer->Pause();
    // Lowered before the listeners run, so a pass during the closing wait is not judged as another
    // skip. The index is above 0 here, so the opening branch in Judge cannot start a new race
    // before Reset.
    _started = false;
    ring->Fail();
    OnLose.Invoke();
    LoseEvent.Raise();
    OnComplete(kLoseWait);
}

void CheckPointController::TimeOut() {
    _started = false;
    for (const auto& ref : _checkPoints) {
        if (CheckPoint* ring = ref.Get()) ring->Fail();
    }
    OnComplete(kLoseWait);
    OnLose.Invoke();
    LoseEvent.Raise();
}

void CheckPointController::OnComplete(float wait) { StartRoutine(Finish(wait)); }

engine::Routine CheckPointController::Finish(float wait) {
    co_await engine::Wait::Seconds(wait);
    if (GameTimer* timer = _gameTimer.Get()) timer->Stop();
    if (UIManager* ui = UIManager::Instance.Get()) ui->SetDefaultView();
    // Switching off resets the course and stops this routine's siblings; this run ends here.
    gameObject()->SetActive(false);
    // Raised after the switch-off, so listeners find the course already reset.
    CompleteEvent.Invoke();
}

}  // namespace game
