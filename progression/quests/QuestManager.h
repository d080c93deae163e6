#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "progression/quests/Quest.h"

#include <cstddef>
#include <vector>

namespace game {

/// Keeps every quest of the game and the player's progress through them. Lives under the
/// persistent game root; its own static Instance keeps the first copy.
class QuestManager : public engine::Component {
public:
    static inline engine::Ref<QuestManager> Instance;

    /// The world quest under way: the one at the chain's current index; none once the index
    /// has run past the chain's end.
    Quest* CurrentWorldQuest() const;

    void Awake() override;

private:
    /// The ordered world-quest chain and how far the player has come along it.
    std::vector<engine::Ref<Quest>> _worldQuests;
    size_t _worldQuestIndex = 0;
};

}  // namespace game
