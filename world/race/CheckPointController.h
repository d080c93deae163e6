#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"
#include "engine/routines/Routine.h"
#include "flow/ui/ViewConfig.h"

#include <vector>

namespace game {

class CheckPoint;
class GameTimer;

/// Owns a course of rings: after a one-second count-in it shows the race view and starts the
/// timer, judges every pass in order, wins on the last ring, loses on a skipped ring or when
/// the time runs out, and after a short pause goes back to the default view and switches its
/// own object off, which puts the course back at the start.
class CheckPointController : public engine::Component {
public:
    static constexpr float kCountIn = 1.0f;
    static constexpr float kWinWait = 6.0f;
    static constexpr float kLoseWait = 1.0f;

    engine::Event<> StartEvent;
    engine::Event<> WinEvent;
    engine::Event<> LoseEvent;
    engine::AuthoredEvent<> OnStart;
    engine::AuthoredEvent<> OnWin;
    engine::AuthoredEvent<> OnLose;
    /// The race has finished and the controller switches itself off.
    engine::AuthoredEvent<> CompleteEvent;
    engine::AuthoredEvent<> OnEnabled;
    engine::AuthoredEvent<> OnDisabled;

    /// The ring to pass next; none when the course is empty or every ring is passed.
    CheckPoint* NextCheckPoint() const;
    int CurrentIndex() const { return _currentIndex; }
    bool Started() const { return _started; }
    const std::vector<engine::Ref<CheckPoint>>& CheckPoints() const { return _checkPoints; }

    /// Starts the count-in and then the race.
    void StartRace();
    /// Puts the course back at its start, not started.
    void Reset();
    /// The finishing routine: after the wait, back to the default view and switched off.
    void OnComplete(float wait);
    void OnComplete() { OnComplete(kWinWait); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("OnStart", OnStart);
        f("OnWin", OnWin);
        f("OnLose", OnLose);
        f("CompleteEvent", CompleteEvent);
        f("OnEnabled", OnEnabled);
        f("OnDisabled", OnDisabled);
        f("_checkPoints", _checkPoints);
        f("_viewConfig", _viewConfig);
        f("_gameTimer", _gameTimer);
        f("_currentIndex", _currentIndex);
        f("_onlyNextCheckPointActive", _onlyNextCheckPointActive);
        f("_anyDirection", _anyDirection);
        f("_started", _started);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("StartRace", &CheckPointController::StartRace);
        m("Reset", &CheckPointController::Reset);
        m("OnComplete", static_cast<void (CheckPointController::*)()>(&CheckPointController::OnComplete));
    }

private:
    engine::Routine StartRaceRoutine();
    engine::Routine Finish(float wait);
    void Judge(CheckPoint* ring);
    void Advance(CheckPoint* ring);
    void Lose(CheckPoint* ring);
    void TimeOut();
    void ActivateRing(int index);
    void ShowOnlyLastFinishline();
    CheckPoint* Ring(int index) const;
    int Count() const { return static_cast<int>(_checkPoints.size()); }

    std::vector<engine::Ref<CheckPoint>> _checkPoints;
    engine::AssetRef<ViewConfig> _viewConfig;
    engine::Ref<GameTimer> _gameTimer;
    int _currentIndex = 0;
    bool _onlyNextCheckPointActive = false;
    bool _anyDirection = false;
    bool _started = false;

    std::vector<engine::Subscription> _ringSubscriptions;
    engine::Subscription _timerSubscription;
};

}  // namespace game
