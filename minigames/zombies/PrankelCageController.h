#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"
#include "world/character/Character.h"
#include "world/npc/PrankelStateMachineController.h"
#include "world/npc/states/IdleState.h"
#include "world/npc/states/MoveToState.h"
#include "world/npc/states/ReactionState.h"
#include "world/openables/Openable.h"

#include <memory>

namespace engine {
class Collider;
}

namespace game {

/// A Prankel locked in a cage in a zombie room: opening the cage door (it wants the cage key)
/// scores at once, and once the player has stepped out of the doorway the Prankel counts as
/// saved, walks out to its spot and laughs there until the room is reset.
class PrankelCageController : public PrankelStateMachineController {
public:
    static constexpr float kLaughMoveDelay = 1.0f;

    static inline engine::Event<PrankelCageController*> PrankelSaved;

    game::Character* CagedCharacter() const { return _character.Get(); }
    engine::Transform* TargetPosition() const { return _targetPosition.Get(); }
    Openable* Door() const { return _door.Get(); }
    bool PlayerAtDoor() const { return _playerAtDoor; }
    IdleState* Idle() const { return _idleState.get(); }
    MoveToState* MoveOut() const { return _moveState.get(); }
    ReactionState* Laugh() const { return _laughState.get(); }
    qvtools::statemachine::IState* CurrentState() const { return _stateMachine ? _stateMachine->CurrentState() : nullptr; }

    void Init() override;
    void Tick() override;
    void AddScore();
    /// Open and the doorway clear: lets the Prankel walk and says it is saved.
    bool CheckDoorOpen();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_character", _character);
        f("_targetPosition", _targetPosition);
        f("_door", _door);
    }

private:
    void SetAgentEnabled(bool enabled);

    engine::Ref<game::Character> _character;
    engine::Ref<engine::Transform> _targetPosition;
    engine::Ref<Openable> _door;
    std::unique_ptr<IdleState> _idleState;
    std::unique_ptr<MoveToState> _moveState;
    std::unique_ptr<ReactionState> _laughState;
    bool _playerAtDoor = false;
    engine::Subscription _doorOpened;
};

}  // namespace game
