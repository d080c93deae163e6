/*
 * Passes ConditionMet a bool that is true from the target upward: with target 3, 2 gives false and
 * 3 true.
 */
#include "world/triggers/IntGameFlagTrigger.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(IntGameFlagTrigger);

void IntGameFlagTrigger::Awake() { Check(); }

void IntGameFlagTrigger::Check() {
    if (IntGameFlag* flag = Flag()) ConditionMet.Invoke(flag->Value() >= TargetValue());
}

}  // namespace game
