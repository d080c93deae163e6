#pragma once

#include "progression/quests/QuestType.h"

#include <chrono>
#include <string>

namespace game {

class Quest;

/// The saved record of one quest, also mirrored to the game server. The two dates live with
/// the record in memory only; neither the save text nor the server copy holds them.
struct QuestData {
    /// The game server's id of the record; empty until the server assigns one.
    std::string Id;
    /// The quest's asset name; the match key.
    std::string Name;
    /// Completed at least once; never cleared.
    bool Completed = false;
    /// Its reward claimed since the last reset.
    bool Claimed = false;
    /// Made active once; never cleared.
    bool Active = false;
    game::QuestType QuestType = game::QuestType::Default;
    /// Local time when the record was made or the quest last made active.
    std::chrono::system_clock::time_point StartDate;
    /// Never set.
    std::chrono::system_clock::time_point CompletedDate;

    QuestData() = default;
    /// A new record of the quest: its name and kind, active only for a challenge, started now.
    explicit QuestData(const Quest& quest);

    /// Active from now on, started now.
    void SetActive();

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
