/*
 * Runs one pooled mole from spawn to hole: it owns the state machine, the puddle routine, the jump
 * and the scoring, while the states steer the body. Init starts a life and Tick advances it until
 * Reset, reached directly or through OnDisable, ends it. Peeing links the routine to the machine:
 * the action state gives way to flight as soon as it turns false. The exit state's event leads to
 * OnExited, which hands the mole back and hides it.
 */
#include "minigames/mower/Mole.h"

#include "engine/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "engine/tween/Tweening.h"
#include "engine/util/Random.h"
#include "flow/minigame/MinigameManager.h"
#include "minigames/mower/MoleStates.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace game {

ENGINE_COMPONENT(Mole);

// Constructor and destructor are defined here because the header only declares the state classes,
// and the unique_ptr members need their full types to delete them.
Mole::Mole() = default;
Mole::~Mole() = default;

// --- set-up ---

void Mole::Awake() { _baseMovement = gameObject()->GetComponent<game::BaseMovement>(); }

// Leaves the mole hidden until Init shows it. It has to run before the first Init, or it would
// hide a mole that has just begun its life.
void Mole::Start() {
    if (game::BaseMovement* mover = _baseMovement.Get()) mover->BindConfig();
    gameObject()->SetActive(false);
}

void Mole::OnDisable() { Reset(); }

void Mole::SetTarget(Paintable* paintable) {
    if (RaycastPainter* painter = _painter.Get()) painter->SetTarget(paintable);
}

// --- a life ---

void Mole::Init(engine::Transform* target, const std::vector<engine::Ref<engine::Transform>>& spawns,
                engine::Transform* playerTransform) {
    (void)target;  // it only reserved the spawn in the manager
    // The jump's ending captures the spawn state, which BuildStates is about to replace.
    KillJump();  // the last life's states are about to go
    gameObject()->SetActive(true);
    if (game::BaseMovement* mover = _baseMovement.Get()) {
        mover->BindConfig();
        mover->Reset();
    }
    _player = playerTransform;
    if (RaycastPainter* painter = _painter.Get()) painter->SetEnabled(false);
    _stateMachine = std::make_unique<qvtools::statemachine::StateMachine>();
    // Needs _player, set above, and so does BuildStates, which hands it to the flee state.
    Target = DrawTargetNearPlayer();
    Peed = false;
    Fleeing = false;
    BuildStates(spawns);
    AddTransitions();
    _stateMachine->SetState(_spawnState.get());
    _initialized = true;
}

// The draw is a disc of radius 5 on the ground plane. With the mower at (10, 0, 10) and a draw of
// (0.6, -0.8), the offset is (3, -4) and the point (13, 0, 6) before it is moved onto the mesh.
// Without a mower the disc lies around the origin.
glm::vec3 Mole::DrawTargetNearPlayer() const {
    const engine::Transform* player = _player.Get();
    const glm::vec3 centre = player ? player->position() : glm::vec3(0.0f);
    const glm::vec2 offset = engine::Random::InsideUnitCircle() * kTargetSpread;
    return OnMesh({centre.x + offset.x, centre.y, centre.z + offset.y});
}

void Mole::BuildStates(const std::vector<engine::Ref<engine::Transform>>& spawns) {
    _spawnState = std::make_unique<SpawnState>(*this);
    _moveState = std::make_unique<MoveState>(*this);
    _fleeState = std::make_unique<FleeState>(*this, _player.Get(), spawns);
    _actionState = std::make_unique<ActionState>(*this);
    _exitState = std::make_unique<ExitState>(*this);
    // The events belong to state objects made anew, so both subscriptions are renewed with each
    // life.
    _fleeSubscription = _fleeState->Flee.Subscribe(this, [this] { OnFlee(); });
    _exitedSubscription = _exitState->Exited.Subscribe(this, [this] { OnExited(); });
}

void Mole::AddTransitions() {
    auto& machine = *_stateMachine;
    machine.AddTransition(_spawnState.get(), _moveState.get(), [this] { return _spawnState->IsDone; });
    machine.AddTransition(_moveState.get(), _actionState.get(),
                          [this] { return glm::distance(transform()->position(), Target) <= kArrivalDistance; });
    // A puddle that runs its full course leads here too, so the mole flees, and pays for it in
    // OnFlee, even if the mower never came near.
    machine.AddTransition(_actionState.get(), _fleeState.get(), [this] { return !Peeing; });
    machine.AddTransition(_fleeState.get(), _exitState.get(), [this] { return _fleeState->AtExit; });
    machine.AddAnyTransition(_fleeState.get(), [this] { return CheckForPlayer(); });
}

void Mole::Tick() {
    if (_initialized && _stateMachine && _stateMachine->CurrentState()) _stateMachine->Tick();
}

// Hiding the mole can run OnDisable, which calls back into this method; _resetting stops the
// second pass. The machine and states are left standing, since this can happen inside the
// machine's own tick when the exit state is entered. Init replaces them later.
void Mole::Reset() {
    if (_resetting) return;
    _resetting = true;
    KillJump();
    if (game::BaseMovement* mover = _baseMovement.Get()) mover->Reset();
    _initialized = false;
    // A life cut short leaves no marker or alarm standing in the lawn.
    StowEffect(_targetEffect.Get());
    StowEffect(_alertEffect.Get());
    gameObject()->SetActive(false);
    Peeing = false;
    Peed = false;
    _resetting = false;
}

void Mole::StowEffect(engine::GameObject* effect) {
    // A mole going with its scene must not take in an object the scene is about to destroy apart.
    if (!effect || IsDestroyPending() || effect->IsDestroyPending()) return;
    effect->SetActive(false);
    effect->transform()->SetParent(transform(), true);
}

// Returns true at exactly the flee range as well. The stopped routine no longer reaches its own
// StartTimer, so the puddle's wait is started here, but only for a puddle that is showing and not
// already counting down.
bool Mole::CheckForPlayer() {
    const engine::Transform* player = _player.Get();
    if (!player || glm::distance(transform()->position(), player->position()) > _fleeRange) return false;
    StopAction();
    MoleObstacle* trap = _trap.Get();
    if (trap && trap->gameObject()->activeSelf() && !trap->TimerStarted()) trap->StartTimer();
    Peeing = false;
    if (RaycastPainter* painter = _painter.Get()) painter->SetEnabled(false);
    return true;
}

// --- the puddle ---

void Mole::Action() {
    StopAction();
    // Set before the routine starts, because its loop runs only while this holds.
    Peeing = true;
    RaycastPainter* painter = _painter.Get();
    if (painter) {
        painter->SetEnabled(true);
        painter->SetRadius(0.0f);
    }
    if (MoleObstacle* trap = _trap.Get()) trap->Scale(0.0f);
    _actionRoutine = StartRoutine(RunAction());
}

void Mole::StopAction() {
    if (_actionRoutine.IsValid()) StopRoutine(_actionRoutine);
    _actionRoutine = engine::Routine();
}

engine::Routine Mole::RunAction() {
    // Set before the puddle has any size, so a mole chased off during its first frame already
    // counts as having peed.
    Peed = true;
    if (MoleObstacle* trap = _trap.Get()) {
        // Shown first, then Set: hiding had shrunk the puddle to nothing, and Set gives it back
        // its size and leaves it on the lawn.
        trap->gameObject()->SetActive(true);
        trap->Set(this);
    }
    float counter = 0.0f;
    // The counter runs to its end in one second of frames, whatever the duration says.
    while (counter < _actionDuration && Peeing) {
        counter += engine::Time::deltaTime * _actionDuration;
        // With a duration of 2, a target radius of 1 and frames of 0.25 seconds, the counter gains
        // 0.5 a frame and the radius goes 0.25, 0.5, 0.75, 1. The clamp holds back a last frame
        // that overshoots. A duration of zero skips the loop, so it never divides.
        const float radius = std::clamp(_targetPaintRadius * counter / _actionDuration, 0.0f, _targetPaintRadius);
        // The references are read again on each pass, as the objects may have gone during the wait
        // for the frame.
        if (RaycastPainter* painter = _painter.Get()) painter->SetRadius(radius);
        if (MoleObstacle* trap = _trap.Get()) trap->Scale(radius);
        if (RaycastPainter* painter = _painter.Get()) painter->Paint();
        co_await engine::Wait::Frame();
    }
    if (MoleObstacle* trap = _trap.Get()) trap->StartTimer();
    Peeing = false;
}

// --- flight ---

void Mole::OnFlee() {
    MinigameManager* run = MinigameManager::Instance.Get();
    // Peed decides between penalty and reward. Fleeing lets the reward and Scared through once in
    // a life, even if the flee state is entered again.
    if (Peed) {
        if (run) run->AddScore(AwardPoints::MinusMinor, _scoreTarget.Get(), StreakType::Lost, 1.0f);
    } else if (!Fleeing) {
        Fleeing = true;
        if (run) run->AddScore(AwardPoints::AddMajor, _scoreTarget.Get(), StreakType::Add, 1.0f);
        Scared.Raise();
    }
}

void Mole::OnExited() {
    // A handler must not call Init on this mole straight away: the hiding that follows would end
    // the new life.
    Despawned.Raise(this);
    gameObject()->SetActive(false);
}

// --- helpers ---

glm::vec3 Mole::OnMesh(const glm::vec3& point) {
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(point, hit, engine::NavMesh::kNoDistanceLimit, engine::NavMesh::kAllAreas)) return hit.position;
    return point;
}

void Mole::Jump(const glm::vec3& landing, float height, float seconds, std::function<void()> done) {
    // One jump at a time: the earlier one is stopped so that its ending cannot run during the new
    // one.
    KillJump();
    _jump = engine::Tweening::Jump(transform(), landing, height, 1, seconds)->OnComplete(std::move(done));
}

void Mole::KillJump() {
    if (_jump) _jump->Kill();
    _jump.reset();
}

void Mole::Play(const engine::AssetRef<SFXDefinition>& sound) {
    if (SFXDefinition* sfx = sound.Get()) sfx->Play();
}

}  // namespace game
