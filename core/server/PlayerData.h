#pragma once

#include "core/flags/GameFlagData.h"
#include "core/server/CurrencyData.h"
#include "core/server/ServerQuestData.h"
#include "engine/core/SharedList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

/// The player's account record as the game server keeps it. The empty record (no reply yet,
/// or no account) has an empty playerId and empty lists; no field is ever absent.
struct PlayerData {
    /// The server player id; empty when there is no server account.
    std::string playerId;
    int32_t retentionStreak = 0;
    /// Ids of the customization items the player wears.
    std::vector<std::string> equippedItems;
    engine::SharedList<ServerQuestData> quests;
    engine::SharedList<GameFlagData> gameFlags;
    CurrencyData currency;
    std::string lastLogin;

    template <class F>
    void Fields(F& f) {
        f("playerId", playerId);
        f("retentionStreak", retentionStreak);
        f("equippedItems", equippedItems);
        f("quests", quests);
        f("gameFlags", gameFlags);
        f("currency", currency);
        f("lastLogin", lastLogin);
    }
};

}  // namespace game
