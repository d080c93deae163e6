/*
 * Drives the quest manager through a small set of content and a faked clock. A test builds the
 * manager, binds it to the list of save records, then sets the flags that quests watch and looks
 * at what became active, completed, claimed and paid. The clock, the asset store and several quest
 * events are global, so the fixture clears the clock afterwards and holds its subscriptions in
 * members or locals. Whatever happens during Bind, such as the first login day and the first
 * activations, has to be prepared or listened for before that call.
 */
#include "engine/Log.h"
#include "engine/util/Clock.h"
#include "flow/scenes/SceneInfo.h"
#include "progression/quests/DailyResetCheck.h"
#include "progression/quests/LoginBonus.h"
#include "progression/quests/QuestGiver.h"
#include "engine/physics/Collider.h"
#include "progression/quests/QuestManager.h"
#include "progression/rewards/BoolReward.h"
#include "progression/rewards/IntReward.h"
#include "support/ContentSnippet.h"
#include "support/QuestFixture.h"
#include "support/ServiceDoubles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

using namespace game;
using namespace std::chrono;

namespace questtest {
namespace {

/// Two dailies, three login days, a world chain of three, a challenge of the harbour and a
/// quest only a giver hands out, each on flags of its own; quests switched on. The clock reads
/// 10 March 2024, noon.
class QuestManagerTest : public QuestTest {
protected:
    QuestManagerTest() {
        // Noon keeps whole-day steps simple: NextDay lands on noon of the following date, so one
        // call moves the login date by exactly one day.
        engine::Clock::SetFake(sys_days(2024y / March / 10) + hours(12), hours(0));
        coins = Flag<Currency>("Coins");
        lastLogin = Flag<StringGameFlag>("LastLogin");
        questsOn = Flag<BoolGameFlag>("QuestsOn");
        // One goal flag per quest, so setting a flag finishes a single quest and leaves the others
        // alone. DailyRuns watches the number Runs instead.
        for (const char* name : {"Day1", "Day2", "Day3", "ChestOpened", "W1", "W2", "W3", "Trophy", "ErrandRun"}) Flag<BoolGameFlag>(name);
        runs = Flag<IntGameFlag>("Runs");
        // World and login quests share this reward of 10 coins, so the coin total tells how many
        // were claimed: 20 means two.
        Make<IntReward>("Pay10", {{"Reward", "Coins"}, {"Value", 10}});
        harbour = Make<SceneInfo>("Harbour", {{"SceneType", "Zone"}, {"Scene", "Harbour"}}, {"default"});
        MakeQuest("DailyChest", "Daily", Json::array({StepWith({Goal("ChestOpened")})}));
        // Two runs are needed, so a value of 1 is progress without completion. The login test uses
        // that to see whether the dailies were reset.
        MakeQuest("DailyRuns", "Daily", Json::array({StepWith({Goal("Runs", 2)})}));
        for (int day = 1; day <= 3; ++day) {
            MakeQuest("Login" + std::to_string(day), "Login", Json::array({StepWith({Goal("Day" + std::to_string(day))})}),
                      {{"_reward", "Pay10"}});
        }
        for (int n = 1; n <= 3; ++n) {
            MakeQuest("World" + std::to_string(n), "World", Json::array({StepWith({Goal("W" + std::to_string(n))})}),
                      {{"_reward", "Pay10"}, {"_displayName", "World " + std::to_string(n)}});
        }
        MakeQuest("HarbourTrophy", "Challenges", Json::array({StepWith({Goal("Trophy")})}), {{"ChallengeLocation", "Harbour"}});
        // Bind does not activate this quest; it stays inactive until AddQuest, AddQuestByName or a
        // giver hands it out.
        MakeQuest("Errand", "Default", Json::array({StepWith({Goal("ErrandRun")})}));
        BindFlags();
        // Has to be on before a test binds the save: Bind tests the login day, and with quests off
        // it completes no login quest.
        questsOn->Set(true);
    }
    // The fake clock is global and would otherwise carry over into the next test.
    ~QuestManagerTest() override { engine::Clock::ClearFake(); }

    QuestManager* Manager(Json fields = Json::object()) {
        Json all = {{"LoginBonus", {{"LoginQuests", {"Login1", "Login2", "Login3"}}, {"LastLoginFlag", "LastLogin"}}},
                    {"QuestTypeIcons", {{"Daily", "icons/daily"}, {"World", "icons/world"}}},
                    {"_WorldQuestOrder", {"World1", "World2", "World3"}},
                    {"QuestsEnabledFlag", "QuestsOn"}};
        // The merge is shallow: a key in fields replaces the whole default under that key. Passing
        // a LoginBonus object without LoginQuests therefore gives a manager with no login quests,
        // not one with the default three.
        all.update(fields);
        return testsupport::BuildWith<QuestManager>("Quests", all);
    }
    // The store hands back the same object the manager works with, so tests can compare quests by
    // pointer.
    static Quest* Q(const std::string& name) { return engine::ContentStore::Instance().LoadAsset<Quest>(name); }
    static std::vector<std::string> Names(const std::vector<Quest*>& quests) {
        std::vector<std::string> names;
        for (Quest* quest : quests) names.push_back(quest->name());
        return names;
    }
    static void NextDay(int days = 1) { engine::Clock::Advance(hours(24 * days)); }

    std::vector<std::string> added;
    // Listens from construction on, so additions made inside Bind are recorded too. It must stay
    // below the vector it writes to: members are destroyed in reverse order, so the subscription
    // goes first.
    engine::Subscription addedSub = QuestManager::QuestAdded.Subscribe([this](Quest* q) { added.push_back(q->name()); });
    engine::SharedList<QuestData> records;
    Currency* coins = nullptr;
    StringGameFlag* lastLogin = nullptr;
    BoolGameFlag* questsOn = nullptr;
    IntGameFlag* runs = nullptr;
    SceneInfo* harbour = nullptr;
};

BoolGameFlag* Bool(const std::string& name) { return engine::ContentStore::Instance().LoadAsset<BoolGameFlag>(name); }

TEST_F(QuestManagerTest, ANewGameMakesEveryRecordActivatesDailiesChallengesAndTheFirstWorldQuestAndTestsTheDay) {
    QuestManager* manager = Manager();
    // Static, and set before Bind because Bind acts on it. It is expected to be false again
    // afterwards, so a later Bind is not taken for a new game.
    QuestManager::isNewGame = true;
    bool initedAtPost = false;
    int posts = 0;
    // Samples the manager inside the callback, since checking after Bind could not tell whether
    // the event came before or after initialisation finished.
    engine::Subscription post = QuestManager::AddQuestsToAccount.Subscribe([&] {
        ++posts;
        initedAtPost = manager->Inited();
    });
    manager->Bind(records);

    EXPECT_EQ(records.size(), manager->AllQuests().size());
    // Two dailies, three login days, three world quests, one challenge and the errand make ten;
    // inactive quests get a record as well.
    EXPECT_EQ(records.size(), 10u);
    // The order is part of the check: challenges first, then dailies, then the current world
    // quest.
    EXPECT_EQ(added, (std::vector<std::string>{"HarbourTrophy", "DailyChest", "DailyRuns", "World1"}));
    EXPECT_EQ(Names(manager->DailyQuests()), (std::vector<std::string>{"DailyChest", "DailyRuns"}));
    EXPECT_EQ(Names(manager->AchievementQuests()), (std::vector<std::string>{"HarbourTrophy"}));
    EXPECT_EQ(manager->CurrentWorldQuest(), Q("World1"));
    for (const auto& record : records) EXPECT_EQ(record->Active, record->Name != "World2" && record->Name != "World3" &&
                                                                  !record->Name.starts_with("Login") && record->Name != "Errand")
        << record->Name;
    // A login quest is completed by its day without ever being active, which is why the loop above
    // expects its record to be inactive.
    EXPECT_TRUE(Q("Login1")->Completed()) << "the first login day";
    EXPECT_EQ(lastLogin->Value(), "2024-03-10");
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(initedAtPost);
    EXPECT_FALSE(QuestManager::isNewGame);
}

TEST_F(QuestManagerTest, TheWorldChainClaimsEveryFinishedQuestAndMovesOnAsTheCurrentOneCompletes) {
    testsupport::UseBackend<engine::EngagementService> engagementBackend(std::make_shared<testsupport::RecordingEngagement>());
    // The cast holds only because the recording double was installed as the backend on the line
    // before.
    auto& engagement = static_cast<testsupport::RecordingEngagement&>(engine::EngagementService::Instance());
    // Both flags are set before Bind, so the save opens on a chain that is already two quests
    // ahead. Bind has to claim World1 and World2, paying 10 + 10, and stop at World3.
    Bool("W1")->Set(true);
    Bool("W2")->Set(true);
    QuestManager* manager = Manager();
    manager->Bind(records);
    EXPECT_EQ(manager->CurrentWorldQuest(), Q("World3"));
    EXPECT_TRUE(Q("World1")->Claimed() && Q("World2")->Claimed());
    EXPECT_EQ(coins->Value(), 20);
    std::vector<int> counts;
    for (const auto& call : engagement.Calls()) {
        // Other attributes may be reported too, so the calls are filtered by name. The values 1
        // and 2 show a running count, one report per claimed quest.
        if (call.fields.value("attribute", "") == "World quest completion count") counts.push_back(call.fields["value"]);
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2}));

    added.clear();
    Bool("W3")->Set(true);
    EXPECT_TRUE(Q("World3")->Claimed()) << "claimed as it completes";
    EXPECT_EQ(coins->Value(), 30);
    EXPECT_EQ(manager->CurrentWorldQuest(), nullptr) << "the chain is done";
    EXPECT_TRUE(added.empty());
}

TEST_F(QuestManagerTest, CompletingTheCurrentWorldQuestMakesTheNextOneActive) {
    QuestManager* manager = Manager();
    manager->Bind(records);
    // Drops the additions made by Bind, so what remains was caused by the flag alone.
    added.clear();
    Bool("W1")->Set(true);
    EXPECT_EQ(added, std::vector<std::string>{"World2"});
    EXPECT_EQ(manager->CurrentWorldQuest(), Q("World2"));
    EXPECT_TRUE(manager->IsActive(Q("World2")));
    EXPECT_FALSE(manager->IsActive(Q("World3")));
}

// The dates run as follows: the 10th completes Login1 in Bind, the 11th Login2, back to the 9th
// and again the 11th nothing, the 12th Login3, the 13th nothing as no day is left, and the 14th
// Login1 again once all three are claimed.
TEST_F(QuestManagerTest, TheLoginDayCountsOncePerLaterDateAndRestartsTheCycleOnceEveryDayIsClaimed) {
    QuestManager* manager = Manager();
    manager->Bind(records);
    LoginBonus& login = manager->LoginBonus();
    ASSERT_TRUE(Q("Login1")->Completed());
    // Subscribed after Bind, so the first login day on the 10th is not in the count.
    Count days(login.LoginAvailable);

    runs->Set(1);
    login.CheckLogin();
    EXPECT_EQ(days.n, 0) << "the same day";
    EXPECT_EQ(runs->Value(), 1) << "the dailies keep their progress";

    NextDay();
    login.CheckLogin();
    EXPECT_TRUE(Q("Login2")->Completed());
    EXPECT_EQ(runs->Value(), 0) << "a new day resets the dailies";
    EXPECT_EQ(lastLogin->Value(), "2024-03-11");

    runs->Set(1);
    // From noon on the 11th this goes to the 9th. The stored date is later than today, so the day
    // does not count and the stored date must not move back.
    engine::Clock::Advance(-hours(48));  // the clock set back
    login.CheckLogin();
    EXPECT_EQ(lastLogin->Value(), "2024-03-11");
    EXPECT_FALSE(Q("Login3")->Completed()) << "no second bonus";
    EXPECT_EQ(runs->Value(), 1);
    // The date equals the stored one again. If the step back had overwritten it with the 9th, the
    // 11th would count a second time and complete Login3.
    NextDay(2);  // the 11th again
    login.CheckLogin();
    EXPECT_FALSE(Q("Login3")->Completed());

    NextDay();
    login.CheckLogin();
    EXPECT_TRUE(Q("Login3")->Completed());
    NextDay();
    login.CheckLogin();  // every day done, none claimed: the day is recorded and nothing set
    EXPECT_EQ(lastLogin->Value(), "2024-03-13");
    // The 11th, 12th and 13th each raised the event, the last one although no login quest was left
    // to complete.
    EXPECT_EQ(days.n, 3);
    // Claiming all three is what lets the next new day restart the cycle; completed but unclaimed
    // days keep it where it is, as the 13th showed.
    for (const char* name : {"Login1", "Login2", "Login3"}) Q(name)->ClaimReward();
    NextDay();
    login.CheckLogin();
    EXPECT_TRUE(Q("Login1")->Completed()) << "the cycle starts again";
    EXPECT_FALSE(Q("Login2")->Completed() || Q("Login3")->Completed());
    // The restart clears the claim as well as the completion, so the reward can be earned again.
    EXPECT_FALSE(Q("Login1")->Claimed());
}

TEST_F(QuestManagerTest, OnlyAWellFormedDateCountsAsALoginDay) {
    struct Case {
        const char* text;
        bool date;
    };
    // 2024 is a leap year and 2023 is not, so 29 February is accepted for one and refused for the
    // other. Month 13, a month without its leading zero, slashes and plain words are refused too.
    const Case cases[] = {{"2024-03-10", true}, {"2024-02-29", true}, {"", false},           {"default", false},
                          {"2023-02-29", false}, {"2024-13-01", false}, {"2024-3-10", false}, {"2024/03/10", false}};
    for (const Case& c : cases) EXPECT_EQ(LoginBonus::IsDate(c.text), c.date) << c.text;
    QuestManager* manager = Manager();
    manager->Bind(records);
    // Bind has already stored 2024-03-10, and the clock still reads that day. Replacing the text
    // with something that is no date makes the same day count again, and the next login quest
    // completes.
    lastLogin->Set("Saturday");
    Q("Login1")->ClaimReward();
    manager->LoginBonus().CheckLogin();
    EXPECT_EQ(lastLogin->Value(), "2024-03-10") << "a stored text that is no date is no day yet";
    EXPECT_TRUE(Q("Login2")->Completed());
}

TEST_F(QuestManagerTest, EnablingQuestsOnceTheSaveIsBoundTestsTheDay) {
    questsOn->Set(false);
    QuestManager* manager = Manager();
    manager->Bind(records);
    EXPECT_FALSE(Q("Login1")->Completed()) << "quests are off";
    questsOn->Set(true);
    EXPECT_FALSE(Q("Login1")->Completed()) << "not before the save is bound";
}

TEST_F(QuestManagerTest, GuardedCallsLogAndDoNothingElse) {
    // This object replaces the default LoginBonus entirely, so the date flag remains but the list
    // of login quests is gone.
    QuestManager* manager = Manager({{"LoginBonus", {{"LastLoginFlag", "LastLogin"}}}});
    manager->Bind(records);
    EXPECT_EQ(lastLogin->Value(), "2024-03-10") << "without login quests the day is still recorded";
    EXPECT_EQ(Names(manager->ActiveQuests()), (std::vector<std::string>{"HarbourTrophy", "DailyChest", "DailyRuns", "World1"}));

    engine::LogCapture log;
    EXPECT_EQ(manager->GetIcon(QuestType::Daily), "icons/daily");
    // The icon table has entries for Daily and World only, so this lookup yields an empty path and
    // an error in the log.
    EXPECT_EQ(manager->GetIcon(QuestType::Login), "");
    EXPECT_TRUE(log.Contains("No icon is set for quests of the kind Login", spdlog::level::err));
    // One letter too many: no quest has this name, so the lookup fails and nothing is added.
    manager->AddQuestByName("Errands");
    EXPECT_TRUE(log.Contains("Missing quest Errands attempted to add from dialog", spdlog::level::err));

    added.clear();
    manager->AddQuestByName("Errand");
    // The quest is active by now, so adding it by pointer after adding it by name raises no second
    // event.
    manager->AddQuest(Q("Errand"));
    EXPECT_EQ(added, std::vector<std::string>{"Errand"});
    EXPECT_TRUE(Q("Errand")->QuestData()->Active);
}

TEST_F(QuestManagerTest, ASceneCountsItsChallengesAndTheDataResetClearsEveryQuest) {
    QuestManager* manager = Manager();
    manager->Bind(records);
    EXPECT_EQ(manager->GetSceneQuestsCount(harbour), 1);
    EXPECT_EQ(manager->GetCompletedSceneQuestsCount(harbour), 0);
    Bool("Trophy")->Set(true);
    EXPECT_EQ(manager->GetCompletedSceneQuestsCount(harbour), 1);

    // Clearing goes through the flags: the goal flag Trophy is false again, and Login1, completed
    // during Bind, is no longer completed.
    Count cleared(QuestManager::ResetQuests);
    manager->ClearQuests();
    EXPECT_EQ(cleared.n, 1);
    EXPECT_TRUE(manager->ActiveQuests().empty());
    EXPECT_FALSE(Bool("Trophy")->Value());
    EXPECT_FALSE(Q("Login1")->Completed());
}

TEST_F(QuestManagerTest, EachKindOfCompletionRaisesItsDesignerHook) {
    QuestManager* manager = Manager();
    std::vector<std::string> hooks;
    // The listeners go in before Bind because the login quest completes inside it; added later,
    // they would miss "login".
    manager->DailyQuestCompleted.AddListener([&] { hooks.push_back("daily"); });
    manager->WorldQuestCompleted.AddListener([&] { hooks.push_back("world"); });
    manager->ChallengeQuestCompleted.AddListener([&] { hooks.push_back("challenge"); });
    manager->LoginQuestCompleted.AddListener([&] { hooks.push_back("login"); });
    manager->Bind(records);
    // ErrandRun belongs to a quest of the kind Default and adds no entry, so four flags and one
    // login day give four hooks.
    for (const char* flag : {"ChestOpened", "W1", "Trophy", "ErrandRun"}) Bool(flag)->Set(true);
    EXPECT_EQ(hooks, (std::vector<std::string>{"login", "daily", "world", "challenge"}));
}

TEST_F(QuestManagerTest, AGiverHandsOutItsQuestOnceItsFlagsHoldAndIgnoresThePlayerWhenItIsActive) {
    QuestManager* manager = Manager();
    manager->Bind(records);
    // The required entry is the flag W1, not the quest World1. While it is false, GiveQuest does
    // nothing.
    auto* giver = testsupport::BuildWith<QuestGiver>("Giver", {{"_quest", "Errand"}, {"_requiredQuests", {"W1"}}});
    giver->GiveQuest();
    EXPECT_FALSE(manager->IsActive(Q("Errand")));
    Bool("W1")->Set(true);
    giver->GiveQuest();
    EXPECT_TRUE(manager->IsActive(Q("Errand")));

    Json trigger = {{"name", "Giver2"},
                    {"components", Json::array({{{"type", "BoxCollider"}, {"_isTrigger", true}},
                                                {{"type", "QuestGiver"}, {"_quest", "Errand"}}})}};
    // Built while Errand is already active. Step lets the giver start, and it then switches its
    // trigger collider off so the player no longer sets it off.
    engine::GameObject* second = testsupport::BuildFromJson(trigger);
    Step();
    EXPECT_FALSE(second->GetComponent<engine::Collider>()->enabled()) << "its quest was active as it started";
}

TEST_F(QuestManagerTest, ADailyOrLoginQuestWhoseResetWouldWipeAFlagUsedElsewhereIsRefusedWhole) {
    for (const char* name : {"Bonus", "HarbourVisited", "Own"}) Flag<BoolGameFlag>(name);
    Flag<IntGameFlag>("ChallengesPlayed");
    Make<BoolReward>("BonusReward", {{"Reward", "Bonus"}});
    Make<SceneInfo>("Wharf", {{"SceneType", "Zone"}, {"Scene", "Wharf"}, {"TravelFlag", "HarbourVisited"}}, {"default"});
    struct Case {
        const char* quest;
        const char* kind;
        Json fields;
        const char* why;
    };
    // Each case breaks one rule, and its text is the part of the reason that names it. CoinDaily
    // would empty the purse every day, and PaidDaily would take back what its own reward gave.
    // DoneDaily has a harmless goal but uses W2, the goal of World2, as its completion flag, so
    // completion flags are checked as well as goals.
    const Case cases[] = {
        {"CoinDaily", "Daily", {{"Steps", {StepWith({Goal("Coins", 50)})}}}, "'Coins' at every reset: it is a currency"},
        {"SharedDaily", "Daily", {{"Steps", {StepWith({Goal("W1")})}}}, "'W1' at every reset: it is watched by the quest 'World1'"},
        {"PaidDaily", "Daily", {{"Steps", {StepWith({Goal("Bonus")})}}, {"_reward", "BonusReward"}},
         "it is written by the reward 'BonusReward'"},
        {"TripDaily", "Daily", {{"Steps", {StepWith({Goal("HarbourVisited")})}}}, "it is used by the scene 'Wharf'"},
        {"RunsDaily", "Daily", {{"Steps", {StepWith({Goal("ChallengesPlayed", 3)})}}}, "it is counted by every minigame run"},
        {"DoneDaily", "Daily", {{"Steps", {StepWith({Goal("Own")})}}, {"_completeFlag", "W2"}}, "'W2' at every reset"},
        {"SharedLogin", "Login", {{"Steps", {StepWith({Goal("Trophy")})}}}, "The login quest 'SharedLogin' would wipe the flag 'Trophy'"},
    };
    for (const Case& c : cases) MakeQuest(c.quest, c.kind, c.fields["Steps"], c.fields);

    std::vector<engine::Asset*> assets = engine::ContentStore::Instance().LoadAssetsWithLabel("default");
    std::vector<DailyResetCheck::Refusal> refusals = DailyResetCheck::Find(assets);
    // Equal sizes also prove that none of the fixture's own ten quests is refused.
    ASSERT_EQ(refusals.size(), std::size(cases));
    for (const Case& c : cases) {
        auto refusal = std::find_if(refusals.begin(), refusals.end(), [&](const auto& r) { return r.quest == Q(c.quest); });
        ASSERT_NE(refusal, refusals.end()) << c.quest;
        EXPECT_NE(refusal->reason.find(c.why), std::string::npos) << refusal->reason;
    }

    // The capture must exist before the manager is built, since the refusals are logged during
    // construction and not in Bind.
    engine::LogCapture log;
    // The refused quest stands first in the list, so Login1 gets the first day only if SharedLogin
    // is skipped.
    QuestManager* manager = Manager({{"LoginBonus", {{"LoginQuests", {"SharedLogin", "Login1"}}, {"LastLoginFlag", "LastLogin"}}}});
    for (const Case& c : cases) {
        EXPECT_TRUE(log.Contains(std::string("quest '") + c.quest + "' would wipe", spdlog::level::err)) << c.quest;
        EXPECT_FALSE(manager->IsActive(Q(c.quest)));
    }
    EXPECT_EQ(manager->AllQuests().size(), 10u) << "the sound ones are kept";
    manager->Bind(records);
    EXPECT_EQ(Q("SharedDaily")->QuestData(), nullptr) << "never bound";
    // Had SharedLogin been given the first login day, its goal flag Trophy would now be set and
    // the harbour challenge completed with it.
    EXPECT_FALSE(Bool("Trophy")->Value()) << "the refused login day takes no part";
    EXPECT_TRUE(Q("Login1")->Completed());
}

}  // namespace
}  // namespace questtest
