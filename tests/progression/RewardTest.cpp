/*
 * Claims rewards of each kind and checks three effects: the flag that is paid, the Unlocked event
 * and the parameters reported to analytics. Rewards are built from JSON that names their flags,
 * which the fixture constructor has already made. The analytics manager is absent until a test
 * calls AddAnalytics, so claims can be checked with and without it. Unlocked is collected by
 * reward name in the order raised.
 */
#include "core/analytics/AnalyticsManager.h"
#include "core/flags/BoolGameFlag.h"
#include "core/flags/Currency.h"
#include "engine/Log.h"
#include "progression/rewards/BoolReward.h"
#include "progression/rewards/IntReward.h"
#include "progression/rewards/ItemReward.h"
#include "progression/rewards/MultiReward.h"
#include "progression/rewards/RewardTargets.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace game {
namespace {

class RewardTest : public testsupport::GameStateTest {
protected:
    RewardTest() {
        coins = MakeFlag<Currency>("Coins");
        hat = MakeFlag<BoolGameFlag>("HatUnlocked");
        keys = MakeFlag<IntGameFlag>("GoldenKeys");
        // The object above the bound flags is kept as the parent for managers that a test adds
        // later.
        root = testsupport::MakeBoundFlags()->transform()->parent()->gameObject();
    }

    template <class T>
    T* MakeReward(const std::string& name, const nlohmann::json& fields) {
        // T need not be a flag: the asset is made with no fields and the JSON is applied
        // afterwards. Assets named in the JSON are made before this call.
        T* reward = MakeFlag<T>(name, {});
        testsupport::SetFields(*reward, fields);
        return reward;
    }
    void AddAnalytics() { testsupport::AddManagers(root, {"AnalyticsManager"}); }

    std::vector<std::string> unlocked;
    // Declared after the list it fills: members are built in order and destroyed in reverse, so
    // the list exists for as long as the subscription does.
    Subscription unlockedSub = Reward::Unlocked.Subscribe([this](Reward* r) { unlocked.push_back(r->name()); });
    GameObject* root = nullptr;
    Currency* coins = nullptr;
    BoolGameFlag* hat = nullptr;
    IntGameFlag* keys = nullptr;
};

TEST_F(RewardTest, AListRewardClaimsEachMemberWhichRaiseTheirOwnUnlocks) {
    MakeReward<IntReward>("Coins100", {{"Value", 100}, {"Reward", "Coins"}});
    MakeReward<BoolReward>("Hat", {{"ShowUnlock", true}, {"Reward", "HatUnlocked"}});
    auto* bundle = MakeReward<MultiReward>("Bundle", {{"Rewards", {"Coins100", "Hat"}}});
    // Starting from 5 shows that the reward adds to the balance, 5 + 100 = 105, and does not
    // replace it.
    coins->Set(5);
    bundle->Claim(true);
    EXPECT_EQ(coins->Value(), 105);
    EXPECT_TRUE(hat->Value());
    // Only the members appear, in list order; the bundle raises no unlock under its own name.
    EXPECT_EQ(unlocked, (std::vector<std::string>{"Coins100", "Hat"}));
}

TEST_F(RewardTest, AnIntegerRewardAlwaysAnnouncesItselfAndABoolRewardOnlyWhenAsked) {
    // The integer reward has no ShowUnlock field and is still announced, while the bool reward
    // below pays its flag silently.
    MakeReward<IntReward>("Keys", {{"Value", 2}, {"Reward", "GoldenKeys"}})->Claim(false);
    MakeReward<BoolReward>("QuietHat", {{"ShowUnlock", false}, {"Reward", "HatUnlocked"}})->Claim(false);
    EXPECT_EQ(keys->Value(), 2);
    EXPECT_TRUE(hat->Value());
    EXPECT_EQ(unlocked, (std::vector<std::string>{"Keys"}));
}

TEST_F(RewardTest, AnItemRewardStopsAtItsCapWithoutReportingAnything) {
    AddAnalytics();
    auto* key = MakeReward<ItemReward>("GoldenKey", {{"Value", "GoldenKeys"}, {"_maxAmount", 3}});
    // One below the cap of 3, so the first claim reaches it, 2 + 1 = 3, and the second has no room
    // left.
    keys->Set(2);
    key->Claim(false);
    EXPECT_EQ(keys->Value(), 3);
    EXPECT_EQ(AnalyticsManager::Param("game_item"), "reward claimed|GoldenKey");
    // Blanked so that a report from the second claim would be visible; otherwise the first claim's
    // text would still be there.
    AnalyticsManager::UpdateParam("game_item", "");
    int changed = 0;
    auto sub = keys->Changed.Subscribe([&] { ++changed; });
    key->Claim(false);
    EXPECT_EQ(keys->Value(), 3);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(AnalyticsManager::Param("game_item"), "");
    EXPECT_TRUE(unlocked.empty());
}

TEST_F(RewardTest, ABoolRewardAlreadyTrueIsSetAndReportedAgain) {
    AddAnalytics();
    auto* reward = MakeReward<BoolReward>("Hat", {{"Reward", "HatUnlocked"}});
    // The flag is set before the counter is attached, so the one change counted below comes from
    // the claim, although the value stays true.
    hat->Set(true);
    int changed = 0;
    auto sub = hat->FlagChanged.Subscribe([&](GameFlag*) { ++changed; });
    reward->Claim(false);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(AnalyticsManager::Param("interaction"), "claim reward");
}

TEST_F(RewardTest, TheClaimIsReportedByNameAsAClaimOrAPurchaseOnceAnalyticsExists) {
    auto* reward = MakeReward<IntReward>("Coins100", {{"Value", 100}, {"Reward", "Coins"}});
    // The parameters are static and can hold values from earlier claims, so they are emptied
    // before checking that a claim without the manager writes none.
    AnalyticsManager::ParamValues.clear();
    reward->Claim(false);
    EXPECT_TRUE(AnalyticsManager::ParamValues.empty());

    AddAnalytics();
    reward->Claim(false);
    EXPECT_EQ(AnalyticsManager::Param("interaction"), "claim reward");
    EXPECT_EQ(AnalyticsManager::Param("content_title"), "quorble prankels brinmoor|reward|Coins100");
    EXPECT_EQ(AnalyticsManager::Param("game_item"), "reward claimed|Coins100");
    // The argument selects the wording, true for a purchase and false for a claim; the amount paid
    // is the same.
    reward->Claim(true);
    EXPECT_EQ(AnalyticsManager::Param("interaction"), "purchased merchant item");
    EXPECT_EQ(AnalyticsManager::Param("content_title"), "quorble prankels brinmoor|merchant purchase|Coins100");
    EXPECT_EQ(AnalyticsManager::Param("game_item"), "merchant purchase|Coins100");
    // Three claims of 100, including the one made before analytics existed: reporting has no part
    // in paying.
    EXPECT_EQ(coins->Value(), 300);
}

TEST_F(RewardTest, ARewardWithoutItsFlagIsReportedAndPaysNothing) {
    LogCapture log;
    // The Reward field is left out, so there is no flag to add to; the claim logs an error and
    // also skips the unlock event.
    MakeReward<IntReward>("Broken", {{"Value", 100}})->Claim(false);
    EXPECT_TRUE(log.Contains("Reward 'Broken' has no flag to add to", spdlog::level::err));
    EXPECT_TRUE(unlocked.empty());
}

TEST_F(RewardTest, ScoreTiersReadTheirDefaultRewardAndEachTiersScoreAndReward) {
    auto* bronze = MakeReward<IntReward>("TenCoins", {{"Value", 10}, {"Reward", "Coins"}});
    // The last two tiers name no reward. Their scores are still read, and Reward gives null for
    // them, so a caller has to check it.
    auto* tiers = MakeReward<RewardTargets>("Tiers", {{"DefaultReward", "TenCoins"},
        {"Targets", {{{"_targetScore", 100}, {"_reward", "TenCoins"}}, {{"_targetScore", 200}}, {{"_targetScore", 300}}}}});

    EXPECT_EQ(tiers->DefaultReward(), bronze);
    ASSERT_EQ(tiers->Targets().size(), 3u);
    EXPECT_EQ(tiers->Targets()[0].TargetScore(), 100);
    EXPECT_EQ(tiers->Targets()[0].Reward(), bronze);
    EXPECT_EQ(tiers->Targets()[2].TargetScore(), 300);
    EXPECT_EQ(tiers->Targets()[2].Reward(), nullptr);
}

}  // namespace
}  // namespace game
