#pragma once

#include "core/flags/BoolGameFlag.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/routines/Routine.h"
#include "world/triggers/GameFlagTriggerCondition.h"

namespace game {

/// Raises ConditionMet or ConditionNotMet at once when its flag is checked, and the matching
/// Triggered list Delay seconds later. A new check replaces a pending delayed list, so only the
/// last change within the delay is answered late.
class BoolGameFlagTrigger : public GameFlagTriggerCondition<BoolGameFlag, bool> {
public:
    engine::AuthoredEvent<> ConditionMet;
    engine::AuthoredEvent<> ConditionNotMet;
    engine::AuthoredEvent<> TriggeredEventConditionMet;
    engine::AuthoredEvent<> TriggeredEventConditionNotMet;

    void Check() override;

    void Start() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        GameFlagTriggerCondition::Fields(f);
        f("ConditionMet", ConditionMet);
        f("ConditionNotMet", ConditionNotMet);
        f("TriggeredEventConditionMet", TriggeredEventConditionMet);
        f("TriggeredEventConditionNotMet", TriggeredEventConditionNotMet);
        f("Delay", _delay);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Check", &BoolGameFlagTrigger::Check);
    }

private:
    engine::Routine RaiseLater(const engine::AuthoredEvent<>* list);
    void StopPending();

    float _delay = 0.0f;
    engine::Routine _routine;
};

}  // namespace game
