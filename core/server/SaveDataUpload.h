#pragma once

#include "core/flags/GameFlagData.h"
#include "core/server/CurrencyData.h"
#include "core/server/PlayerData.h"
#include "core/server/ServerQuestData.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

/// The body of the save upload, made from the account record: only flag records the server
/// knows (id, name and value all set) travel.
struct SaveDataUpload {
    std::vector<std::shared_ptr<GameFlagData>> gameFlags;
    std::vector<std::string> equippedItems;
    CurrencyData currency;
    std::vector<std::shared_ptr<ServerQuestData>> quests;

    SaveDataUpload() = default;
    explicit SaveDataUpload(const PlayerData& account);

    template <class F>
    void Fields(F& f) {
        f("gameFlags", gameFlags);
        f("equippedItems", equippedItems);
        f("currency", currency);
        f("quests", quests);
    }
};

}  // namespace game
