#pragma once

#include "core/statemachine/IState.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Subscription.h"
#include "world/npc/PrankelStateMachineController.h"
#include "world/npc/states/MoveToState.h"
#include "world/throwing/ThrowTarget.h"

#include <functional>
#include <memory>
#include <vector>

namespace game {

class ThrownObject;

/// A Prankel that walks one lane of the aisle once, pushing a cart of its own, from its start
/// to its end, where it leaves (its object goes). Rolls in its cart score with the streak.
class TPSwishPrankelController : public PrankelStateMachineController {
public:
    /// The state at the lane's end: entering it calls its callbacks in order.
    class ExitState : public qvtools::statemachine::IState {
    public:
        std::vector<std::function<void()>> Exited;
        void OnEnter() override;
        void Tick() override {}
        void OnExit() override {}
        std::string ToString() const override { return "ExitState"; }
    };

    static constexpr float kArrived = 0.2f;

    void Init() override;
    /// At the lane's start, facing its end.
    void Set();
    /// Leaves the aisle: its object goes.
    void Exit();
    void SetPositions(engine::Transform* start, engine::Transform* end);
    /// Scores a roll that landed in its cart, and clears the roll away.
    void HandlePoints(ThrownObject* thrown, int points);

    ThrowTarget* Target() const { return _target.Get(); }
    MoveToState* MoveState() const { return _moveToState.get(); }
    ExitState* Exiting() const { return _exitState.get(); }

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        PrankelStateMachineController::Fields(f);
        f("_target", _target);
        f("_startTransform", _startTransform);
        f("_endTransform", _endTransform);
    }
    template <class M>
    static void Methods(M& m) {
        PrankelStateMachineController::Methods(m);
        m("Exit", &TPSwishPrankelController::Exit);
        m("Set", &TPSwishPrankelController::Set);
    }

private:
    engine::Ref<ThrowTarget> _target;
    engine::Ref<engine::Transform> _startTransform;
    engine::Ref<engine::Transform> _endTransform;
    std::unique_ptr<MoveToState> _moveToState;
    std::unique_ptr<ExitState> _exitState;
    engine::Subscription _targetSubscription;
};

}  // namespace game
