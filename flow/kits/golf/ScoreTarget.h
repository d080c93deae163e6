#pragma once

#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "flow/minigame/AwardPoints.h"
#include "flow/minigame/StreakType.h"
#include "world/triggers/TriggerEvent.h"

namespace game {

class VFXSpawn;

/// A gate a golf ball scores by passing through fast enough while a minigame runs.
class ScoreTarget : public TriggerEvent {
public:
    static constexpr const char* kObjectiveTag = "Objective";
    /// Balls this slow or slower do not count.
    static constexpr float kMinSpeed = 0.1f;

    engine::Event<ScoreTarget*> ScoreTargetHit;

    void OnTriggerEnter(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        TriggerEvent::Fields(f);
        f("_awardPoints", _awardPoints);
        f("_streakType", _streakType);
        f("_pickupEffect", _pickupEffect);
        f("_destroyOnComplete", _destroyOnComplete);
        f("_destroyDelay", _destroyDelay);
    }

private:
    AwardPoints _awardPoints = AwardPoints::AddMinor;
    StreakType _streakType = StreakType::Add;
    engine::Ref<VFXSpawn> _pickupEffect;
    bool _destroyOnComplete = false;
    float _destroyDelay = 0.0f;
};

}  // namespace game
