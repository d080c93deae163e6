/*
 * Walks one Prankel from a start to an end point, scores what lands in its cart on the way and
 * switches it off on arrival. Init places it, then builds a machine of two states: moving, then
 * leaving, whose callbacks call Exit. Cart hits come apart from that machine, through a
 * subscription held only while the component is enabled.
 */
#include "minigames/tp_swish/TPSwishPrankelController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/serialization/Register.h"
#include "flow/minigame/MinigameManager.h"
#include "world/throwing/ThrownObject.h"

namespace game {

ENGINE_COMPONENT(TPSwishPrankelController);

namespace {

constexpr float kClearDelay = 0.1f;

}  // namespace

void TPSwishPrankelController::ExitState::OnEnter() {
    auto callbacks = Exited;  // a callback may change the list
    for (const auto& callback : callbacks) {
        if (callback) callback();
    }
}

void TPSwishPrankelController::OnEnable() {
    if (ThrowTarget* target = _target.Get())
        _targetSubscription = target->TargetHit.Subscribe(this, [this](ThrownObject* thrown, int points) { HandlePoints(thrown, points); });
}

void TPSwishPrankelController::OnDisable() { _targetSubscription.Reset(); }

void TPSwishPrankelController::Init() {
    // The old exit state goes with the old machine; it must not send this one away.
    if (_exitState) _exitState->Exited.clear();
    Set();
    // The machine is replaced before the states, since the old one was given bare pointers to the
    // states that the next two lines destroy.
    _stateMachine = std::make_unique<qvtools::statemachine::StateMachine>();
    _moveToState = std::make_unique<MoveToState>(Character(), _endTransform.Get(), false);
    _exitState = std::make_unique<ExitState>();
    _exitState->Exited.push_back([] {});
    _exitState->Exited.push_back([this] { Exit(); });
    _stateMachine->AddTransition(_moveToState.get(), _exitState.get(), [this] { return _moveToState->AtTarget(kArrived); });
    _stateMachine->SetState(_moveToState.get());
}

void TPSwishPrankelController::Set() {
    engine::NavMeshAgent* agent = gameObject()->GetComponent<engine::NavMeshAgent>();
    if (agent) agent->SetEnabled(false);
    if (engine::Transform* start = _startTransform.Get()) transform()->SetPosition(start->position());
    // Done after the move, so that the facing is taken from the start point and not from the old
    // place.
    if (engine::Transform* end = _endTransform.Get()) transform()->LookAt(end->position());
    if (agent) agent->SetEnabled(true);
}

void TPSwishPrankelController::Exit() { gameObject()->SetActive(false); }

// Init hands the end to the MoveToState it builds, so a new end steers the walk only after another
// Init.
void TPSwishPrankelController::SetPositions(engine::Transform* start, engine::Transform* end) {
    _startTransform = start;
    _endTransform = end;
}

void TPSwishPrankelController::HandlePoints(ThrownObject* thrown, int points) {
    if (!thrown) return;
    // With no run going the roll is still cleared away, just not scored.
    if (MinigameManager* run = MinigameManager::Instance.Get()) run->AddScore(points, thrown->transform(), StreakType::Add, 1.0f);
    engine::Object::Destroy(thrown->gameObject(), kClearDelay);
}

}  // namespace game
