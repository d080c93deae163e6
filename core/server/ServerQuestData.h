#pragma once

#include "progression/quests/QuestData.h"

#include <string>

namespace game {

/// The server's form of one quest record.
struct ServerQuestData {
    std::string _id;
    /// The quest's name; the match key.
    std::string name;
    /// The name of the quest's QuestType value.
    std::string questType;
    bool claimed = false;
    bool active = false;
    bool completed = false;

    /// Copies the id, name, type name and the three marks of a saved quest record.
    void SetFromQuest(const QuestData& quest);

    template <class F>
    void Fields(F& f) {
        f("_id", _id);
        f("name", name);
        f("questType", questType);
        f("claimed", claimed);
        f("active", active);
        f("completed", completed);
    }
};

}  // namespace game
