#include "core/flags/GameFlag.h"

#include "engine/Log.h"

#include <exception>

namespace game {

void GameFlag::SendChanged() {
    if (Changed.HasSubscribers()) Changed.Raise();
    if (FlagChanged.HasSubscribers()) FlagChanged.Raise(this);
}

void GameFlag::Bind(std::shared_ptr<game::GameFlagData> record) {
    _gameFlagData = std::move(record);
    if (!_gameFlagData) return;
    _unboundText.reset();
    const std::string text = _gameFlagData->value;
    try {
        SetFromData(text);
    } catch (const std::exception& e) {
        engine::Log::Error("GAME FLAG BOUND ERROR: " + name() + " with value " + text + " and it is a typeof " +
                           TypeName());
        engine::Log::Error(e.what());
    }
}

void GameFlag::StoreText(std::string text) {
    if (_gameFlagData) {
        _gameFlagData->value = std::move(text);
        return;
    }
    engine::Log::Error("Flag '{}' was set to '{}' before its saved record was bound; the value is kept in memory "
                       "until the save is bound",
                       name(), text);
    _unboundText = std::move(text);
}

}  // namespace game
