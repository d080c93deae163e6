#pragma once

#include "progression/quests/QuestData.h"

#include <string>

namespace game {

/// One quest of the quest post: the server's quest record without the id it is to assign.
struct UploadQuestData {
    std::string name;
    /// The name of the quest's QuestType value.
    std::string questType;
    bool claimed = false;
    bool active = false;
    bool completed = false;

    UploadQuestData() = default;
    explicit UploadQuestData(const QuestData& quest);

    template <class F>
    void Fields(F& f) {
        f("name", name);
        f("questType", questType);
        f("claimed", claimed);
        f("active", active);
        f("completed", completed);
    }
};

}  // namespace game
