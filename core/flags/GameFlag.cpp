/*
 * Moves a flag's value between memory and its stored record. Bind attaches the record and reads
 * its text through SetFromData; StoreText writes text to the record, or keeps it aside while there
 * is none.
 */
#include "core/flags/GameFlag.h"

#include "engine/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/util/LogExcerpt.h"

#include <exception>

namespace game {

void GameFlag::SendChanged() {
    if (Changed.HasSubscribers()) Changed.Raise();
    if (FlagChanged.HasSubscribers()) FlagChanged.Raise(this);
}

void GameFlag::Bind(std::shared_ptr<game::GameFlagData> record) {
    _gameFlagData = std::move(record);
    // A null record leaves the flag unbound and its aside text in place.
    if (!_gameFlagData) return;
    _unboundText.reset();
    // A copy, because setting the value may rewrite the record's text while it is still being
    // read.
    const std::string text = _gameFlagData->value;
    // Must come before SetFromData, whose write replaces the original text.
    if (!ReadsAsValue(text)) KeepUnreadable(text);
    try {
        SetFromData(text);
    } catch (const std::exception& e) {
        engine::Log::Error("GAME FLAG BOUND ERROR: " + name() + " with value " + engine::LogExcerpt(text) + " and it is a typeof " +
                           TypeName());
        engine::Log::Error(e.what());
    }
}

void GameFlag::KeepUnreadable(const std::string& text) const {
    const std::string base = kUnreadablePrefix + name();
    std::string key = base;
    // If the plain key and ".1" hold other texts, this one goes under ".2".
    for (int n = 1; engine::Preferences::HasKey(key); ++n) {
        // A launch that ended before it saved finds the same text again: one copy is enough.
        if (engine::Preferences::GetString(key) == text) return;
        key = base + "." + std::to_string(n);
    }
    engine::Preferences::SetString(key, text);
    engine::Log::Error("The saved value of the flag '{}' does not read as a {}: '{}'; the flag keeps its value and the "
                       "text is kept under '{}'",
                       name(), TypeName(), engine::LogExcerpt(text), key);
}

void GameFlag::StoreText(std::string text) {
    if (_gameFlagData) {
        _gameFlagData->value = std::move(text);
        return;
    }
    engine::Log::Error("Flag '{}' was set to '{}' before its saved record was bound; the value is kept in memory "
                       "until the save is bound",
                       name(), engine::LogExcerpt(text));
    // Moved last, since the log line still needs the text.
    _unboundText = std::move(text);
}

}  // namespace game
