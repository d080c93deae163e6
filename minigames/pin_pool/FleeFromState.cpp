/*
 * The flee state of a pool swimmer: it stands stunned for a pause, then swims away from whatever
 * scared it. OnEnter fixes the start, direction and destination, then starts a routine on the
 * character that waits, sends the mover off and lifts the stun. Until then Tick does nothing;
 * after arrival it runs the finish timer down.
 */
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/routines/Wait.h"
#include "engine/util/VectorMath.h"
#include "minigames/pin_pool/PoolSwimmerNpc.h"

namespace game {

PoolSwimmerNpc::FleeFromState::FleeFromState(PoolSwimmerNpc& poolNpc, game::Character* character)
    : _poolNpc(poolNpc), _character(character) {}

PoolSwimmerNpc::FleeFromState::~FleeFromState() { StopRoutine(); }

// The routine runs on the character but uses this state's members, so it has to end before the
// state is destroyed or entered again. If the character is gone, only the handle is dropped.
void PoolSwimmerNpc::FleeFromState::StopRoutine() {
    if (!_routine.IsValid()) return;
    if (game::Character* character = _character.Get()) character->StopRoutine(_routine);
    _routine = engine::Routine();
}

void PoolSwimmerNpc::FleeFromState::OnEnter() {
    game::Character* character = _character.Get();
    if (!character) return;
    _startPosition = character->transform()->position();
    _isStunned = true;
    _timer = _poolNpc.FleeFinishTime();
    if (Movement* mover = character->GetMovement()) mover->StopAgent();
    character->BadReaction();
    engine::Transform* scarer = _scarer.Get();
    // A shout from right on top of the swimmer has no direction: it stays where it is.
    _direction = scarer ? engine::SafeNormalize(engine::Horizontal(_startPosition - scarer->position())) : glm::vec3(0.0f);
    // Reads the start position and direction set just above, so it has to come after them.
    _destination = GetDestination();
    StopRoutine();
    _routine = character->StartRoutine(PauseThenFlee());
}

glm::vec3 PoolSwimmerNpc::FleeFromState::GetDestination() const {
    const float distance = _poolNpc.FleeDistance();
    const glm::vec3 candidate = _startPosition + _direction * distance;
    const int area = engine::NavMesh::GetAreaFromName(kSwimmableArea);
    // Area masks hold one bit per area: index 3 gives 8. An unknown name gives a negative index,
    // which must not be shifted, so the mask stays 0.
    const int swimmable = area >= 0 ? 1 << area : 0;
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(candidate, hit, distance, swimmable)) return hit.position;
    engine::Log::Error("No valid destination found");
    return candidate;
}

engine::Routine PoolSwimmerNpc::FleeFromState::PauseThenFlee() {
    co_await engine::Wait::Seconds(_poolNpc.ScareTime());
    if (game::Character* character = _character.Get(); character && character->GetMovement())
        character->GetMovement()->MoveTo(_destination, false);
    _isStunned = false;
}

void PoolSwimmerNpc::FleeFromState::Tick() {
    game::Character* character = _character.Get();
    Movement* mover = character ? character->GetMovement() : nullptr;
    engine::NavMeshAgent* agent = mover ? mover->Agent() : nullptr;
    // The stun test comes first because the agent has no flee path during the pause, and its old
    // remaining distance could pass for an arrival.
    if (_isStunned || !agent || agent->pathPending() || agent->remainingDistance() > kArrivedDistance) return;
    _poolNpc.Scared = false;
    mover->RotateTowardsTarget(_startPosition);
    _timer -= engine::Time::deltaTime;
}

}  // namespace game
