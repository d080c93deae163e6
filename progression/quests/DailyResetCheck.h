#pragma once

#include <string>
#include <vector>

namespace engine {
class Asset;
class ContentStore;
}  // namespace engine

namespace game {

class Quest;

/// Daily quests are reset every new day and login quests when their cycle restarts, and a
/// reset resets every objective flag of the quest and its completion flag. So such a flag
/// must be the quest's own: one that is a currency, that another quest watches or completes,
/// that a reward writes, that a scene description uses or that every minigame run counts
/// would be wiped along with the quest. This check finds the daily and login quests that
/// break the rule.
class DailyResetCheck {
public:
    struct Refusal {
        Quest* quest = nullptr;
        /// Names the quest, the flag and what else uses it.
        std::string reason;
    };

    /// Over the given assets and everything they lead to (rewards, loot tables, score tiers,
    /// members of a reward list). Quests of other kinds that are reset with the dailies (the
    /// daily champion) are held to the same rule.
    static std::vector<Refusal> Find(const std::vector<engine::Asset*>& assets,
                                     const std::vector<const Quest*>& resetWithDailies = {});
    /// Over every asset of the content; each problem is also logged as an error.
    static std::vector<std::string> Run(engine::ContentStore& content);
};

}  // namespace game
