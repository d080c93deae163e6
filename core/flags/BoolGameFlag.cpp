#include "core/flags/BoolGameFlag.h"

#include "core/flags/FlagText.h"
#include "engine/util/Invariant.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(BoolGameFlag);

void BoolGameFlag::SetFromData(const std::string& text) {
    const std::string word = FlagText::Lower(engine::Invariant::TrimBlanks(text));
    bool value = Value();
    if (word == "true") value = true;
    if (word == "false") value = false;
    Set(value);
}

}  // namespace game
