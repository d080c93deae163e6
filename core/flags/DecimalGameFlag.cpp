/*
 * Reads stored text as a decimal; when parsing fails, the current value is set again, so Set runs
 * either way.
 */
#include "core/flags/DecimalGameFlag.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(DecimalGameFlag);

void DecimalGameFlag::SetFromData(const std::string& text) {
    Set(engine::Decimal::Parse(text).value_or(Value()));
}

bool DecimalGameFlag::ReadsAsValue(const std::string& text) const {
    return text.empty() || engine::Decimal::Parse(text).has_value();
}

}  // namespace game
