#pragma once

#include "core/flags/BoolGameFlag.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "progression/quests/Quest.h"

#include <cstddef>
#include <vector>

namespace game {

class SceneInfo;

/// Keeps every quest of the game and the player's progress through them. Lives under the
/// persistent game root; its own static Instance keeps the first copy.
class QuestManager : public engine::Component {
public:
    static inline engine::Ref<QuestManager> Instance;

    /// Every quest labelled "default", in load order.
    std::vector<Quest*> allQuests() const;
    /// Quests of any kind whose challenge location is exactly the scene.
    int GetSceneQuestsCount(const SceneInfo* scene) const;
    /// Those of them that are completed.
    int GetCompletedSceneQuestsCount(const SceneInfo* scene) const;

    /// The world quest under way: the one at the chain's current index; none once the index
    /// has run past the chain's end.
    Quest* CurrentWorldQuest() const;

    /// Quests are switched on for the player (the minigame runs' best scores, the trackers and
    /// the quest log read it too).
    BoolGameFlag* QuestsEnabledFlag() const { return _questsEnabledFlag.Get(); }

    void Awake() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_WorldQuestOrder", _worldQuestOrder);
        f("QuestsEnabledFlag", _questsEnabledFlag);
    }

private:
    void LoadQuests();

    std::vector<engine::Ref<Quest>> _allQuests;
    /// The ordered world-quest chain (authored) and how far the player has come along it.
    std::vector<engine::AssetRef<Quest>> _worldQuestOrder;
    size_t _worldQuestIndex = 0;
    engine::AssetRef<BoolGameFlag> _questsEnabledFlag;
};

}  // namespace game
