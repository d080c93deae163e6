/*
 * Builds its game data from loop counters alone, so the flag, quest and catalogue records come out
 * the same on each call and timings can be compared between runs. LargeSave fills the three lists
 * in turn and takes fixed-width names and ids from Numbered.
 */
#pragma once

// The benchmarks' large save: 2,000 flags, 200 quests and 500 catalogue records.

#include "core/save/GameData.h"

#include <memory>
#include <string>

namespace bench {

constexpr int kFlags = 2000;
constexpr int kQuests = 200;
constexpr int kCatalogue = 500;

/// "Flag 0042": the prefix and the number in four digits.
inline std::string Numbered(const char* prefix, int i) {
    std::string digits = std::to_string(i);
    // Holds for 0 to 9999: 42 gets two zeros, but a fifth digit would wrap the unsigned
    // subtraction and make the string constructor throw.
    return prefix + std::string(4 - digits.size(), '0') + digits;
}

inline game::GameData LargeSave() {
    game::GameData data(1);
    for (int i = 0; i < kFlags; ++i) {
        auto record = std::make_shared<game::GameFlagData>();
        record->_id = "65a1f0c2e4b0" + Numbered("a1b2c3d4", i);
        record->name = Numbered("Flag ", i);
        record->value = std::to_string(i * 37);
        data.GameFlagDatas.Add(record);
    }
    for (int i = 0; i < kQuests; ++i) {
        auto quest = std::make_shared<game::QuestData>();
        quest->Id = "65a1f0c2e4b0" + Numbered("q1b2c3d4", i);
        quest->Name = Numbered("Daily Quest ", i);
        // The cycles of 3, 2 and 5 share no factor, so each mix of states turns up within 30
        // quests.
        quest->Completed = i % 3 == 0;
        quest->Active = i % 2 == 0;
        quest->QuestType = static_cast<game::QuestType>(i % 5);
        data.QuestDatas.Add(quest);
    }
    for (int i = 0; i < kCatalogue; ++i) {
        auto item = std::make_shared<game::CustomizationObjectData>();
        item->Id = "65a1f0c2e4b0" + Numbered("c1b2c3d4", i);
        item->Name = Numbered("Outfit Piece ", i);
        item->Owned = i % 4 == 0;
        data.CustomizationObjectDatas.Add(item);
    }
    return data;
}

}  // namespace bench
