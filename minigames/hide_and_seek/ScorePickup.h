#pragma once

#include "core/effects/VFXSpawn.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "flow/minigame/AwardPoints.h"
#include "flow/minigame/StreakType.h"
#include "world/pickups/Pickup.h"

namespace game {

/// A pickup that scores in a run; the run moves it elsewhere as soon as it is taken.
class ScorePickup : public Pickup {
public:
    engine::Event<ScorePickup*> PickedUpScore;

    void OnTriggerEnter(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        Pickup::Fields(f);
        f("_awardPoints", _awardPoints);
        f("_streakType", _streakType);
        f("_pickupEffect", _pickupEffect);
    }

private:
    AwardPoints _awardPoints = AwardPoints::AddMinor;
    StreakType _streakType = StreakType::Add;
    engine::Ref<VFXSpawn> _pickupEffect;
};

}  // namespace game
