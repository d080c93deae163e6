/*
 * Tests the quest log from its parts up to whole tabs: objective rows, reward chips, the current
 * quest panel, the badges and tooltips of the tabs, and the world tab. A test creates its flags
 * and quests, builds a view from JSON or a prefab, and then changes flags and reads what the view
 * shows. The badge and world tab views are built before Bind hands out the quests, so they also
 * have to pick up what was finished earlier. Apart from the tooltip chain, changes are expected to
 * show at once, without a Step.
 */
#include "QuestViewFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/quest_views/CurrentQuestView.h"
#include "progression/quest_views/QuestObjectiveElement.h"
#include "progression/quest_views/QuestView.h"
#include "progression/quest_views/WorldQuestSectionView.h"
#include "progression/rewards/BoolReward.h"
#include "progression/rewards/CustomizationReward.h"
#include "progression/rewards/MultiReward.h"
#include "progression/rewards/RewardElement.h"
#include "flow/ui/MessageView.h"
#include "support/SetFields.h"

#include <gtest/gtest.h>

using namespace game;

namespace questtest {
namespace {

using LogTest = QuestViewTest;

Json Label(const std::string& name) { return {{"name", name}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}}; }

TEST_F(LogTest, AnObjectiveRowShowsTheCountOnlyForACounterThatAsksForTwoOrMore) {
    Flag<IntGameFlag>("Games");
    Flag<BoolGameFlag>("Seen");
    // All four objectives sit in one step, so a case can pick one by its index. Three of them read
    // the same counter and differ only in how much they ask for.
    MakeQuest("Rows", "Default",
              Json::array({StepWith({{{"_gameFlag", "Games"}, {"_required", 3}, {"Description", "Play 3 games"}},
                                     {{"_gameFlag", "Games"}, {"_required", 1}, {"Description", "Play a game"}},
                                     {{"_gameFlag", "Games"}, {"_required", 5}, {"Description", "Play 5 games"}},
                                     {{"_gameFlag", "Seen"}, {"_required", 2}, {"Description", "Look around"}}})}));
    Flags();
    struct Case {
        int games;
        size_t objective;
        const char* label;
        const char* icon;
    };
    // With 1 game played, the goal of 3 shows (1/3) and an empty box, while the goal of 1 is met
    // and shows no count. The count is not cut off at the goal, so 7 games read (7/5). The last
    // objective hangs on a bool flag: it shows no count even though it asks for 2, and it stays
    // open because Seen is not set.
    const std::vector<Case> cases = {{1, 0, "Play 3 games (1/3)", "ui/box"}, {1, 1, "Play a game", "ui/tick"},
                                     {7, 2, "Play 5 games (7/5)", "ui/tick"}, {7, 3, "Look around", "ui/box"}};
    // The rows bind to these very objects through a raw pointer, so the list must stay in place
    // and unchanged while the loop runs.
    const Objective* objectives = Q("Rows")->Steps().front().ObjectiveList().data();
    for (const Case& c : cases) {
        Int("Games")->Set(c.games);
        // A new row is built for each case after the counter is set, so the label comes from Bind
        // alone and not from a later update.
        auto* row = testsupport::BuildFromJson<QuestObjectiveElement>(Json{{"prefab", "ObjectiveRow"}});
        row->Bind(&objectives[c.objective]);
        EXPECT_EQ(TextOf(row->gameObject()), c.label);
        EXPECT_EQ(row->gameObject()->GetComponent<engine::Image>()->sprite(), c.icon) << c.label;
    }
}

TEST_F(LogTest, AChipShowsItsAmountAndPaysOncePerBindAndAnEmptyChipPaysNothing) {
    Make<IntReward>("Pay50", {{"Reward", "Coins"}, {"Value", 50}, {"Sprite", "icons/coin"}});
    Flags();
    auto* chip = testsupport::BuildFromJson<RewardElement>(Json{{"prefab", "Chip"}});
    // The reward is loaded as a plain Reward, since a chip is bound through the base type and
    // works out from the reward what to show.
    chip->Bind(engine::ContentStore::Instance().LoadAsset<Reward>("Pay50"));
    EXPECT_EQ(chip->transform()->Find("Amount")->gameObject()->GetComponent<engine::Text>()->text(), "50");
    EXPECT_EQ(chip->transform()->Find("Icon")->gameObject()->GetComponent<engine::Image>()->sprite(), "icons/coin");
    // The second claim is ignored, so two calls pay 50 once.
    chip->Claim();
    chip->Claim();
    EXPECT_EQ(coins->Value(), 50);
    chip->Bind(chip->Reward());
    chip->Claim();
    EXPECT_EQ(coins->Value(), 100) << "a new Bind arms the chip again";

    // An empty chip counts as already claimed, so the Claim below finds nothing to pay.
    chip->Bind(nullptr);
    EXPECT_EQ(chip->Reward(), nullptr);
    EXPECT_TRUE(chip->Claimed);
    chip->Claim();
    EXPECT_EQ(coins->Value(), 100) << "a chip bound to no reward must not pay the last one again";
}

TEST_F(LogTest, AChipShowsAnAmountBesideItsIconAndAnUnlockAnOutfitItemOrABundleInItsPictureBox) {
    // These rewards name no flag or item because the test only looks at the chips and does not
    // claim anything.
    Make<game::BoolReward>("Hat", {{"Sprite", "icons/hat"}});
    Make<game::CustomizationReward>("Crown", {{"Sprite", "icons/crown"}});
    Make<game::MultiReward>("Bundle", {{"Rewards", {"Pay10"}}, {"Sprite", "icons/bundle"}});
    Flags();
    struct Case {
        const char* reward;
        bool amount;
        const char* picture;  // empty: the picture box stays hidden
    };
    // One bool covers three nodes: the amount and the icon are shown together, and the box is
    // shown exactly when they are not.
    const std::vector<Case> cases = {
        {"Pay10", true, ""}, {"Hat", false, "icons/hat"}, {"Crown", false, "icons/crown"}, {"Bundle", false, "icons/bundle"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        auto* chip = testsupport::BuildFromJson<RewardElement>(Json{{"prefab", "Chip"}});
        chip->Bind(engine::ContentStore::Instance().LoadAsset<Reward>(c.reward));
        EXPECT_EQ(chip->transform()->Find("Amount")->gameObject()->activeSelf(), c.amount);
        EXPECT_EQ(chip->transform()->Find("Icon")->gameObject()->activeSelf(), c.amount);
        engine::Transform* box = chip->transform()->Find("Box");
        EXPECT_EQ(box->gameObject()->activeSelf(), !c.amount);
        // The picture is looked up inside the box, and only when the box shows, so the empty path
        // for Pay10 is not compared with anything.
        if (!c.amount) EXPECT_EQ(box->Find("Picture")->gameObject()->GetComponent<engine::Image>()->sprite(), c.picture);
    }
}

TEST_F(LogTest, TheCurrentQuestPanelListsEveryFinishedStepAndTheOneUnderWayNewestOnTop) {
    for (const char* name : {"S1", "S2", "S3"}) Flag<BoolGameFlag>(name);
    MakeQuest("Chain", "World", Json::array({StepWith({Goal("S1")}), StepWith({Goal("S2")}), StepWith({Goal("S3")})}),
              {{"_displayName", "The Chain"}, {"_description", ""}});
    Flags();
    // Two of the three steps are finished before the quest is bound, so the panel has to list them
    // from the quest's state and not from changes it has watched.
    Bool("S1")->Set(true);
    Bool("S2")->Set(true);
    BindNew(Q("Chain"));
    // The paths have no leading "./" because the labels and the row container are siblings of the
    // panel, not its children. The panel itself comes last, after the nodes it names.
    auto* panel = BuildLast<CurrentQuestView>(Json::array(
        {Label("Name"), Label("Description"), {{"name", "Rows"}, {"components", {{{"type", "RectTransform"}}}}},
         {{"name", "Panel"},
          {"components",
           {{{"type", "CurrentQuestView"}, {"_questNameLabel", "Name:Text"}, {"_descriptionLabel", "Description:Text"},
             {"_objectiveContainer", "Rows:Transform"}, {"_objectiveTemplate", "ObjectiveRow"}}}}}}));
    panel->Bind(Q("Chain"));
    std::vector<std::string> order;
    engine::Transform* rows = Named("Rows")->transform();
    // The order is read from the container's children, which is the order on screen. A goal's
    // description equals the name of its flag here, so the flag names identify the rows.
    for (int i = 0; i < rows->childCount(); ++i) order.push_back(rows->GetChild(i)->gameObject()->GetComponent<QuestObjectiveElement>()->QuestObjective()->Description);
    EXPECT_EQ(order, (std::vector<std::string>{"S3", "S2", "S1"}));
    EXPECT_EQ(Named("Name")->GetComponent<engine::Text>()->text(), "The Chain");

    // Finishing the last step opens no new one, so the number of rows stays at 3.
    Bool("S3")->Set(true);
    EXPECT_EQ(panel->Rows().size(), 3u) << "the last step was already listed";
    panel->SetComplete();
    EXPECT_EQ(Named("Name")->GetComponent<engine::Text>()->text(), "You've Completed All Missions");
    EXPECT_FALSE(Named("Description")->activeSelf());
    // Binding no quest hides the whole panel, whereas SetComplete only changed the title and hid
    // the description.
    panel->Bind(nullptr);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

/// The log with four tabs, each with a button and a badge, and the log button's badge.
class BadgeTest : public QuestViewTest {
protected:
    // Nodes and sections are filled in the same loop, so each section names the button and badge
    // of its own tab, such as DailyTab:Button and DailyBadge. The log is added last, once
    // everything it refers to is in the list.
    QuestView* MakeLog() {
        Json nodes = Json::array();
        Json sections = Json::array();
        for (const char* tab : {"Daily", "World", "Challenges", "Login"}) {
            const std::string name = tab;
            nodes.push_back({{"name", name + "Tab"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}, {{"type", "Button"}}}}});
            nodes.push_back({{"name", name + "Badge"}, {"components", {{{"type", "RectTransform"}}}}});
            sections.push_back({{"Button", name + "Tab:Button"}, {"Notification", name + "Badge"}});
        }
        // The pointers start hidden, so a test that sees one active knows that the log has
        // switched it on. They are connected only in the tooltip test.
        for (const char* pointer : {"WorldPointer", "ChallengesPointer"}) {
            nodes.push_back({{"name", pointer}, {"active", false}, {"components", {{{"type", "RectTransform"}}}}});
        }
        nodes.push_back({{"name", "LogButton"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Button"}}}}});
        nodes.push_back({{"name", "LogBadge"}, {"components", {{{"type", "RectTransform"}}}}});
        nodes.push_back({{"name", "Log"},
                         {"components",
                          {{{"type", "QuestView"}, {"_questSections", sections}, {"_questLogButton", "LogButton:Button"},
                            {"_notification", "LogBadge"}}}}});
        return BuildLast<QuestView>(nodes);
    }
    static bool Shown(const char* name) { return Named(name)->activeSelf(); }
};

TEST_F(BadgeTest, ACompletedDailyBadgesItsTabAndTheLogButtonUntilItIsClaimed) {
    // Simple ties each quest to a flag with the quest's name plus Done. Setting that flag
    // completes the quest, and claiming it is a separate step.
    Simple("DailyChest", "Daily");
    Simple("Trophy", "Challenges");
    Flags();
    Bool("TrophyDone")->Set(true);
    QuestView* log = MakeLog();
    Bind();
    Q("Trophy")->ClaimReward();
    EXPECT_FALSE(Shown("ChallengesBadge")) << "claimed before the log looked";
    EXPECT_FALSE(Shown("LogBadge"));
    EXPECT_TRUE(Named("LogButton")->GetComponent<engine::Button>()->interactable());

    // The log is bound by now, so the flag alone has to light both badges.
    Bool("DailyChestDone")->Set(true);
    EXPECT_TRUE(Shown("DailyBadge"));
    EXPECT_TRUE(Shown("LogBadge"));
    questsOn->Set(true);  // every write of the flag looks at the quests again
    questsOn->Set(true);
    EXPECT_EQ(log->DailyQuestsToClaim().size(), 1u) << "a quest is listed once";

    // No other quest is waiting to be claimed, so the log button's badge goes out together with
    // the tab's.
    Q("DailyChest")->ClaimReward();
    EXPECT_FALSE(Shown("DailyBadge"));
    EXPECT_FALSE(Shown("LogBadge"));
    // The same flag that makes the log look at its quests also decides whether the log can be
    // opened.
    questsOn->Set(false);
    EXPECT_FALSE(Named("LogButton")->GetComponent<engine::Button>()->interactable());
}

TEST_F(BadgeTest, TheToolTipChainWalksTheTabsOnceEachTipHasBeenClosed) {
    // Each tooltip records in its own flag that it has been shown, so the test follows the chain
    // by reading these flags.
    for (const char* name : {"TipDaily", "TipWorld", "TipChallenges", "TipLogin"}) Flag<BoolGameFlag>(name);
    Flags();
    // The message view is needed first: closing a tip goes through MessageView::Instance.
    testsupport::BuildWith<MessageView>("Messages");
    QuestView* log = MakeLog();
    testsupport::SetFields(*log, {{"_dailyTooltip", {{"Flag", "TipDaily"}}}, {"_worldTooltip", {{"Flag", "TipWorld"}}},
                                  {"_achievementsTooltip", {{"Flag", "TipChallenges"}}}, {"_loginBonusTooltip", {{"Flag", "TipLogin"}}},
                                  {"_worldQuestPointer", "WorldPointer"}, {"_achievementPointer", "ChallengesPointer"}});
    // Hiding the message does not move the chain on by itself. The log notices on the next Step,
    // which is why a Step follows each close.
    auto close = [] { MessageView::Instance->Hide(); };
    auto tap = [](const char* tab) { Named(tab)->GetComponent<engine::Button>()->onClick.Invoke(); };

    log->ShowToolTipDaily();
    EXPECT_TRUE(Bool("TipDaily")->Value());
    Step();
    EXPECT_FALSE(Named("WorldPointer")->activeSelf()) << "the pointer waits for the tip to be closed";
    close();
    Step();
    EXPECT_TRUE(Named("WorldPointer")->activeSelf());
    // It is the world tab's turn, so tapping the challenges tab does nothing yet. The same tap
    // works further down, once the world tip has been closed.
    tap("ChallengesTab");
    EXPECT_FALSE(Bool("TipChallenges")->Value()) << "one tab at a time";
    tap("WorldTab");
    EXPECT_TRUE(Bool("TipWorld")->Value());
    close();
    Step();
    EXPECT_TRUE(Named("ChallengesPointer")->activeSelf());
    tap("ChallengesTab");
    // There is no close or Step between these two taps, so the login tip does not wait for the
    // challenges tip to be closed.
    tap("LoginTab");
    EXPECT_TRUE(Bool("TipChallenges")->Value());
    EXPECT_TRUE(Bool("TipLogin")->Value());
    log->ShowToolTipDaily();  // shown once in the player's life
    // The daily tip's flag is already true, so the second call shows nothing and the login tip is
    // still the current message.
    EXPECT_EQ(MessageView::Instance->CurrentMessage()->Flag.Get(), Bool("TipLogin"));
}

TEST_F(LogTest, TheWorldTabOfAFinishedChainListsItsQuestsByAssetNameAndClosesThePanel) {
    // WorldB comes first both here and in _WorldQuestOrder, so the expected rows, First for WorldA
    // and then Second for WorldB, cannot come from either of those orders.
    Simple("WorldB", "World", {{"_displayName", "Second"}});
    Simple("WorldA", "World", {{"_displayName", "First"}});
    Flags();
    Bool("WorldADone")->Set(true);
    Bool("WorldBDone")->Set(true);
    // The tab reaches the panel by name. That is how finishing the chain can change the panel's
    // title and description, which are checked at the end.
    auto* tab = BuildLast<WorldQuestSectionView>(Json::array(
        {Label("Name"), Label("Description"), {{"name", "Rows"}, {"components", {{{"type", "RectTransform"}}}}},
         {{"name", "Done"}, {"components", {{{"type", "RectTransform"}}}}},
         {{"name", "Panel"},
          {"components",
           {{{"type", "CurrentQuestView"}, {"_questNameLabel", "Name:Text"}, {"_descriptionLabel", "Description:Text"},
             {"_objectiveContainer", "Rows:Transform"}, {"_objectiveTemplate", "ObjectiveRow"}}}}},
         {{"name", "WorldTab"},
          {"components",
           {{{"type", "RectTransform"}},
            {{"type", "WorldQuestSectionView"}, {"QuestType", "World"}, {"currentQuestViewView", "Panel:CurrentQuestView"},
             {"_completedQuestContainer", "Done:Transform"}, {"_completedQuestTemplate", "CompletedRow"}}}}}}));
    // Both quests are complete before this call, so the tab finds the chain already over as soon
    // as it is bound.
    Bind({{"_WorldQuestOrder", {"WorldB", "WorldA"}}});
    std::vector<std::string> names;
    engine::Transform* done = Named("Done")->transform();
    for (int i = 0; i < done->childCount(); ++i) names.push_back(TextOf(done->GetChild(i)->gameObject()));
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(tab->CompletedQuests().size(), 2u);
    EXPECT_EQ(Named("Name")->GetComponent<engine::Text>()->text(), "You've Completed All Missions");
    EXPECT_FALSE(Named("Description")->activeSelf());
}

TEST_F(LogTest, AWorldQuestFinishedInPlayJoinsTheFinishedRowsAsTheChainMovesOn) {
    Simple("World1", "World", {{"_displayName", "One"}});
    Simple("World2", "World", {{"_displayName", "Two"}});
    // This tab is given no current quest panel, so it has to work without one.
    auto* tab = BuildLast<WorldQuestSectionView>(Json::array(
        {{{"name", "Done"}, {"components", {{{"type", "RectTransform"}}}}},
         {{"name", "WorldTab"},
          {"components",
           {{{"type", "RectTransform"}},
            {{"type", "WorldQuestSectionView"}, {"QuestType", "World"}, {"_completedQuestContainer", "Done:Transform"},
             {"_completedQuestTemplate", "CompletedRow"}}}}}}));
    Bind({{"_WorldQuestOrder", {"World1", "World2"}}});
    EXPECT_TRUE(tab->CompletedQuests().empty());
    // The quest is finished but not claimed. Completion alone is enough to move it to the finished
    // rows.
    Bool("World1Done")->Set(true);
    // This has to be an ASSERT, because calling front() on an empty list is undefined.
    ASSERT_EQ(tab->CompletedQuests().size(), 1u);
    EXPECT_EQ(tab->CompletedQuests().front(), Q("World1"));
}

}  // namespace
}  // namespace questtest
