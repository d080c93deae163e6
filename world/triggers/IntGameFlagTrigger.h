#pragma once

#include "core/flags/IntGameFlag.h"
#include "engine/events/AuthoredEvent.h"
#include "world/triggers/GameFlagTriggerCondition.h"

#include <cstdint>

namespace game {

/// Raises ConditionMet with whether its counter has reached the target, once when created and
/// on every change of the counter while enabled.
class IntGameFlagTrigger : public GameFlagTriggerCondition<IntGameFlag, int32_t> {
public:
    engine::AuthoredEvent<bool> ConditionMet;

    void Check() override;

    void Awake() override;

    template <class F>
    void Fields(F& f) {
        GameFlagTriggerCondition::Fields(f);
        f("ConditionMet", ConditionMet);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Check", &IntGameFlagTrigger::Check);
    }
};

}  // namespace game
