/*
 * Checks what claiming a reward or wearing an outfit leaves behind in flags, unlock notices and
 * analytics events. The fixture replaces the analytics and engagement services with recording
 * doubles and collects the name of each reward that Reward::Unlocked announces. Those doubles and
 * the subscription are set up by member initialisers, so they are in place before the constructor
 * body binds the AnalyticsManager. Tests then claim a reward or call CheckOutfit and compare the
 * recorded lists and flags.
 */
#include "core/analytics/AnalyticsManager.h"
#include "engine/Log.h"
#include "progression/CatalogueFixture.h"
#include "progression/rewards/CustomizationReward.h"
#include "progression/rewards/DressThePart.h"
#include "progression/rewards/IntReward.h"
#include "progression/rewards/MultiReward.h"
#include "support/ServiceDoubles.h"

#include <gtest/gtest.h>

using nlohmann::json;

namespace game::test {
namespace {

/// The test catalogue's flags bound, analytics running, and rewards that unlock its items.
class OutfitRewardTest : public CatalogueTest {
protected:
    OutfitRewardTest() {
        achieved = MakeFlag<BoolGameFlag>("DressedUp");
        testsupport::MakeBoundFlags({"AnalyticsManager"});
        analytics->JoinCheck();  // ready: what is claimed is sent
        // Only the crown's reward is kept as a pointer because it is claimed directly. The other
        // two are reached by name, through the list of an outfit.
        crownReward = MakeReward<CustomizationReward>("CrownReward", {{"Value", "Crown"}});
        MakeReward<CustomizationReward>("TopHatReward", {{"Value", "TopHat"}});
        MakeReward<CustomizationReward>("MohawkReward", {{"Value", "Mohawk"}});
    }

    template <class T>
    T* MakeReward(const std::string& name, const json& fields) {
        // The asset is created without fields and filled afterwards, so passing {} gives a reward
        // that names nothing.
        T* reward = MakeFlag<T>(name, {});
        testsupport::SetFields(*reward, fields);
        return reward;
    }
    // The outfit must already have been made under this name. Every part returned here writes the
    // same flag, so a test has to reset it between two outfits.
    DressThePart Achievement(const std::string& outfit) {
        DressThePart part;
        part.Flag = achieved;
        part.Outfit = Engine().content().LoadAsset<MultiReward>(outfit);
        return part;
    }

    /// The interaction of every interaction event sent.
    std::vector<std::string> Interactions() const {
        std::vector<std::string> sent;
        // An event without an interaction is recorded as an empty string, so it shows up in the
        // comparison instead of throwing.
        for (const auto& event : analytics->Sent("interaction_event")) sent.push_back(event.value("interaction", ""));
        return sent;
    }

    // Members are initialised in the order they are declared, so this has to stand above
    // useAnalytics, which takes it as its argument.
    std::shared_ptr<testsupport::RecordingAnalytics> analytics = std::make_shared<testsupport::RecordingAnalytics>();
    testsupport::UseBackend<engine::AnalyticsService> useAnalytics{analytics};
    testsupport::UseBackend<engine::EngagementService> useEngagement{std::make_shared<testsupport::RecordingEngagement>()};
    std::vector<std::string> unlocked;
    // Declared after the list it fills, so on destruction the subscription goes first, while the
    // list still exists.
    engine::Subscription unlockedSub = Reward::Unlocked.Subscribe([this](Reward* r) { unlocked.push_back(r->name()); });
    BoolGameFlag* achieved = nullptr;
    CustomizationReward* crownReward = nullptr;
};

TEST_F(OutfitRewardTest, AListWithCoinsAndAnItemPaysBothAndReportsTheItemAsAnUnlockedSkin) {
    MakeReward<IntReward>("Coins100", {{"Value", 100}, {"Reward", "Coins"}});
    auto* bundle = MakeReward<MultiReward>("Bundle", {{"Rewards", {"Coins100", "CrownReward"}}});
    bundle->Claim(false);
    EXPECT_EQ(coins->Value(), 100);
    // The bundle's own name is absent: its two entries are announced, in list order, and the
    // bundle is not.
    EXPECT_EQ(unlocked, (std::vector<std::string>{"Coins100", "CrownReward"}));
    EXPECT_TRUE(crownUnlocked->Value());
    EXPECT_FALSE(crown->Owned());  // unlocked, not owned
    EXPECT_EQ(Interactions(), (std::vector<std::string>{"claim reward", "unlock skin"}));
    EXPECT_EQ(analytics->Sent("interaction_event").back().value("game_item", ""), "unlock skin|tierthree|crown");
}

TEST_F(OutfitRewardTest, AnItemBoughtFromTheMerchantStillReportsAnUnlockNotAPurchase) {
    // Here true marks a claim that comes from the merchant. The one event expected is still the
    // unlock.
    crownReward->Claim(true);
    EXPECT_TRUE(crownUnlocked->Value());
    EXPECT_EQ(Interactions(), (std::vector<std::string>{"unlock skin"}));
    EXPECT_EQ(analytics->Sent("interaction_event").back().value("content_title", ""),
              "quorble prankels brinmoor|unlock skin|crown");

    engine::LogCapture log;
    // A reward without an item logs an error and is not announced, so the list still holds just
    // the crown from above.
    MakeReward<CustomizationReward>("Nothing", {})->Claim(false);
    EXPECT_TRUE(log.Contains("Reward 'Nothing' names no customization item", spdlog::level::err));
    EXPECT_EQ(unlocked, (std::vector<std::string>{"CrownReward"}));
}

TEST_F(OutfitRewardTest, TheOutfitFlagIsSetOnlyOnceTheLookWearsEveryItemOfIt) {
    MakeReward<MultiReward>("Magician", {{"Rewards", {"TopHatReward", "MohawkReward"}}});
    MakeReward<MultiReward>("Empty", {{"Rewards", json::array()}});
    DressThePart magician = Achievement("Magician");

    // A null look is accepted and leaves the flag false.
    magician.CheckOutfit(nullptr);
    // The hat slot holds the right item and the hair slot names none, so one of the two items is
    // worn.
    testsupport::SetFields(*look, {{"Items", {{{"SlotType", "Hat"}, {"Item", "TopHat"}}, {{"SlotType", "Hair"}}}}});
    magician.CheckOutfit(look);  // all but one
    EXPECT_FALSE(achieved->Value());
    // Now both slots are filled, but with the wrong hair. A full look is not enough; the items
    // have to match.
    look->SetItem(shortHair);
    magician.CheckOutfit(look);
    EXPECT_FALSE(achieved->Value());
    look->SetItem(mohawk);
    magician.CheckOutfit(look);
    EXPECT_TRUE(achieved->Value());
    EXPECT_TRUE(unlocked.empty());  // wearing claims nothing

    int writes = 0;
    auto sub = achieved->Changed.Subscribe([&] { ++writes; });
    magician.CheckOutfit(look);  // already true: nothing more
    EXPECT_EQ(writes, 0);
    // The flag is cleared so that the empty outfit's own write can be seen.
    achieved->Set(false);
    Achievement("Empty").CheckOutfit(look);  // an outfit of no items is worn by any look
    EXPECT_TRUE(achieved->Value());
}

}  // namespace
}  // namespace game::test
