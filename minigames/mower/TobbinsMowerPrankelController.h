#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Subscription.h"
#include "progression/customization/CharacterReaction.h"
#include "world/npc/PrankelStateMachineController.h"
#include "world/npc/ThrowerAiController.h"
#include "world/npc/states/IdleState.h"
#include "world/npc/states/MoveToState.h"
#include "world/triggers/CharacterPosition.h"

#include <memory>
#include <vector>

namespace game {

/// A Prankel standing by the lawn: it runs to the spot the last position trigger gave it,
/// laughs or sulks at the score and throws at the mower, Tobbin on every third step of a
/// streak, the others whenever their throw is ready once the run has gone on a while.
class TobbinsMowerPrankelController : public PrankelStateMachineController {
public:
    enum class Prankel { Tobbin = 0, Prankels = 1 };

    static constexpr float kArrivalDistance = 0.2f;
    static constexpr float kLeaveDistance = 1.0f;
    static constexpr int kStreakStep = 3;
    static constexpr int kGainReactionWindow = 25;
    static constexpr int kGainReactionPeriod = 120;

    Prankel Kind() const { return _prankel; }
    bool ThrowObject() const { return _throwObject; }
    float InitialDelay() const { return _initialDelay; }
    engine::Transform* TargetTransform() const { return _targetTransform.Get(); }
    ThrowerAiController* Thrower() const { return _throwerController.Get(); }
    IdleState* Idle() const { return _idleState.get(); }
    MoveToState* MoveTo() const { return _moveToState.get(); }

    void Init() override;
    void React(int total, int change);
    void SetPosition(const std::vector<CharacterPosition>& positions);
    void CheckPowerUp(int streak);
    /// Whether it should throw now.
    bool ThrowRule();

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        PrankelStateMachineController::Fields(f);
        f("_throwerController", _throwerController);
        f("_scoreGainReaction", _scoreGainReaction);
        f("_scoreLostReaction", _scoreLostReaction);
        f("_initialTransform", _initialTransform);
        f("_prankel", _prankel);
    }

private:
    /// From the Prankel to its spot; infinite without one.
    float DistanceToTarget() const;

    engine::Ref<ThrowerAiController> _throwerController;
    CharacterReaction _scoreGainReaction = CharacterReaction::Laugh;
    std::vector<CharacterReaction> _scoreLostReaction;
    engine::Ref<engine::Transform> _initialTransform;
    Prankel _prankel = Prankel::Tobbin;
    engine::Ref<engine::Transform> _targetTransform;
    float _initialDelay = 0.0f;
    std::unique_ptr<IdleState> _idleState;
    std::unique_ptr<MoveToState> _moveToState;
    bool _throwObject = false;

    engine::Subscription _scoreSubscription;
    engine::Subscription _positionSubscription;
    engine::Subscription _streakSubscription;
};

}  // namespace game

template <>
inline constexpr auto engine::kEnumNames<game::TobbinsMowerPrankelController::Prankel> =
    std::array<std::string_view, 2>{"Tobbin", "Prankels"};
