#include "world/sandbox/RaceStartPad.h"

#include "core/game/PlayerTag.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"
#include "world/race/CheckPointController.h"

namespace game {

ENGINE_COMPONENT(RaceStartPad);

void RaceStartPad::OnTriggerEnter(engine::Collider& other) {
    CheckPointController* race = _race.Get();
    // A switched-on race is armed or running; the finish switches it off again.
    if (!race || !other.CompareTag(kPlayerTag) || race->gameObject()->activeSelf()) return;
    race->gameObject()->SetActive(true);
    race->StartRace();
}

}  // namespace game
