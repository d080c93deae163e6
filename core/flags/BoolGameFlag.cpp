/*
 * Reads stored text as an on/off value, with one parser behind both the write and the readability
 * check.
 */
#include "core/flags/BoolGameFlag.h"

#include "core/flags/FlagText.h"
#include "engine/util/Invariant.h"
#include "engine/serialization/Register.h"

#include <optional>

namespace game {

ENGINE_ASSET(BoolGameFlag);

namespace {

std::optional<bool> ReadBool(const std::string& text) {
    const std::string word = FlagText::Lower(engine::Invariant::TrimBlanks(text));
    if (word == "true") return true;
    if (word == "false") return false;
    return std::nullopt;
}

}  // namespace

// Set runs even when the text does not read: "1" on a true flag sets true again.
void BoolGameFlag::SetFromData(const std::string& text) { Set(ReadBool(text).value_or(Value())); }

bool BoolGameFlag::ReadsAsValue(const std::string& text) const { return text.empty() || ReadBool(text).has_value(); }

}  // namespace game
