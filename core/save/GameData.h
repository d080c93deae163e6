#pragma once

#include "core/audio/AudioData.h"
#include "core/flags/GameFlagData.h"
#include "engine/core/SharedList.h"
#include "flow/episode/EpisodeData.h"
#include "flow/zone/ZoneSaveData.h"
#include "progression/customization/CharacterDefinitionData.h"
#include "progression/customization/CustomizationObjectData.h"
#include "progression/quests/QuestData.h"
#include "world/pickups/CollectibleData.h"

#include <cstdint>
#include <memory>

namespace game {

/// The whole saved state of the game, written as one JSON text with the keys in this order.
/// Every record it holds has a small header of its own beside its owner, so the save never
/// includes a manager.
/// The lists and nested records are shared with their owners once bound, so the next save
/// sees their changes without copying.
struct GameData {
    int32_t Version = 0;
    engine::SharedList<GameFlagData> GameFlagDatas;
    engine::SharedList<CollectibleData> PickupDatas;
    engine::SharedList<QuestData> QuestDatas;
    /// Nothing fills these two; they are kept so the text keeps its shape.
    engine::SharedList<QuestData> ChallengeQuestDatas;
    engine::SharedList<QuestData> WorldQuestDatas;
    engine::SharedList<CustomizationObjectData> CustomizationObjectDatas;
    engine::SharedList<ZoneSaveData> ZoneDatas;
    std::shared_ptr<game::AudioData> AudioData = std::make_shared<game::AudioData>();
    std::shared_ptr<EpisodeData> RecordEpisode = std::make_shared<EpisodeData>();
    /// The player's look.
    std::shared_ptr<CharacterDefinitionData> PlayerCustomizationData = std::make_shared<CharacterDefinitionData>();

    GameData() = default;
    explicit GameData(int32_t version) : Version(version) {}

    template <class F>
    void Fields(F& f) {
        f("Version", Version);
        f("GameFlagDatas", GameFlagDatas);
        f("PickupDatas", PickupDatas);
        f("QuestDatas", QuestDatas, "DailyQuestDatas");
        f("ChallengeQuestDatas", ChallengeQuestDatas);
        f("WorldQuestDatas", WorldQuestDatas);
        f("CustomizationObjectDatas", CustomizationObjectDatas);
        f("ZoneDatas", ZoneDatas);
        f("AudioData", AudioData);
        f("RecordEpisode", RecordEpisode);
        f("PlayerCustomizationData", PlayerCustomizationData);
    }
};

}  // namespace game
