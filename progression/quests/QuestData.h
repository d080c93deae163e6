#pragma once

#include "progression/quests/QuestType.h"

#include <chrono>
#include <string>

namespace game {

/// The saved record of one quest. The two dates live with the record in memory only; the save
/// text does not hold date-times.
struct QuestData {
    /// The game server's id of the record.
    std::string Id;
    /// The quest's asset name; the match key.
    std::string Name;
    bool Completed = false;
    bool Claimed = false;
    bool Active = false;
    game::QuestType QuestType = game::QuestType::Default;
    std::chrono::system_clock::time_point StartDate;
    std::chrono::system_clock::time_point CompletedDate;

    template <class F>
    void Fields(F& f) {
        f("Id", Id);
        f("Name", Name);
        f("Completed", Completed);
        f("Claimed", Claimed);
        f("Active", Active);
        f("QuestType", QuestType);
    }
};

}  // namespace game
