/*
 * Drives a dart-throwing character through a rise, a throw and a sink, as states of a machine that
 * Init rebuilds at each spawn. SetSpawn activates the object, places it and calls Init;
 * transitions then lead from the finished rise to the thrower, and to the sink once the thrower is
 * on cooldown. PrankelIsDone tells listeners that the sink is over. Meter events gate Tick through
 * a shared pause flag, while dart contacts reach BalloonHit from the thrower.
 */
#include "minigames/balloon_assault/BalloonPrankelController.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "flow/minigame/TimingMeterController.h"
#include "minigames/balloon_assault/Balloon.h"
#include "minigames/balloon_assault/BalloonHolder.h"
#include "world/throwing/ThrownObject.h"

namespace game {

ENGINE_COMPONENT(BalloonPrankelController);

namespace {

const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

}  // namespace

void BalloonPrankelController::Awake() {
    PrankelStateMachineController::Awake();
    _throwerAi = gameObject()->GetComponent<ThrowerAiController>();
    // Built once and kept across spawns, since OnEnable subscribes to this state's OnIsDone and
    // dereferences it without a check; Init replaces only the rise state.
    _spawnOutState = std::make_unique<MovePositionState>(transform(), -kUp);
    if (ThrowerAiController* thrower = _throwerAi.Get())
        _contact = thrower->OnContact.Subscribe(
            this, [this](ThrownObject* dart, const engine::Collision& collision) { BalloonHit(dart, collision); });
}

void BalloonPrankelController::OnEnable() {
    _sunk = _spawnOutState->OnIsDone.Subscribe(this, [this] { Despawn(); });
    _meterActive = TimingMeterController::MeterActive.Subscribe(this, [this] { Pause(); });
    _meterFinish = TimingMeterController::MeterFinish.Subscribe(this, [this] { Unpause(); });
}

void BalloonPrankelController::OnDisable() {
    _sunk.Reset();
    _meterActive.Reset();
    _meterFinish.Reset();
}

void BalloonPrankelController::OnDestroy() { _contact.Reset(); }

void BalloonPrankelController::SetSpawn(engine::Transform* spawn) {
    gameObject()->SetActive(true);
    // Must come before Init: the rise state takes its end from the position at entry. A spawn at
    // height 2 starts the rise at 1 and ends it at about 2.
    if (spawn) transform()->SetPosition(spawn->position() - kUp);
    Init();
}

void BalloonPrankelController::Init() {
    auto machine = std::make_unique<qvtools::statemachine::StateMachine>();
    _spawnInState = std::make_unique<MovePositionState>(transform(), kUp);
    ThrowerAiController* thrower = _throwerAi.Get();
    if (thrower) thrower->Init();
    MovePositionState* in = _spawnInState.get();
    MovePositionState* out = _spawnOutState.get();
    if (thrower) {
        machine->AddTransition(in, thrower, [in] { return in->IsDone(); });
        machine->AddTransition(thrower, out, [this] { return _throwerAi && _throwerAi->OnCooldown(); });
    } else {
        // With no thrower there is nothing to wait for, so a finished rise leads straight into the
        // sink.
        machine->AddTransition(in, out, [in] { return in->IsDone(); });
    }
    // This condition has a side effect: when it holds, CheckIfFinished has also raised
    // PrankelIsDone.
    machine->AddTransition(out, in, [this] { return CheckIfFinished(); });
    _stateMachine = std::move(machine);
    _stateMachine->SetState(in);
    if (SFXDefinition* sound = _spawnSFX.Get()) sound->Play();
}

void BalloonPrankelController::Tick() {
    if (!_paused) PrankelStateMachineController::Tick();
}

bool BalloonPrankelController::CheckIfFinished() {
    if (!_spawnOutState->IsDone()) return false;
    PrankelIsDone.Raise(this);
    return true;
}

void BalloonPrankelController::Despawn() { PrankelIsDone.Raise(this); }

void BalloonPrankelController::BalloonHit(ThrownObject*, const engine::Collision& collision) {
    engine::GameObject* struck = collision.gameObject();
    if (!struck) return;
    if (BalloonHolder* holder = struck->GetComponentInChildren<BalloonHolder>()) {
        game::Character* character = holder->Character();
        Movement* mover = character ? character->GetMovement() : nullptr;
        // A character still stunned from an earlier hit loses no further balloon, and the balloon
        // test below is skipped too.
        if (mover && mover->Stunned()) return;
        holder->PopLastBalloon();
        if (character) character->Stun(kStunSeconds);
        return;
    }
    if (Balloon* balloon = struck->GetComponent<Balloon>()) {
        // Read before Hit, so the stun below doesn't depend on what Hit does to the balloon's link
        // to its holder.
        BalloonHolder* owner = dynamic_cast<BalloonHolder*>(balloon->Holder());
        balloon->Hit();
        if (owner && owner->IsPlayers())
            if (game::Player* player = Player()) player->Stun(kStunSeconds);
    }
}

}  // namespace game
