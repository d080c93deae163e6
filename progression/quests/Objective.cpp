/*
 * Judges and describes a single objective by the concrete kind of its flag, found by dynamic_cast.
 * A missing flag needs no test of its own, because casting a null pointer gives null and falls
 * through to the last answer.
 */
#include "progression/quests/Objective.h"

#include "core/flags/BoolGameFlag.h"
#include "core/flags/IntGameFlag.h"

#include <fmt/format.h>

namespace game {

bool Objective::IsCompleted() const {
    if (_objectiveTypetype != ObjectiveType::GameFlag) return false;
    game::GameFlag* flag = GameFlag();
    if (auto* boolFlag = dynamic_cast<BoolGameFlag*>(flag)) return boolFlag->Value();
    // With 5 required, a value of 4 is not enough while 5 and 6 are.
    if (auto* intFlag = dynamic_cast<IntGameFlag*>(flag)) return intFlag->Value() >= _required;
    return false;
}

std::string Objective::ToString() const {
    // The flag is looked at before the objective's kind, so an item objective with an integer flag
    // at 3 of 5 shows "Name (3/5)", not "Item".
    game::GameFlag* flag = GameFlag();
    if (dynamic_cast<BoolGameFlag*>(flag)) return flag->name();
    if (auto* intFlag = dynamic_cast<IntGameFlag*>(flag)) {
        return fmt::format("{} ({}/{})", intFlag->name(), intFlag->Value(), _required);
    }
    if (_objectiveTypetype == ObjectiveType::Item || _objectiveTypetype == ObjectiveType::Kill) {
        return std::string(engine::EnumName(_objectiveTypetype));
    }
    return "Invalid/Unknown Objective Type";
}

bool Objective::_isIntGameFlag() const { return dynamic_cast<IntGameFlag*>(GameFlag()) != nullptr; }

}  // namespace game
