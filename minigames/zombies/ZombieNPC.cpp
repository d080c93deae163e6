/*
 * Runs one zombie through four states: idle, chase, catch and the walk home. Init builds the
 * states and the machine, and Tick does nothing with them until it has. Coming within reach of the
 * player starts a timed routine that runs beside the machine and, if the player is still near at
 * its end, raises the shared CaughtPlayer event. Enabled zombies listen to that event, the raiser
 * included, and head home through ResetCatch. No distance rule leads out of the catch state, so
 * the routine or ResetCatch has to move the zombie on.
 */
#include "minigames/zombies/ZombieNPC.h"

#include "engine/animation/Animator.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"

#include <glm/geometric.hpp>

#include <limits>

namespace game {

ENGINE_COMPONENT(ZombieNPC);

// --- states ---

ZombieNPC::ChaseState::ChaseState(game::Character* character, engine::Transform* target)
    : _character(character), _target(target) {}

// The destination is given again on each tick because the target moves; without a character, mover
// or target the tick does nothing.
void ZombieNPC::ChaseState::Tick() {
    game::Character* character = _character.Get();
    engine::Transform* target = _target.Get();
    Movement* mover = character ? character->GetMovement() : nullptr;
    if (mover && target) mover->MoveTo(target->position(), true);
}

void ZombieNPC::ChaseState::OnExit() {
    game::Character* character = _character.Get();
    if (Movement* mover = character ? character->GetMovement() : nullptr) mover->UseSecondaryMovement(false);
}

// --- the zombie ---

void ZombieNPC::Awake() {
    _player = engine::FindObjectOfType<game::Player>();
    _character = gameObject()->GetComponent<game::Character>();
    _awarenessController = gameObject()->GetComponent<AwarenessController>();
    if (game::Player* player = _player.Get()) {
        glm::vec3 toPlayer = player->transform()->position() - transform()->position();
        // Dropping the height keeps the zombie upright. The length check covers a player straight
        // above or below, where normalising a zero vector would give NaN.
        toPlayer.y = 0.0f;
        if (glm::length(toPlayer) > 1e-4f) transform()->SetForward(glm::normalize(toPlayer));
    }
}

// The event is shared by all zombies, so one catch resets each enabled one, not just the zombie
// that made it.
void ZombieNPC::OnEnable() { _caught = CaughtPlayer.Subscribe(this, [this] { ResetCatch(); }); }

void ZombieNPC::OnDisable() { _caught.Reset(); }

void ZombieNPC::OnDestroy() {
    // Its home marker was handed to the room: it goes with the zombie.
    if (engine::Transform* spawn = _spawn.Get(); spawn && spawn->gameObject() != gameObject())
        engine::Object::Destroy(spawn->gameObject());
}

Movement* ZombieNPC::Mover() const {
    game::Character* character = _character.Get();
    return character ? character->GetMovement() : nullptr;
}

bool ZombieNPC::Stunned() const {
    Movement* mover = Mover();
    return mover && mover->Stunned();
}

// With no player the distance is infinite, so the chase and catch tests fail without a null check
// of their own.
float ZombieNPC::DistanceToPlayer() const {
    game::Player* player = _player.Get();
    if (!player) return std::numeric_limits<float>::infinity();
    return glm::distance(player->transform()->position(), transform()->position());
}

void ZombieNPC::Init() {
    StopRoutine(_catchRoutine);
    _rotateTowardsPlayer = false;
    // The old machine is replaced before the states below, since it was given raw pointers to the
    // old ones.
    _stateMachine = std::make_unique<qvtools::statemachine::StateMachine>();
    _stateMachine->Debugging = Debugging;
    // Home stays where the zombie was put, whatever the zombie does.
    if (engine::Transform* spawn = _spawn.Get(); spawn && spawn->parent() != transform()->parent())
        spawn->SetParent(transform()->parent(), true);
    game::Player* player = _player.Get();
    if (AwarenessController* awareness = _awarenessController.Get()) awareness->SetTarget(player);
    game::Character* character = _character.Get();
    _idleState = std::make_unique<IdleState>(character, nullptr);
    _moveState = std::make_unique<MoveToState>(character, _spawn.Get(), false);
    _chaseState = std::make_unique<ChaseState>(character, player ? player->transform() : nullptr);
    _catchState = std::make_unique<CatchState>([this] { Catch(); });
    auto& machine = *_stateMachine;
    machine.AddAnyTransition(_idleState.get(), [this] { return Stunned(); });
    // Distance starts a chase but does not end it: with the default of 5, a player at 4.9 sets it
    // off and is still followed at 8.
    machine.AddTransition(_idleState.get(), _chaseState.get(), [this] { return DistanceToPlayer() <= _chaseDistance && !Stunned(); });
    machine.AddTransition(_chaseState.get(), _catchState.get(), [this] { return DistanceToPlayer() <= _catchDistance && !Stunned(); });
    // The walk home has no transition to the chase, so a zombie sent home ignores the player until
    // it is near its marker or a stun puts it in idle.
    machine.AddTransition(_moveState.get(), _idleState.get(), [this] { return _moveState->AtTarget(kHomeArrival); });
    machine.SetState(_idleState.get());
}

void ZombieNPC::Tick() {
    if (_stateMachine && _stateMachine->CurrentState()) _stateMachine->Tick();
    // The catch state's own tick is empty, so turning toward the player during the wind-up is done
    // here, outside the machine.
    if (!_rotateTowardsPlayer) return;
    game::Player* player = _player.Get();
    if (Movement* mover = Mover(); mover && player) mover->RotateTowardsTarget(player->transform()->position());
}

void ZombieNPC::Catch() {
    if (_catchRoutine.IsRunning()) return;
    _catchRoutine = StartRoutine(CatchRoutine());
}

engine::Routine ZombieNPC::CatchRoutine() {
    _rotateTowardsPlayer = true;
    if (Movement* mover = Mover()) {
        mover->StopAgent();
        mover->SetMoveDelay(kCatchMoveDelay);
    }
    if (game::Character* character = _character.Get())
        if (engine::Animator* animator = character->GetAnimator()) animator->SetTrigger("Action");
    co_await engine::Wait::Seconds(kWindUpSeconds);
    // Reach and stun are tested again after the wind-up. With the default reach of 1, a player who
    // was 0.9 away and is now 1.5 away has escaped and is chased again.
    if (DistanceToPlayer() <= _catchDistance && !Stunned()) {
        _raisingCatch = true;
        CaughtPlayer.Raise();
        _raisingCatch = false;
    } else if (_stateMachine) {
        _stateMachine->SetState(_chaseState.get());
    }
    _rotateTowardsPlayer = false;
}

void ZombieNPC::ResetCatch() {
    // A wind-up left running would chase again or catch a second time once it ends.
    if (!_raisingCatch) StopRoutine(_catchRoutine);
    _rotateTowardsPlayer = false;
    if (_stateMachine && _moveState) _stateMachine->SetState(_moveState.get());
}

void ZombieNPC::Stun(float duration) {
    if (game::Character* character = _character.Get()) character->Stun(duration);
}

}  // namespace game
