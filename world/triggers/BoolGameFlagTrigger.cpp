/*
 * Each check answers twice: one list runs synchronously, its Triggered counterpart from a routine
 * kept in _routine, so that the next check or a disable can cancel it.
 */
#include "world/triggers/BoolGameFlagTrigger.h"

#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(BoolGameFlagTrigger);

void BoolGameFlagTrigger::Start() { Check(); }

void BoolGameFlagTrigger::OnDisable() {
    StopPending();
    // The base call drops the flag subscription, so later writes start no check through it.
    GameFlagTriggerCondition::OnDisable();
}

void BoolGameFlagTrigger::Check() {
    BoolGameFlag* flag = Flag();
    if (!flag) return;
    StopPending();
    const bool met = flag->Value() == TargetValue();
    (met ? ConditionMet : ConditionNotMet).Invoke();
    // The immediate list may have switched this object off.
    if (gameObject()->activeInHierarchy()) {
        _routine = StartRoutine(RaiseLater(met ? &TriggeredEventConditionMet : &TriggeredEventConditionNotMet));
    }
}

engine::Routine BoolGameFlagTrigger::RaiseLater(const engine::AuthoredEvent<>* list) {
    co_await engine::Wait::Seconds(_delay);
    // The object may have gone inactive during the wait, so this is tested again.
    if (gameObject()->activeInHierarchy()) list->Invoke();
}

void BoolGameFlagTrigger::StopPending() {
    if (_routine.IsRunning()) StopRoutine(_routine);
    _routine = {};
}

}  // namespace game
