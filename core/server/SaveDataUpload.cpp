/*
 * Builds the upload body by copying lists of pointers, so its flag and quest records stay shared
 * with the account.
 */
#include "core/server/SaveDataUpload.h"

namespace game {

SaveDataUpload::SaveDataUpload(const PlayerData& account)
    : equippedItems(account.equippedItems), currency(account.currency), quests(account.quests.Items()) {
    for (const auto& record : account.gameFlags) {
        if (record && !record->_id.empty() && !record->name.empty() && !record->value.empty()) gameFlags.push_back(record);
    }
}

}  // namespace game
