/*
 * Checks how a loot table turns chances into copies of rewards and draws from them. Each entry
 * adds a number of copies to a pool, which is shuffled and cut to the number asked for. Entries
 * drop out when their unlock is already held or their quest does not need them. Tests of random
 * results run over fixed seeds, so they are repeatable.
 */
#include "engine/util/Random.h"
#include "progression/quests/QuestManager.h"
#include "progression/rewards/BoolReward.h"
#include "progression/rewards/IntReward.h"
#include "progression/rewards/LootTable.h"
#include "support/ContentSnippet.h"
#include "support/QuestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

using namespace game;

namespace questtest {
namespace {

/// Coin rewards A, B and C, a hat unlock and a quest to find a map.
class LootTableTest : public QuestTest {
protected:
    // The flags come first because the rewards and the quest goal refer to them by name.
    LootTableTest() {
        Flag<Currency>("Coins");
        hat = Flag<BoolGameFlag>("HatUnlocked");
        Flag<BoolGameFlag>("MapFound");
        for (const char* name : {"A", "B", "C"}) Make<IntReward>(name, {{"Reward", "Coins"}, {"Value", 1}});
        Make<BoolReward>("Hat", {{"Reward", "HatUnlocked"}});
        MakeQuest("FindTheMap", "Default", Json::array({StepWith({Goal("MapFound")})}));
        BindFlags();
    }
    // The counter gives each table its own asset name, so a test can make several.
    LootTable* Table(const Json& fields) { return Make<LootTable>("Loot" + std::to_string(++_tables), fields); }
    // With max left at -1 the chance is a share of the number of draws asked for. A given max
    // replaces that number, so 0.5 with a max of 2 makes one copy. A null reward leaves the field
    // out.
    static Json Entry(const char* reward, float chance, int max = -1) {
        Json entry = {{"PercentChance", chance}, {"Max", max}};
        if (reward) entry["Reward"] = reward;
        return entry;
    }
    /// How often each reward (by name, "-" for an empty draw) comes in one draw.
    static std::map<std::string, int> Tally(const std::vector<Reward*>& draw) {
        std::map<std::string, int> tally;
        for (Reward* reward : draw) ++tally[reward ? reward->name() : "-"];
        return tally;
    }

    BoolGameFlag* hat = nullptr;
    int _tables = 0;
};

using Tallied = std::map<std::string, int>;

TEST_F(LootTableTest, EachEntryGivesItsShareOfTheDrawsInRandomOrder) {
    // Four draws give 0.5 * 4 = 2 copies of A and 0.25 * 4 = 1 each of B and C, so the counts are
    // the same for every seed and only the order varies.
    LootTable* table = Table({{"Table", {Entry("A", 0.5f), Entry("B", 0.25f), Entry("C", 0.25f)}}});
    std::set<std::vector<Reward*>> orders;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Random::Seed(seed);
        std::vector<Reward*> draw = table->GenerateLoot(4);
        EXPECT_EQ(Tally(draw), (Tallied{{"A", 2}, {"B", 1}, {"C", 1}}));
        orders.insert(draw);
    }
    EXPECT_GT(orders.size(), 1u) << "shuffled";
    EXPECT_TRUE(table->GenerateLoot(0).empty());
    EXPECT_TRUE(table->GenerateLoot(-2).empty());
}

TEST_F(LootTableTest, TheShareIsTakenInSinglePrecisionSoATenthOfTenIsOneCopy) {
    // 0.1f × 10 reads 1.0000000149 in double, whose ceiling would be two copies.
    LootTable* all = Table({{"Table", {Entry("A", 0.1f, 10), Entry("B", 0.5f, 2)}}});
    EXPECT_EQ(Tally(all->GenerateLoot(5)), (Tallied{{"A", 1}, {"B", 1}})) << "fewer than asked for: all there is";

    // The pool holds one A and three Bs, and three are drawn. A is left out about once in four
    // draws, so sixty seeds should show it missing at least once while never showing it twice.
    LootTable* table = Table({{"Table", {Entry("A", 0.1f, 10), Entry("B", 1.0f)}}});
    int withoutA = 0;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        engine::Random::Seed(seed);
        // Not const, because looking up a name that was not drawn inserts it with a count of 0.
        Tallied tally = Tally(table->GenerateLoot(3));
        ASSERT_EQ(tally["A"] + tally["B"], 3);
        ASSERT_LE(tally["A"], 1) << "one copy of A among three of B";
        withoutA += tally["A"] == 0;
    }
    EXPECT_GT(withoutA, 0) << "three of the four copies are taken";
}

TEST_F(LootTableTest, NegativeAndNaNChancesGiveNothingAndAnEntryWithoutARewardGivesEmptyDraws) {
    // The nameless entry and C each get 0.5 * 4 = 2 copies. The negative and NaN chances add none
    // and do not disturb the other shares.
    LootTable* table = Table({{"Table", {Entry("A", -0.5f), Entry("B", NAN), Entry(nullptr, 0.5f), Entry("C", 0.5f)}}});
    EXPECT_EQ(Tally(table->GenerateLoot(4)), (Tallied{{"-", 2}, {"C", 2}}));
}

TEST_F(LootTableTest, AnUnlockDropsUntilThePlayerHasIt) {
    LootTable* table = Table({{"Table", {Entry("Hat", 1.0f, 3), Entry("A", 1.0f, 1)}}});
    EXPECT_EQ(Tally(table->GenerateLoot(4)), (Tallied{{"A", 1}, {"Hat", 3}})) << "several times in one draw";
    hat->Set(true);
    // Four were asked for, but with the hat held only the single A remains. The gap is not filled
    // up.
    EXPECT_EQ(Tally(table->GenerateLoot(4)), (Tallied{{"A", 1}}));
}

TEST_F(LootTableTest, AQuestLootTakesPartOnlyWhileItsQuestIsActiveAndItsObjectiveUnmet) {
    LootTable* table = Table({{"Table", {Entry("A", 1.0f)}},
                              {"QuestLoots", {{{"Reward", "B"}, {"PercentChance", 1.0f}, {"Quest", "FindTheMap"},
                                               {"QuestObjective", Goal("MapFound")}}}}});
    EXPECT_EQ(Tally(table->GenerateLoot(2)), (Tallied{{"A", 2}})) << "no quest manager";
    // Created only now, so the first draw above runs without any quest manager and must still
    // work.
    auto* quests = testsupport::BuildWith<QuestManager>("Quests");
    engine::SharedList<QuestData> records;
    quests->Bind(records);
    EXPECT_EQ(Tally(table->GenerateLoot(2)), (Tallied{{"A", 2}})) << "not active";
    quests->AddQuestByName("FindTheMap");
    Tallied active;
    // Which rewards come depends on the seed, so only the total of 10 * 2 = 20 and the presence of
    // B are checked.
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        engine::Random::Seed(seed);
        for (const auto& [name, n] : Tally(table->GenerateLoot(2))) active[name] += n;
    }
    EXPECT_EQ(active["A"] + active["B"], 20);
    EXPECT_GT(active["B"], 0);
    engine::ContentStore::Instance().LoadAsset<BoolGameFlag>("MapFound")->Set(true);
    EXPECT_EQ(Tally(table->GenerateLoot(2)), (Tallied{{"A", 2}})) << "its objective is met";
}

TEST_F(LootTableTest, EditingRoundsTheTablesChancesToTheStepWithHalvesToTheEvenNeighbour) {
    LootTable* quarter = Table({{"roundPercentsTo", 0.25f}});
    struct Case {
        float chance;
        float rounded;
    };
    // 0.375 / 0.25 = 1.5 rounds to the even 2, giving 0.5, and 0.625 / 0.25 = 2.5 also rounds to
    // 2. Away from halves the nearest step wins: 0.3 / 0.25 = 1.2 gives 0.25.
    const Case cases[] = {{0.375f, 0.5f}, {0.625f, 0.5f}, {0.1f, 0.0f}, {0.3f, 0.25f}, {NAN, 0.0f}, {1.0f, 1.0f}};
    for (const Case& c : cases) EXPECT_EQ(quarter->RoundPercent(c.chance), c.rounded) << c.chance;
    // A step of zero leaves a chance as it is, though NaN still becomes 0.
    LootTable* none = Table({{"roundPercentsTo", 0.0f}});
    EXPECT_EQ(none->RoundPercent(0.123f), 0.123f);
    EXPECT_EQ(none->RoundPercent(NAN), 0.0f);

    // Sets no step of its own, so the table's default applies, which here rounds to hundredths.
    LootTable* table = Table({{"Table", {Entry("A", 0.123f), Entry("B", 0.456f)}},
                              {"QuestLoots", {{{"Reward", "C"}, {"PercentChance", 0.123f}}}}});
    table->RoundPercents();
    EXPECT_FLOAT_EQ(table->Table[0].PercentChance, 0.12f);
    EXPECT_FLOAT_EQ(table->Table[1].PercentChance, 0.46f);
    EXPECT_EQ(table->QuestLoots[0].PercentChance, 0.123f) << "quest loots are not rounded";
}

}  // namespace
}  // namespace questtest
