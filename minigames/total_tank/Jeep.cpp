/*
 * Scores a major award at the jeep's own transform when a run manager exists, and raises the
 * shared hit event either way.
 */
#include "minigames/total_tank/Jeep.h"

#include "engine/serialization/Register.h"
#include "flow/minigame/MinigameManager.h"

namespace game {

ENGINE_COMPONENT(Jeep);

void Jeep::Hit() {
    if (MinigameManager* run = MinigameManager::Instance.Get())
        run->AddScore(AwardPoints::AddMajor, transform(), StreakType::Add, 1.0f);
    JeepHit.Raise();
}

}  // namespace game
