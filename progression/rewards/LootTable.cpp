/*
 * Draws rewards from a bag of copies. Pool picks the entries that take part, and GenerateLoot
 * turns each chance into a number of copies, shuffles them all and keeps the first ones. A chance
 * is therefore a share of the bag and not a separate roll, and a bag with too few copies gives
 * fewer rewards than asked for.
 */
#include "progression/rewards/LootTable.h"

#include "engine/Log.h"
#include "engine/serialization/Register.h"
#include "engine/util/RandomOrder.h"
#include "engine/util/SinglePrecision.h"
#include "progression/quests/Quest.h"
#include "progression/quests/QuestManager.h"
#include "progression/rewards/BoolReward.h"

#include <algorithm>
#include <cmath>

namespace game {

ENGINE_ASSET(LootTable);

namespace {

/// More copies than this of one entry is an authoring slip (a chance of 1e9), not a bag.
constexpr float kMostCopies = 100000.0f;

// Only a BoolReward can be recognised as owned here; other kinds of reward stay in the bag.
bool AlreadyUnlocked(const Reward* reward) {
    auto* unlock = dynamic_cast<const BoolReward*>(reward);
    return unlock && unlock->Flag() && unlock->Flag()->Value();
}

}  // namespace

// The pointers lead into Table and QuestLoots, so they hold only while those vectors are
// unchanged.
std::vector<const LootTable::Loot*> LootTable::Pool() const {
    std::vector<const Loot*> pool;
    for (const Loot& loot : Table) pool.push_back(&loot);
    QuestManager* quests = QuestManager::Instance.Get();
    for (const QuestLoot& loot : QuestLoots) {
        if (quests && quests->IsActive(loot.Quest.Get()) && !loot.QuestObjective.IsCompleted()) pool.push_back(&loot);
    }
    std::erase_if(pool, [](const Loot* loot) { return AlreadyUnlocked(loot->Reward.Get()); });
    return pool;
}

std::vector<Reward*> LootTable::GenerateLoot(int count) const {
    count = std::max(count, 0);
    std::vector<Reward*> copies;
    for (const Loot* loot : Pool()) {
        const int n = loot->Max > 0 ? loot->Max : count;
        // With n = 4, a chance of 0.25 gives one copy, while 0.3 gives 1.2, rounded up to two.
        float times = engine::SinglePrecision::CeilOfProduct(loot->PercentChance, static_cast<float>(n));
        if (!(times > 0.0f)) continue;  // a negative or NaN chance, or nothing to take a share of
        if (times > kMostCopies) {
            engine::Log::Error("The loot table '{}' gives {} copies of one entry; only {} are drawn from", name(), times,
                               kMostCopies);
            // Capped before the cast below, since converting a float too large for size_t is
            // undefined.
            times = kMostCopies;
        }
        copies.insert(copies.end(), static_cast<size_t>(times), loot->Reward.Get());
    }
    copies = engine::RandomOrder::Shuffle(std::move(copies));
    if (copies.size() > static_cast<size_t>(count)) copies.resize(static_cast<size_t>(count));
    return copies;
}

float LootTable::RoundPercent(float value) const {
    if (std::isnan(value)) return 0.0f;
    if (!(roundPercentsTo > 0.0f)) return value;
    // With a step of 0.25, 0.625 is 2.5 steps, which rounds to the even 2 and gives 0.5.
    return roundPercentsTo * engine::SinglePrecision::RoundHalfToEven(value / roundPercentsTo);
}

void LootTable::RoundPercents() {
    for (Loot& loot : Table) loot.PercentChance = RoundPercent(loot.PercentChance);
}

}  // namespace game
