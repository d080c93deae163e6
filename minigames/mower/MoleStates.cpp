/*
 * Moves the mole through the stages of its life, each state acting on the Mole that owns it.
 * Spawning lifts the body out of the ground, moving follows the mower and then settles on a spot
 * beside it, acting starts the puddle, fleeing picks a way to a hole and exiting reports the end.
 * The states do not switch by themselves: they set IsDone, AtExit or the mole's Target, and the
 * transitions in Mole read these. Scoring and hiding happen in Mole, reached through the Flee and
 * Exited events.
 */
#include "minigames/mower/MoleStates.h"

#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/util/Random.h"
#include "world/character/BaseMovement.h"

#include <glm/geometric.hpp>

#include <limits>

namespace game {

namespace {

constexpr const char* kSpawnTrigger = "React Positive";
constexpr const char* kActionBool = "Action";

engine::Animator* AnimatorOf(const Mole& mole) {
    game::BaseMovement* mover = mole.BaseMovement();
    return mover ? mover->GetAnimator() : nullptr;
}

void SetAgentEnabled(const Mole& mole, bool enabled) {
    game::BaseMovement* mover = mole.BaseMovement();
    if (engine::NavMeshAgent* agent = mover ? mover->Agent() : nullptr) agent->SetEnabled(enabled);
}

}  // namespace

// --- spawn ---

void Mole::SpawnState::OnEnter() {
    IsDone = false;
    // The agent is off while the jump moves the body through the ground, and comes back on in the
    // jump's ending; both would otherwise steer the same transform.
    SetAgentEnabled(_mole, false);
    engine::Transform* body = _mole.transform();
    // Read before the body is sunk: the mole lands where it stood on entry, so it must be placed
    // before its life starts.
    const glm::vec3 landing = body->position();
    if (engine::Animator* animator = AnimatorOf(_mole)) animator->SetTrigger(kSpawnTrigger);
    Mole::Play(_mole._spawnSFX);
    body->SetPosition(landing - glm::vec3(0.0f, kDepth, 0.0f));
    _mole.Jump(landing, kJumpHeight, kJumpSeconds, [this] {
        IsDone = true;
        SetAgentEnabled(_mole, true);
    });
}

// --- move ---

void Mole::MoveState::Tick() {
    game::BaseMovement* mover = _mole.BaseMovement();
    const engine::Transform* player = _mole.Player();
    if (!mover || !player) return;
    const glm::vec3 position = _mole.transform()->position();
    // While far, the mole heads straight for the mower and _playerPosition follows it. Once near,
    // that position is no longer updated, so the spot stays put although the mower drives on.
    // Mole's transition tests only the distance to Target, so reaching the spot drawn in Init also
    // ends the walk.
    if (glm::distance(position, player->position()) > kNearDistance) {
        _playerPosition = player->position();
        mover->MoveTo(_playerPosition, false);
        return;
    }
    if (!_targetSet) DrawOffset(position);
    // A spot off the lawn could never be reached: it goes to the nearest one on it.
    if (!_snappedFor || *_snappedFor != _playerPosition) {
        _snapped = Mole::OnMesh(_playerPosition + _target);
        _snappedFor = _playerPosition;
    }
    _mole.Target = _snapped;
    mover->MoveTo(_mole.Target, false);
}

// Runs once for each state object, guarded by _targetSet. The signs mirror the draw towards the
// mower's side: with u at (0.5, -0.5) and the mower at greater x but smaller z, both parts of the
// offset become plus half of kSpotSpread. Equal coordinates take the minus sign.
void Mole::MoveState::DrawOffset(const glm::vec3& position) {
    _targetSet = true;
    const glm::vec2 u = engine::Random::InsideUnitCircle();
    const float sx = _playerPosition.x > position.x ? 1.0f : -1.0f;
    const float sz = _playerPosition.z > position.z ? 1.0f : -1.0f;
    _target = {kSpotSpread * u.x * sx, 0.0f, kSpotSpread * u.y * sz};
    if (engine::GameObject* effect = _mole.TargetEffect()) {
        effect->SetActive(true);
        // Taken off the mole so that the marker stays on the lawn while the mole walks; OnExit
        // puts it back.
        effect->transform()->SetParent(nullptr, true);
        effect->transform()->SetPosition(_playerPosition + _target + glm::vec3(0.0f, kEffectLift, 0.0f));
    }
}

void Mole::MoveState::OnExit() {
    if (game::BaseMovement* mover = _mole.BaseMovement()) mover->StopAgent();
    _mole.StowEffect(_mole.TargetEffect());
}

// --- action ---

void Mole::ActionState::OnEnter() {
    if (engine::Animator* animator = AnimatorOf(_mole)) animator->SetBool(kActionBool, true);
    // Sets Peeing before the next transition check, which would otherwise send the mole straight
    // into flight. The puddle then grows in Mole's routine, not in this state.
    _mole.Action();
    Mole::Play(_mole._peeSFX);
}

void Mole::ActionState::OnExit() {
    if (engine::Animator* animator = AnimatorOf(_mole)) animator->SetBool(kActionBool, false);
}

// --- flee ---

void Mole::FleeState::OnEnter() {
    if (game::BaseMovement* mover = _mole.BaseMovement()) mover->UseSecondaryMovement(true);
    if (engine::GameObject* alert = _mole.AlertEffect()) alert->SetActive(true);
    Mole::Play(_mole._fleeStartSFX);
    // Reaches Mole::OnFlee, which settles the points from what the mole had done so far.
    Flee.Raise();
}

// Starting from infinity, the first hole present is taken and later ones must be strictly nearer.
// Null means there is no hole, and Tick then gives no order at all.
engine::Transform* Mole::FleeState::NearestHole(const glm::vec3& from) const {
    engine::Transform* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const auto& ref : _exits) {
        engine::Transform* hole = ref.Get();
        if (!hole) continue;
        const float distance = glm::distance(from, hole->position());
        if (distance < best) {
            best = distance;
            nearest = hole;
        }
    }
    return nearest;
}

void Mole::FleeState::Tick() {
    game::BaseMovement* mover = _mole.BaseMovement();
    const glm::vec3 p = _mole.transform()->position();
    engine::Transform* hole = NearestHole(p);
    if (!mover || !hole) return;
    const glm::vec3 holePosition = hole->position();
    const float toHole = glm::distance(p, holePosition);
    if (toHole <= kExitDistance) {
        // Read by Mole's transition to the exit state.
        AtExit = true;
        mover->MoveTo(glm::vec3(0.0f), mover->UsingSecondaryMovement());
        return;
    }
    const engine::Transform* tormentor = _tormentor.Get();
    // Without a mower the distance to it counts as 0, which leaves the hole as the destination.
    const glm::vec3 mower = tormentor ? tormentor->position() : p;
    glm::vec3 destination = holePosition;
    // Far from the hole and with some lead, the mole runs directly away: at (4, 0, 0) with the
    // mower at (1, 0, 0) it aims for (7, 0, 0). With the hole near or the mower close, it makes
    // for the hole. The hole is chosen afresh each tick, so it can change on the way.
    if (toHole > kHoleNear && glm::distance(mower, p) > kTooClose) destination = p + (p - mower);
    mover->MoveTo(destination, mover->UsingSecondaryMovement());
}

// Undoes what OnEnter switched on, since mover and alarm are reused by the mole's next life.
void Mole::FleeState::OnExit() {
    if (game::BaseMovement* mover = _mole.BaseMovement()) {
        mover->UseSecondaryMovement(false);
        mover->StopAgent();
    }
    if (engine::GameObject* alert = _mole.AlertEffect()) alert->SetActive(false);
}

// --- exit ---

void Mole::ExitState::OnEnter() {
    Mole::Play(_mole._exitSFX);
    // Raised last, because OnExited hides the mole and with that ends its life.
    Exited.Raise();
}

}  // namespace game
