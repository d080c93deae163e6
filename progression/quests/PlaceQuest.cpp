/*
 * Runs a guard that offers a placing spot only to a sneaking player, and shows the placed props
 * once the objective flag is true. Update handles both each frame, and the props follow their flag
 * whether or not the player is near.
 */
#include "progression/quests/PlaceQuest.h"

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"
#include "world/character/BaseMovement.h"
#include "world/character/MovementType.h"

#include <glm/geometric.hpp>

namespace game {

ENGINE_COMPONENT(PlaceQuest);

void PlaceQuest::Start() {
    // Captured before Notice can turn the guard, so that Reset has the original rotation to return
    // to.
    _initialTransform.emplace(transform());
    ShowPlaced(_objective.Get() && _objective->Value());
}

void PlaceQuest::Update() {
    if (BaseMovement* player = _player.Get()) {
        const glm::vec3 playerAt = player->transform()->position();
        // The distance includes height and the limit itself counts as inside. Beyond it nothing is
        // touched, so the spot keeps its last state.
        if (glm::distance(transform()->position(), playerAt) <= _detectRange) {
            engine::GameObject* spot = _placeTrigger.Get();
            if (!ConditionHolds() || !PlayerSneaks()) {
                if (spot && spot->activeSelf()) spot->SetActive(false);
                Notice(playerAt);
            } else if (spot && !spot->activeSelf()) {
                spot->SetActive(true);
            }
        }
    }
    const bool placed = _objective.Get() && _objective->Value();
    // The wig's active state serves as the record of what is shown, which avoids switching the
    // props every frame.
    if (engine::GameObject* wig = _wig.Get(); wig && wig->activeSelf() != placed) ShowPlaced(placed);
}

bool PlaceQuest::ConditionHolds() const {
    // The flag's stored text, as the save holds it: an unbound flag does not hold.
    BoolGameFlag* condition = _condition.Get();
    // The comparison is exact, so "true" in lower case does not hold.
    return condition && condition->GameFlagData() && condition->GameFlagData()->value == "True";
}

bool PlaceQuest::PlayerSneaks() const {
    BaseMovement* player = _player.Get();
    MovementType* movement = player ? player->CurrentMovement() : nullptr;
    return movement && movement->MoveType() == MoveType::Sneak;
}

void PlaceQuest::Notice(const glm::vec3& playerAt) {
    if (!_detected) {
        if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(kReactTrigger);
        _detected = true;
    }
    // Faces the player about the vertical axis only, as a standing guard does.
    const glm::vec3 at = transform()->position();
    // A guard at (0, 1, 0) with the player at (3, 2, 4) looks at (3, 1, 4). A player straight
    // above or below gives no direction, so the turn is skipped.
    if (glm::vec3 level{playerAt.x, at.y, playerAt.z}; level != at) transform()->LookAt(level);
}

void PlaceQuest::ShowPlaced(bool shown) {
    if (engine::GameObject* wig = _wig.Get()) wig->SetActive(shown);
    if (engine::GameObject* mower = _tobbinsMower.Get()) mower->SetActive(shown);
}

void PlaceQuest::Reset() {
    if (_initialTransform) transform()->SetEulerAngles(_initialTransform->EulerAngle);
}

}  // namespace game
