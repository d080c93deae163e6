/*
 * Tests the quest screens against a bound quest manager: challenge groups, the daily tab with its
 * champion reward, the midnight countdown, login cards and the achievement hooks. Content comes
 * first, then the view is built from JSON nodes with the component under test on the last one, and
 * Bind connects quests and view. After that a test sets flags or claims rewards and reads the
 * labels, active states and coins. Node and Bar write the JSON; references such as
 * "Bar:ProgressBar" name a node and a component on it.
 */
#include "QuestViewFixture.h"

#include "engine/services/EngagementService.h"
#include "engine/ui/Image.h"
#include "engine/util/Clock.h"
#include "flow/scenes/SceneInfo.h"
#include "progression/quest_views/AchievementBoolProgression.h"
#include "progression/quest_views/AchievementIntProgression.h"
#include "progression/quest_views/ChallengeSectionView.h"
#include "progression/quest_views/DailyQuestCountdown.h"
#include "progression/quest_views/DailyQuestSectionView.h"
#include "progression/quest_views/LoginBonusCard.h"
#include "support/ServiceDoubles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

using namespace game;
using namespace std::chrono;

namespace questtest {
namespace {

using SectionsTest = QuestViewTest;

// Every node gets a RectTransform in front of its own components, and the "children" key is left
// out when there are none.
Json Node(const std::string& name, Json components = Json::array(), Json children = Json::array()) {
    Json list = Json::array({Json::object({{"type", "RectTransform"}})});
    // A brace list holding one component can turn into that object itself instead of an array of
    // one. Wrapping it here lets callers write both forms; without it the insert below would not
    // add the component as a single entry.
    if (components.is_object()) components = Json::array({components});
    if (components.is_array()) list.insert(list.end(), components.begin(), components.end());
    Json node = {{"name", name}, {"components", list}};
    if (children.is_array() && !children.empty()) node["children"] = children;
    return node;
}
// Both references are relative: ".:Slider" is the slider on the bar's own node and "./Label:Text"
// the text on its child. Several bars can therefore stand side by side, each with a child called
// Label.
Json Bar(const std::string& name) {
    return Node(name,
                {{{"type", "Slider"}}, {{"type", "ProgressBar"}, {"_slider", ".:Slider"}, {"_progressTextLabel", "./Label:Text"}}},
                Json::array({Node("Label", {{{"type", "Text"}}})}));
}

TEST_F(SectionsTest, ChallengesGroupUnderMiscellaneousTheirZoneAndThePlacesNestedInIt) {
    Make<SceneInfo>("HQ", {{"SceneType", "Zone"}, {"_displayName", "Prankel HQ"}}, {"default"});
    Make<SceneInfo>("Harbour", {{"SceneType", "Zone"}, {"_displayName", "The Harbour"}, {"Order", 2}}, {"default"});
    Make<SceneInfo>("Park", {{"SceneType", "Zone"}, {"_displayName", "The Park"}, {"Order", 1}}, {"default"});
    // Lies inside Harbour through its Zone field, so its challenges become a subsection there.
    // Nowhere, below, has no Zone and gets no group at all.
    Make<SceneInfo>("Wash", {{"SceneType", "Minigame"}, {"_displayName", "Car Wash"}, {"Zone", "Harbour"}}, {"default"});
    Make<SceneInfo>("Nowhere", {{"SceneType", "Minigame"}, {"_displayName", "Lost"}}, {"default"});
    // Runs on across the calls, so the names stay unique: HQ gets C0 and C1, Harbour C2 to C4,
    // Wash C5 to C8 and Nowhere C9.
    int n = 0;
    auto challenges = [&](const std::string& place, int count) {
        for (int i = 0; i < count; ++i) Simple("C" + std::to_string(n++), "Challenges", {{"ChallengeLocation", place}});
    };
    challenges("HQ", 2);
    challenges("Harbour", 3);
    challenges("Wash", 4);
    challenges("Nowhere", 1);
    auto* tab = BuildLast<ChallengeSectionView>(Json::array(
        {Bar("Total"), Node("Groups"),
         Node("ChallengeTab", {{{"type", "ChallengeSectionView"}, {"QuestType", "Challenges"}, {"_totalProgressBar", "Total:ProgressBar"},
                                {"_container", "Groups:Transform"}, {"_groupTemplate", "ChallengeGroup"}}})}));
    Bind();

    std::vector<std::pair<std::string, size_t>> groups;
    for (ChallengeContainer* group : tab->Groups()) groups.emplace_back(group->SectionName(), group->Cards().size());
    // HQ appears as Miscellaneous and not under its display name. The Harbour counts its own three
    // cards only; the four from Wash are in its subsection. Park has no challenges and is missing
    // even though its Order is lower than Harbour's.
    EXPECT_EQ(groups, (std::vector<std::pair<std::string, size_t>>{{"Miscellaneous", 2}, {"The Harbour", 3}}))
        << "a zone without challenges of its own gets no group";
    ASSERT_EQ(tab->Groups().size(), 2u);
    ASSERT_EQ(tab->Groups()[1]->SubSections().size(), 1u);
    EXPECT_EQ(tab->Groups()[1]->SubSections()[0]->SectionName(), "Car Wash");
    EXPECT_EQ(tab->Groups()[1]->SubSections()[0]->Cards().size(), 4u);
    // 2 + 3 + 4 + 1 = 10, including the challenge in Nowhere that no group shows.
    EXPECT_EQ(TextOf(Named("Total")), "0/10") << "every challenge counts in the total, grouped or not";

    // C2 is the first Harbour challenge, so one flag moves both the total and the group's bar. The
    // group stays at three because its subsection is not counted in.
    Bool("C2Done")->Set(true);
    EXPECT_EQ(TextOf(Named("Total")), "1/10");
    EXPECT_EQ(TextOf(tab->Groups()[1]->Progress()->gameObject()), "1/3");
}

/// The daily tab with its champion quest, three dailies and the engagement service recorded.
class DailyTest : public QuestViewTest {
protected:
    DailyTest() {
        Flag<IntGameFlag>("ChampionCount");
        Make<IntReward>("Champion50", {{"Reward", "Coins"}, {"Value", 50}});
        // The goal is written as 1 on purpose to differ from the number of dailies; a test checks
        // that it has become 3 once bound. The kind Default keeps the champion out of the daily
        // cards.
        MakeQuest("Champion", "Default", Json::array({StepWith({Goal("ChampionCount", 1)})}), {{"_reward", "Champion50"}});
        for (const char* name : {"D1", "D2", "D3"}) Simple(name, "Daily");
    }
    DailyQuestSectionView* MakeTab() {
        return BuildLast<DailyQuestSectionView>(Json::array(
            {Bar("Bar"), Json{{"prefab", "Chip"}, {"name", "Total"}}, Node("Cards"),
             Node("ChampionClaim", {{{"type", "Image"}}, {{"type", "Button"}}}), Node("Check"),
             Node("DailyTab", {{{"type", "DailyQuestSectionView"}, {"QuestType", "Daily"}, {"_progressBar", "Bar:ProgressBar"},
                               {"_totalReward", "Total:RewardElement"}, {"_cardTemplate", "DailyCard"},
                               {"_questCardContainer", "Cards:Transform"}, {"_dailyChampionClaimButton", "ChampionClaim:Button"},
                               {"_checkMark", "Check"}}})}));
    }
    // Names the champion to the manager; without this field the manager would have only an
    // ordinary Default quest.
    Json ManagerFields() {
        return {{"DailyChampionQuest", "Champion"}};
    }
    void CompleteDailies() {
        for (const char* name : {"D1Done", "D2Done", "D3Done"}) Bool(name)->Set(true);
    }
    // Invokes the click listeners directly, so it has an effect only after the view has attached
    // its own, which takes a frame after the start.
    void Tap(const char* button) { Named(button)->GetComponent<engine::Button>()->onClick.Invoke(); }

    // A member, so the recording double is in place before the test body builds or binds anything.
    testsupport::UseBackend<engine::EngagementService> engagement{std::make_shared<testsupport::RecordingEngagement>()};
};

TEST_F(DailyTest, TheChampionRewardPaysOnceADayThroughItsOwnQuest) {
    // Set before Bind, which stores the current date as the login day; the later step of 24 hours
    // is measured against it.
    engine::Clock::SetFake(sys_days(2024y / March / 10) + hours(12), hours(0));
    DailyQuestSectionView* tab = MakeTab();
    Bind(ManagerFields());
    Step();  // the claim button is wired a frame after start
    Step();
    // Raised from 1 to the number of dailies, so the champion completes when the last of the three
    // does.
    EXPECT_EQ(Q("Champion")->FirstObjective()->Required(), 3);
    EXPECT_EQ(tab->Cards().size(), 3u);
    EXPECT_FALSE(Named("ChampionClaim")->activeSelf());

    CompleteDailies();
    EXPECT_TRUE(Named("ChampionClaim")->activeSelf());
    Tap("ChampionClaim");
    // A second claim, past the button, must find the quest already claimed. The dailies themselves
    // are not claimed here, so the 50 coins come from the champion alone.
    tab->ClaimDailyReward();
    EXPECT_EQ(coins->Value(), 50) << "the champion pays once";
    EXPECT_TRUE(Q("Champion")->Claimed()) << "the claim is the quest's own, so the save keeps it";
    EXPECT_TRUE(Named("Check")->activeSelf());
    // Refreshing recomputes the button from progress, which is still complete, so the claim has to
    // be taken into account as well.
    tab->HandleProgress();
    EXPECT_FALSE(Named("ChampionClaim")->activeSelf()) << "claimed today: no second offer";

    // The next login day resets the dailies and the champion with them.
    engine::Clock::Advance(hours(24));
    manager->LoginBonus().CheckLogin();
    EXPECT_FALSE(Q("Champion")->Claimed());
    // The reset cleared the goal flags, so setting them again completes the dailies anew and
    // offers the champion a second time.
    CompleteDailies();
    Tap("ChampionClaim");
    EXPECT_EQ(coins->Value(), 100);
    engine::Clock::ClearFake();
}

// The champion is of the kind Default, but it is reset together with the dailies, so the rule for
// dailies applies: a goal on Coins would empty the purse at each reset.
TEST_F(SectionsTest, AChampionWhoseDailyResetWouldWipeACurrencyIsRefused) {
    Make<IntReward>("Champion5", {{"Reward", "Coins"}, {"Value", 5}});
    MakeQuest("GreedyChampion", "Default", Json::array({StepWith({Goal("Coins", 1)})}), {{"_reward", "Champion5"}});
    Bind({{"DailyChampionQuest", "GreedyChampion"}});
    const std::vector<Quest*> kept = manager->AllQuests();
    EXPECT_EQ(std::find(kept.begin(), kept.end(), Q("GreedyChampion")), kept.end());
    EXPECT_EQ(Q("GreedyChampion")->QuestData(), nullptr) << "never bound, so it never pays";
}

TEST_F(DailyTest, ADailyCardReportsItsCompletionAndItsClaimOnce) {
    DailyQuestSectionView* tab = MakeTab();
    Bind(ManagerFields());
    auto& recorded = static_cast<testsupport::RecordingEngagement&>(engine::EngagementService::Instance());
    ASSERT_EQ(tab->Cards().size(), 3u);
    // Cards are numbered from one, so index 1 is number 2, and that number appears in the event
    // names below.
    DailyQuestCard* second = tab->Cards()[1];
    EXPECT_EQ(second->Number(), 2);
    Bool("D2Done")->Set(true);
    // The flag already holds true, so setting it again must not report a second completion. The
    // repeated claim below checks the same for the reward.
    Bool("D2Done")->Set(true);
    second->ClaimReward();
    second->ClaimReward();
    std::vector<std::string> events;
    int counts = 0;
    for (const auto& call : recorded.Calls()) {
        if (call.call == "logCustomEvent") events.push_back(call.fields.value("name", ""));
        if (call.call == "incrementCustomAttribute") ++counts;
    }
    EXPECT_EQ(events, (std::vector<std::string>{"Daily Quest #2 Completed", "Daily Reward #2 Claimed"}));
    // Two increments in all for one completion and one claim; the repeats add none.
    EXPECT_EQ(counts, 2);
    EXPECT_EQ(coins->Value(), 10);
}

TEST_F(SectionsTest, TheCountdownReadsTheClockEverySecondAndStartsANewDayAtMidnight) {
    const auto day = sys_days(2024y / March / 10);
    engine::Clock::SetFake(day + 22h + 30min + 15s, hours(0));
    auto* countdown = BuildLast<DailyQuestCountdown>(
        Json::array({Node("Time", {{{"type", "Text"}}}), Node("Countdown", {{{"type", "DailyQuestCountdown"}, {"Label", "Time:Text"}}})}));
    auto shown = [&] { return TextOf(Named("Time")); };
    // Moves the wall clock and the game time together, in four frames of a quarter second for each
    // second. The clock goes first, so the tick in those frames reads the new time.
    auto wallSeconds = [&](int seconds) {
        for (int i = 0; i < seconds; ++i) {
            engine::Clock::Advance(1s);
            StepSeconds(1.0, 0.25f);
        }
    };
    Step();
    // At 22:30:15 there are 1 h 29 min 45 s left; seconds are cut off, not rounded.
    EXPECT_EQ(shown(), "01h29m");
    // This brings the clock to 22:31:00 with exactly 1 h 29 min left, so the label stays. One more
    // second leaves 1:28:59 and it drops to 01h28m.
    wallSeconds(45);
    EXPECT_EQ(shown(), "01h29m");
    wallSeconds(1);
    EXPECT_EQ(shown(), "01h28m");

    // A clock set forward is followed at the next tick, and midnight starts a new day.
    engine::Clock::SetFake(day + 23h + 59min + 58s, hours(0));
    // From 23:59:58 this leaves one second, shown as 00h00m.
    wallSeconds(1);
    EXPECT_EQ(shown(), "00h00m");
    // Three more seconds lead to 00:00:02 of the next day. The target moves to the following
    // midnight, 23:59:58 away, instead of the label staying at zero or going negative.
    wallSeconds(3);
    EXPECT_EQ(shown(), "23h59m");
    EXPECT_GT(countdown->TimeUntilReset(), 0s);
    engine::Clock::ClearFake();
}

TEST_F(SectionsTest, ALoginCardOffersItsClaimWhenTheDayIsDoneAndPaysOnce) {
    Simple("Day1", "Login");
    Flags();
    // Set before the card is built, so it has to show the claim from its state at the start and
    // cannot rely on seeing the day complete.
    Bool("Day1Done")->Set(true);
    auto* card = BuildLast<LoginBonusCard>(Json::array(
        {Node("Claim", {{{"type", "Image"}}, {{"type", "Button"}}}), Node("Tick"), Node("Reward", {{{"type", "Image"}}}),
         Node("Amount", {{{"type", "Text"}}}), Node("Back", {{{"type", "Image"}, {"_color", "#FFFFFF"}}}),
         Node("Day", {{{"type", "Text"}, {"_color", "#203040"}}}),
         Node("Card", {{{"type", "LoginBonusCard"}, {"_claimButton", "Claim:Button"}, {"_claimedColor", "#3FBF6F"}, {"_checkmark", "Tick"},
                        {"_rewardIcon", "Reward:Image"}, {"_rewardLabel", "Amount:Text"}, {"_background", "Back:Image"},
                        {"_dayLabel", "Day:Text"}, {"_quest", "Day1"}}})}));
    Bind();
    Step(2);
    EXPECT_TRUE(Named("Claim")->activeSelf());
    EXPECT_FALSE(Named("Tick")->activeSelf());
    EXPECT_EQ(TextOf(Named("Amount")), "10");
    EXPECT_EQ(Named("Reward")->GetComponent<engine::Image>()->sprite(), "icons/coin");
    EXPECT_EQ(Named("Back")->GetComponent<engine::Image>()->color(), engine::Color::White());
    // Claiming swaps the colours: the day label goes from its own colour to white, while the
    // background goes from white to the claimed colour. Both are checked before and after.
    const engine::Color dayColour = Named("Day")->GetComponent<engine::Text>()->color();
    EXPECT_NE(dayColour, engine::Color::White());

    // The second call finds the quest claimed, so the coins stay at the 10 the card shows.
    card->Claim();
    card->Claim();
    EXPECT_EQ(coins->Value(), 10);
    EXPECT_FALSE(Named("Claim")->activeSelf());
    EXPECT_TRUE(Named("Tick")->activeSelf());
    EXPECT_EQ(Named("Day")->GetComponent<engine::Text>()->color(), engine::Color::White());
    EXPECT_NE(Named("Back")->GetComponent<engine::Image>()->color(), engine::Color::White());
}

TEST_F(SectionsTest, AchievementHooksWriteTheirFlagsOnlyWhileQuestsAreOn) {
    Flag<BoolGameFlag>("Splashed");
    Flag<IntGameFlag>("Honks");
    Flags();
    auto* setter = testsupport::BuildWith<AchievementBoolProgression>("Splash", {{"GameFlags", {"Splashed"}}});
    auto* counter = testsupport::BuildWith<AchievementIntProgression>("Honk", {{"Amount", 2}, {"GameFlags", {"Honks"}}});
    Bind();
    // Switched off after Bind, so the refusal comes from the switch and not from quests that are
    // not yet bound.
    questsOn->Set(false);
    setter->IncrementFlags();
    counter->IncrementFlags();
    EXPECT_FALSE(Bool("Splashed")->Value());
    EXPECT_EQ(Int("Honks")->Value(), 0);
    questsOn->Set(true);
    setter->IncrementFlags();
    counter->IncrementFlags();
    counter->IncrementFlags();
    EXPECT_TRUE(Bool("Splashed")->Value());
    // Two calls of 2 each while quests are on. The earlier call is dropped, not saved up, or the
    // value would be 6.
    EXPECT_EQ(Int("Honks")->Value(), 4);
}

}  // namespace
}  // namespace questtest
