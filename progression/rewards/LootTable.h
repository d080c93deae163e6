#pragma once

#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"
#include "progression/quests/Objective.h"
#include "progression/rewards/Reward.h"

#include <vector>

namespace game {

class Quest;

/// A bag of rewards with chances, from which a zone's chests are filled. Quest loots join the
/// bag only while their quest is active and their objective is not yet met.
class LootTable : public engine::Asset {
public:
    /// One entry: its reward and its share of the draws.
    struct Loot {
        engine::AssetRef<game::Reward> Reward;
        /// A fraction (0.25 = a quarter), not a percentage.
        float PercentChance = 0.0f;
        /// The draw count the share is taken of; 0 or less means the number of rewards asked for.
        int Max = -1;

        template <class F>
        void Fields(F& f) {
            f("Reward", Reward);
            f("PercentChance", PercentChance);
            f("Max", Max);
        }
    };

    /// An entry that takes part only while its quest needs it.
    struct QuestLoot : Loot {
        engine::AssetRef<game::Quest> Quest;
        /// A copy of one of the quest's objectives, matched by its flag.
        Objective QuestObjective;

        template <class F>
        void Fields(F& f) {
            Loot::Fields(f);
            f("Quest", Quest);
            f("QuestObjective", QuestObjective);
        }
    };

    /// At most `count` rewards drawn from the bag. Each entry that takes part (the table, then
    /// the quest loots that apply; not an unlock the player already has) gives
    /// ceil(PercentChance × n) copies of its reward, n being Max when above 0 and otherwise
    /// `count`, worked out in single precision; a negative or NaN chance gives none. The copies
    /// are shuffled (a uniform key each, sorted stably) and the first `count` returned. The
    /// same reward may come several times; an entry without a reward gives empty draws.
    std::vector<game::Reward*> GenerateLoot(int count) const;
    /// A chance rounded to roundPercentsTo (a half to the even neighbour); NaN becomes 0, and
    /// nothing changes without a step above 0.
    float RoundPercent(float value) const;
    /// What editing a table does: every chance of Table rounded (quest loots are not).
    void RoundPercents();

    float roundPercentsTo = 0.01f;
    std::vector<Loot> Table;
    std::vector<QuestLoot> QuestLoots;

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("roundPercentsTo", roundPercentsTo);
        f("Table", Table);
        f("QuestLoots", QuestLoots);
    }

private:
    std::vector<const Loot*> Pool() const;
};

}  // namespace game
