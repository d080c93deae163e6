/*
 * Checks what the analytics manager sends to the analytics and engagement services, using doubles
 * that record the calls. Parameters are stored by UpdateParam or by an event method, and
 * TrackEvent sends them once the service's dependency check has passed. The fixtures build on each
 * other: the base one starts the manager, the next adds scenes with a current zone, and the last
 * adds currencies and goods. Fixtures that leave the check hanging let a test decide when the
 * service becomes ready. Expected parameters pass through WithFixed, so a case lists just what is
 * particular to it.
 */
#include "core/analytics/AnalyticsManager.h"
#include "core/flags/Currency.h"
#include "core/save/GamePersistence.h"
#include "core/flags/BoolGameFlag.h"
#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "flow/scenes/SceneInfo.h"
#include "flow/scenes/SceneTransitionManager.h"
#include "flow/zone/ZoneActivityInfo.h"
#include "progression/customization/CustomizationItem.h"
#include "progression/merchant/MerchantItem.h"
#include "support/GameStateFixture.h"
#include "support/ServiceDoubles.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;
using testsupport::Outcome;
using Json = nlohmann::ordered_json;
using testsupport::SetFields;

namespace game {
namespace {

/// The parameters every event carries: the fixed values, and the game mode set at each send.
Json WithFixed(Json params) {
    // An ordered JSON object keeps insertion order and compares its members in that order. Filling
    // it key by key therefore makes the later equality checks cover the send order too, not just
    // the values.
    Json all = Json::object();
    const Json fixed = {{"app_name", "app|quorble prankels brinmoor"},
                        {"market_region", "na"},
                        {"market", "us|united states"},
                        {"user_lang", "en_us|default"},
                        {"brand", "telvane"},
                        {"franchise", "quorble prankels"},
                        {"game_mode", "user selected"},
                        {"auth_state", "unauthenticated"},
                        {"version", "app|0.1.0"}};
    // The send order is the dictionary's, whatever order the case lists them in.
    for (const char* key : {"interaction", "page_name", "app_name", "section", "content_title", "content_type",
                            "market_region", "market", "user_lang", "brand", "franchise", "zone", "game_item", "game_mode",
                            "final_score", "game_outcome", "player_current_coin_count", "total_coins_earned",
                            "total_coins_spent", "player_current_gem_count", "total_gems_earned", "total_gems_spent",
                            "sponsor", "auth_state", "version"}) {
        // A value from the case wins over the fixed one, so a case with version "app|9" replaces
        // "app|0.1.0". A key in neither is left out. A case parameter that is missing from the key
        // list is dropped from the expectation, so a new parameter has to be added to that list.
        if (params.contains(key)) {
            all[key] = params[key];
        } else if (fixed.contains(key)) {
            all[key] = fixed[key];
        }
    }
    return all;
}

/// The analytics manager started against recording service doubles.
class AnalyticsEventsTest : public testsupport::GameStateTest {
protected:
    // The readiness is the outcome of the double's dependency check. Derived fixtures pass Hang to
    // keep the manager waiting.
    explicit AnalyticsEventsTest(Outcome readiness = Outcome::Succeed)
        : analytics(std::make_shared<testsupport::RecordingAnalytics>(readiness)),
          engagement(std::make_shared<testsupport::RecordingEngagement>()) {
        // The doubles are already in place here, since members are initialised before the
        // constructor body runs. One frame is stepped before the check is joined, so with Succeed
        // a test body starts with a ready manager.
        root = testsupport::MakeGameRoot({"AnalyticsManager"});
        manager = root->GetComponentInChildren<AnalyticsManager>();
        Step();
        analytics->JoinCheck();
    }

    std::vector<Json> Sent(const std::string& event = "") const { return analytics->Sent(event); }
    // Flattens each call to its name and its fields as JSON text, so that one comparison covers
    // the calls, their arguments, their number and their order.
    std::vector<std::string> EngagementCalls() const {
        std::vector<std::string> calls;
        for (const auto& call : engagement->Calls()) calls.push_back(call.call + " " + call.fields.dump());
        return calls;
    }

    // The doubles must stay declared above the two backends: members are initialised in
    // declaration order, and the backends take these pointers.
    std::shared_ptr<testsupport::RecordingAnalytics> analytics;
    std::shared_ptr<testsupport::RecordingEngagement> engagement;
    testsupport::UseBackend<AnalyticsService> useAnalytics{analytics};
    testsupport::UseBackend<EngagementService> useEngagement{engagement};
    GameObject* root = nullptr;
    AnalyticsManager* manager = nullptr;
};

TEST_F(AnalyticsEventsTest, TheServiceCollectsBeforeTheSwitchLetsEventsThrough) {
    std::vector<std::string> calls;
    for (const auto& call : analytics->Calls()) calls.push_back(call.call + " " + call.fields.dump());
    // Comparing the whole list pins the order: the dependency check comes first, and collection is
    // switched on before app_open is logged. An additional call would fail it too.
    EXPECT_EQ(calls, (std::vector<std::string>{"checkDependencies {}", R"(setVerboseLogging {"enabled":true})",
                                               R"(setCollectionEnabled {"enabled":true})",
                                               R"(logEvent {"name":"app_open","params":{}})",
                                               R"(logEvent {"name":"screen_view","params":{"screen_name":"startup"}})"}));
    EXPECT_TRUE(manager->IsReady());
}

// The updates are a list of pairs and not a map, because their order counts and a key may come
// twice, as in the case that sets a title and then empties it.
struct SendCase {
    std::string name;
    std::vector<std::pair<std::string, std::string>> updates;
    Json sent;
};

// GoogleTest finds this by argument type and prints the case's name in place of a dump of its
// bytes.
void PrintTo(const SendCase& c, std::ostream* os) { *os << c.name; }

class SendRuleTest : public AnalyticsEventsTest, public ::testing::WithParamInterface<SendCase> {};

TEST_P(SendRuleTest, AnEventCarriesTheNonEmptyParametersLowerCasedInKeyOrder) {
    for (const auto& [key, value] : GetParam().updates) AnalyticsManager::UpdateParam(key, value);
    AnalyticsManager::TrackEvent("pageview_event");
    ASSERT_EQ(Sent("pageview_event").size(), 1u);
    EXPECT_EQ(Sent("pageview_event")[0], WithFixed(GetParam().sent));
}

// A page name is matched before it is lower-cased. "travel" is a known page and fills in section,
// title and type, while "Travel" just gets the prefix, though both are sent with the same
// page_name. A title set to "x" and then to nothing is left out altogether, with no bare prefix
// remaining. The case names become part of the test names, so they must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, SendRuleTest,
    ::testing::Values(
        SendCase{"AFixedPageNamesItsTitleTypeAndSection",
                 {{"page_name", "travel"}},
                 {{"page_name", "app|us|quorble prankels brinmoor|travel"},
                  {"section", "travel"},
                  {"content_title", "quorble prankels brinmoor|travel"},
                  {"content_type", "travel"}}},
        SendCase{"AnyOtherPageOnlyTakesThePrefix",
                 {{"page_name", "Travel"}},
                 {{"page_name", "app|us|quorble prankels brinmoor|travel"}}},
        SendCase{"ATitleTakesTheAppNameAndValuesGoLowerCase",
                 {{"content_title", "Zone Unlock|Harbor Town"}, {"zone", "Harbor Town"}},
                 {{"content_title", "quorble prankels brinmoor|zone unlock|harbor town"}, {"zone", "harbor town"}}},
        SendCase{"EmptyValuesAreLeftOutAndAnEmptyTitleHasNoPrefix",
                 {{"content_title", "x"}, {"content_title", ""}, {"section", ""}},
                 Json::object()},
        SendCase{"TheKeyOrderIsTheDictionarysNotTheCallers",
                 {{"version", "app|9"}, {"interaction", "Play Click"}, {"final_score", "12"}},
                 {{"interaction", "play click"}, {"final_score", "12"}, {"version", "app|9"}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(AnalyticsEventsTest, ASendClearsThePerEventParametersAndKeepsWhereThePlayerIs) {
    AnalyticsManager::UpdateParam("interaction", "tap");
    AnalyticsManager::UpdateParam("page_name", "world");
    AnalyticsManager::UpdateParam("game_outcome", "success");
    AnalyticsManager::UpdateParam("game_item", "hat");
    // This send uses up interaction and game_item. The page with its section and type stays for
    // the next event, and so does game_outcome, which the second event carries although nothing
    // set it again.
    AnalyticsManager::TrackEvent("interaction_event");
    AnalyticsManager::TrackEvent("pageview_event");
    EXPECT_EQ(Sent("pageview_event")[0], WithFixed({{"page_name", "app|us|quorble prankels brinmoor|world"},
                                                   {"section", "world"},
                                                   {"content_type", "world"},
                                                   {"game_outcome", "success"}}));
    // Interaction comes before page_name in the key order, so stored text that begins with
    // page_name shows that the interaction is gone from the store as well. The 40 characters end
    // within the app name.
    EXPECT_EQ(AnalyticsManager::Output().substr(0, 40), "page_name: app|us|quorble prankels brinm");
}

TEST_F(AnalyticsEventsTest, AnEventIsOneLineOfTheLogWithItsParametersAsStored) {
    AnalyticsManager::UpdateParam("interaction", "Play Click");
    // Capturing starts after the parameter is stored, so the texts checked below come from the
    // send.
    LogCapture log;
    AnalyticsManager::TrackEvent("interaction_event");
    std::vector<std::string> lines;
    for (const std::string& text : log.Texts()) {
        // A line break inside a message would split one event over several log lines.
        EXPECT_EQ(text.find('\n'), std::string::npos) << text;
        if (text.find("interaction_event") != std::string::npos) lines.push_back(text);
    }
    ASSERT_EQ(lines.size(), 1u);
    // The log keeps "Play Click" as it was stored; lower-casing applies to what is sent. Position
    // 0 means that the line has to begin with this text.
    EXPECT_EQ(lines[0].find("###### interaction_event ######## interaction: Play Click; "), 0u) << lines[0];
    EXPECT_NE(lines[0].find("; version: app|0.1.0"), std::string::npos) << lines[0];
}

TEST_F(AnalyticsEventsTest, TheHeartbeatComesEverySixtySecondsOfGameTime) {
    // The steps keep clear of the exact minute: 59.5 seconds give nothing, 60.1 give the first
    // heartbeat and 120.1 the second.
    StepSeconds(59.5);
    EXPECT_TRUE(Sent("gametimespent_event").empty());
    StepSeconds(0.6);
    ASSERT_EQ(Sent("gametimespent_event").size(), 1u);
    EXPECT_EQ(Sent("gametimespent_event")[0], WithFixed({{"interaction", "game time spent"},
                                                        {"content_title", "quorble prankels brinmoor|game time spent"},
                                                        {"content_type", "game"}}));
    StepSeconds(60);
    EXPECT_EQ(Sent("gametimespent_event").size(), 2u);
    // Each heartbeat adds 1 to the attribute, so the engagement service counts minutes and is not
    // sent a total.
    EXPECT_EQ(EngagementCalls(), (std::vector<std::string>(2, R"(incrementCustomAttribute {"attribute":"Time spent in game","value":1})")));
}

class AnalyticsNotReadyTest : public AnalyticsEventsTest {
protected:
    // With Hang the dependency check stays open until a test calls FinishCheck, which lets the
    // test act both before and after readiness.
    AnalyticsNotReadyTest() : AnalyticsEventsTest(Outcome::Hang) {}
};

TEST_F(AnalyticsNotReadyTest, EventsBeforeReadinessAreDroppedAndLoseNoParameters) {
    AnalyticsManager::UpdateParam("interaction", "play click");
    AnalyticsManager::TrackEvent("interaction_event");
    EXPECT_TRUE(Sent().empty());
    // A dropped event does not clear the per-event parameters as a real send does, so the
    // interaction is still there for the next attempt.
    EXPECT_EQ(AnalyticsManager::Param("interaction"), "play click");

    // No frame is stepped before the next event, so the manager has to become ready within this
    // call.
    analytics->FinishCheck(DependencyStatus::Available);
    AnalyticsManager::TrackEvent("interaction_event");
    ASSERT_EQ(Sent("interaction_event").size(), 1u);
    EXPECT_EQ(Sent("interaction_event")[0]["interaction"], "play click");
}

TEST_F(AnalyticsNotReadyTest, AFailedCheckSendsNothingButTheHeartbeatStillCountsTime) {
    LogCapture log;
    analytics->FinishCheck(DependencyStatus::UnavailableMissing);
    EXPECT_TRUE(log.Contains("UnavailableMissing", spdlog::level::err));
    StepSeconds(60.1);
    EXPECT_FALSE(manager->IsReady());
    EXPECT_TRUE(Sent().empty());
    // The time count goes to the engagement service and does not depend on the analytics check:
    // 60.1 seconds give one call there, while no analytics event is sent.
    EXPECT_EQ(EngagementCalls().size(), 1u);
}

// The send function runs inside the test body, after the fixture has been built. The engagement
// list holds just the calls special to the event; the test appends the two currency calls itself.
struct EventCase {
    std::string name;
    std::function<void()> send;
    Json sent;
    std::vector<std::string> engagement;
};

void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

/// Scene descriptions for the event methods: the current zone (the test's own scene), a
/// minigame and a punishment.
class ScenesTest : public AnalyticsEventsTest {
public:
    // Static and public because the case list is built outside the fixture, before its objects
    // exist. The case functions capture nothing and read these pointers when they run, by which
    // time the constructor has set them for the current test.
    static inline SceneInfo* rocket = nullptr;
    static inline SceneInfo* ferry = nullptr;
    static inline SceneInfo* harbor = nullptr;

protected:
    explicit ScenesTest(Outcome readiness = Outcome::Succeed) : AnalyticsEventsTest(readiness) {
        harbor = Scene("Harbor", "Harbor Town", "Zone", {"default"});
        // Giving this description the active scene's name makes it the current zone, which is why
        // events without a place of their own report "harbor town".
        SetFields(*harbor, {{"Scene", Engine().scenes().GetActiveScene()->name()}});
        rocket = Scene("Rocket", "Rocket Run", "Minigame");
        ferry = Scene("Ferry", "Ferry Ride", "Punishment");
        // Added after the three descriptions, so that they already exist when the manager starts.
        testsupport::AddManagers(root, {"SceneTransitionManager"});
    }
    // The type text decides how an event names the scene: as a zone, a minigame or a punishment.
    SceneInfo* Scene(const std::string& name, const std::string& display, const std::string& type,
                     std::vector<std::string> labels = {}) {
        auto* scene = Engine().content().CreateAsset<SceneInfo>(name, std::move(labels));
        SetFields(*scene, {{"_displayName", display}, {"SceneType", type}});
        return scene;
    }
};

class EventMethodTest : public ScenesTest, public ::testing::WithParamInterface<EventCase> {
public:
    static inline CustomizationItem* hat = nullptr;
    static inline MerchantItem* shop = nullptr;
    static inline ZoneActivityInfo* race = nullptr;

protected:
    EventMethodTest() {
        coins = MakeFlag<Currency>("Coins");
        gemsSpent = MakeFlag<Currency>("totalGemsSpent");
        // Connects two of the manager's currencies to flags by key. The others stay unconnected,
        // so an expected event carries just these two amounts.
        testsupport::SetFields(*manager, {{"currentCoins", "Coins"}, {"totalGemsSpent", "totalGemsSpent"}});
        coins->Set(70);
        // A negative amount has to arrive unchanged, as "-5" in the event and as -5 in the
        // engagement attribute.
        gemsSpent->Set(-5);
        hat = Engine().content().CreateAsset<CustomizationItem>("Hat");
        // Tiers count from zero in the data, so a PriceTier of 1 is reported as "tiertwo".
        testsupport::SetFields(*hat, {{"DisplayName", "Top Hat"}, {"PriceTier", 1}});
        shop = Engine().content().CreateAsset<MerchantItem>("Shop");
        testsupport::SetFields(*shop, {{"Title", "Big Bag"}});
        race = Engine().content().CreateAsset<ZoneActivityInfo>("Race");
        testsupport::SetFields(*race, {{"DisplayName", "Park Race"}});
    }

    Currency* coins = nullptr;
    Currency* gemsSpent = nullptr;
};

TEST_P(EventMethodTest, EachMethodSendsOneInteractionWithItsParametersAndTheCurrencies) {
    const EventCase& c = GetParam();
    c.send();
    ASSERT_EQ(Sent("interaction_event").size(), 1u);
    Json expected = c.sent;
    // A case names these two only when the event replaces them. A minigame action sets
    // content_type to "rocket run", for example, while its section is still the zone.
    for (const char* key : {"section", "content_type"}) {
        if (!expected.contains(key)) expected[key] = "harbor town";  // the current zone
    }
    expected["player_current_coin_count"] = "70";
    expected["total_gems_spent"] = "-5";
    EXPECT_EQ(Sent("interaction_event")[0], WithFixed(expected));
    std::vector<std::string> calls = EngagementCalls();
    std::vector<std::string> expectedCalls = c.engagement;
    // The currency attributes follow the event's own engagement calls, so they are appended at the
    // end, coins before gems.
    expectedCalls.push_back(R"(setCustomAttribute {"attribute":"Coin total","value":70})");
    expectedCalls.push_back(R"(setCustomAttribute {"attribute":"Total spend in Gems","value":-5})");
    EXPECT_EQ(calls, expectedCalls);
}

// Pairs of cases show what an argument changes. The flag of ClaimRewardEvent turns a claim into a
// purchase, and that of UnlockSkinEvent also adds a tier count. A challenge status with score 0
// leaves final_score out, while a minigame action given 0 sends "0" and one without a score sends
// none. The scene's type picks the wording, and of the two scene unlocks the zone's alone sets an
// attribute.
INSTANTIATE_TEST_SUITE_P(
    Methods, EventMethodTest,
    ::testing::Values(
        EventCase{"DailyChampion",
                  [] { AnalyticsManager::DailyChampionEvent(); },
                  {{"interaction", "daily champion"}, {"content_title", "quorble prankels brinmoor|daily champion|daily champion"}},
                  {}},
        EventCase{"ClaimedReward",
                  [] { AnalyticsManager::ClaimRewardEvent("Gold Bag", false); },
                  {{"interaction", "claim reward"},
                   {"content_title", "quorble prankels brinmoor|reward|gold bag"},
                   {"game_item", "reward claimed|gold bag"}},
                  {}},
        EventCase{"MerchantPurchase",
                  [] { AnalyticsManager::ClaimRewardEvent("Gold Bag", true); },
                  {{"interaction", "purchased merchant item"},
                   {"content_title", "quorble prankels brinmoor|merchant purchase|gold bag"},
                   {"game_item", "merchant purchase|gold bag"}},
                  {}},
        EventCase{"UnlockedSkin",
                  [] { AnalyticsManager::UnlockSkinEvent(*EventMethodTest::hat, false); },
                  {{"interaction", "unlock skin"},
                   {"content_title", "quorble prankels brinmoor|unlock skin|top hat"},
                   {"game_item", "unlock skin|tiertwo|top hat"}},
                  {}},
        EventCase{"PurchasedSkinCountsItsTier",
                  [] { AnalyticsManager::UnlockSkinEvent(*EventMethodTest::hat, true); },
                  {{"interaction", "purchase skin"},
                   {"content_title", "quorble prankels brinmoor|purchase skin|top hat"},
                   {"game_item", "purchase skin|tiertwo|top hat"}},
                  {R"(incrementCustomAttribute {"attribute":"TierTwo purchase count","value":1})"}},
        EventCase{"MerchantUnlock",
                  [] { AnalyticsManager::UnlockMerchantItemEvent(*EventMethodTest::shop); },
                  {{"interaction", "merchant unlock item"},
                   {"content_title", "quorble prankels brinmoor|merchant unlock|big bag"},
                   {"game_item", "merchant|big bag"}},
                  {}},
        EventCase{"ZoneActivityFailed",
                  [] { AnalyticsManager::ZoneActivityCompleteEvent(*EventMethodTest::race, false); },
                  {{"interaction", "zone activity complete"},
                   {"content_title", "quorble prankels brinmoor|zone activity|park race"},
                   {"game_outcome", "fail"}},
                  {}},
        EventCase{"ChallengeStatusWithoutAScore",
                  [] { AnalyticsManager::ChallengeStatusEvent(*ScenesTest::rocket, 0); },
                  {{"interaction", "challenge status bar click"},
                   {"content_title", "quorble prankels brinmoor|challenge status|rocket run"}},
                  {}},
        EventCase{"ChallengeStatusWithAScore",
                  [] { AnalyticsManager::ChallengeStatusEvent(*ScenesTest::rocket, 1200); },
                  {{"interaction", "challenge status bar click"},
                   {"content_title", "quorble prankels brinmoor|challenge status|rocket run"},
                   {"final_score", "1200"}},
                  {}},
        EventCase{"MinigameActionSendsEvenAZeroScore",
                  [] { AnalyticsManager::MinigameInteraction(*ScenesTest::rocket, "replay", 0); },
                  {{"interaction", "mini game replay"},
                   {"content_title", "quorble prankels brinmoor|minigame|rocket run"},
                   {"content_type", "rocket run"},
                   {"final_score", "0"}},
                  {}},
        EventCase{"PunishmentAction",
                  [] { AnalyticsManager::MinigameInteraction(*ScenesTest::ferry, "play click"); },
                  {{"interaction", "punishment play click"},
                   {"content_title", "quorble prankels brinmoor|punishment|ferry ride"},
                   {"content_type", "ferry ride"}},
                  {}},
        EventCase{"ZoneUnlockSetsItsAttribute",
                  [] { AnalyticsManager::SceneUnlockEvent(*ScenesTest::harbor); },
                  {{"interaction", "zone unlock"},
                   {"content_title", "quorble prankels brinmoor|zone unlock|harbor town"},
                   {"game_item", "zone unlock|harbor town"}},
                  {R"(setCustomAttribute {"attribute":"Zone Unlocked Harbor Town","value":"Yes"})"}},
        EventCase{"MinigameUnlock",
                  [] { AnalyticsManager::SceneUnlockEvent(*ScenesTest::rocket); },
                  {{"interaction", "mini game unlock"},
                   {"content_title", "quorble prankels brinmoor|minigame unlock|rocket run"},
                   {"game_item", "minigame unlock|rocket run"}},
                  {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(AnalyticsEventsTest, OnceTheSaveIsBoundEachZoneTellsWhetherItIsUnlocked) {
    auto zone = [&](const std::string& name, const std::string& display, const std::string& type) {
        auto* scene = Engine().content().CreateAsset<SceneInfo>(name, {"default"});
        SetFields(*scene, {{"_displayName", display}, {"SceneType", type}});
        return scene;
    };
    // Without a requirement flag this zone counts as unlocked from the start, so both reports say
    // "Yes".
    zone("Harbor", "Harbor Town", "Zone");
    auto* docksKey = MakeFlag<BoolGameFlag>("DocksOpen");
    SetFields(*zone("Docks", "Old Docks", "Zone"), {{"_requirementFlag", docksKey->Key()}});
    // Shares the docks' flag, so it opens together with them. Its absence from the reports thus
    // comes from its type and not from being locked.
    SetFields(*zone("Rocket", "Rocket Run", "Minigame"), {{"_requirementFlag", docksKey->Key()}});
    testsupport::AddManagers(root, {"SceneTransitionManager"});
    Step();

    GamePersistence::DataBound.Raise();
    // Opening the docks between the two raises adds no call of its own; the change shows in the
    // next report.
    docksKey->Set(true);
    GamePersistence::DataBound.Raise();
    // Two raises with two zones each give four calls. Every raise reports both zones again, even
    // Harbor Town, whose answer has not changed. The docks come first although they were created
    // second, so the order is not that of creation.
    EXPECT_EQ(EngagementCalls(), (std::vector<std::string>{
                                     // in catalogue order, the minigame left out
                                     R"(setCustomAttribute {"attribute":"Zone Unlocked Old Docks","value":"No"})",
                                     R"(setCustomAttribute {"attribute":"Zone Unlocked Harbor Town","value":"Yes"})",
                                     R"(setCustomAttribute {"attribute":"Zone Unlocked Old Docks","value":"Yes"})",
                                     R"(setCustomAttribute {"attribute":"Zone Unlocked Harbor Town","value":"Yes"})",
                                 }));
}

TEST_F(AnalyticsEventsTest, AnUnlockIsReportedOnlyWhenTheBoundFlagTurnsTrue) {
    auto* docksKey = MakeFlag<BoolGameFlag>("DocksOpen");
    auto* docks = Engine().content().CreateAsset<SceneInfo>("Docks", {"default"});
    SetFields(*docks, {{"_displayName", "Old Docks"}, {"SceneType", "Zone"}, {"_requirementFlag", docksKey->Key()}});
    testsupport::AddManagers(root, kSaveManagers);
    Step();
    // Counts over everything sent so far, so the numbers compared below are running totals.
    auto unlocks = [&] {
        size_t n = 0;
        for (const Json& params : Sent()) n += params.value("game_item", "") == "zone unlock|old docks";
        return n;
    };
    // The flag goes back to false before the save is bound, so the later writes start from a
    // locked zone.
    docksKey->Set(true);
    docksKey->Set(false);
    EXPECT_EQ(unlocks(), 0u) << "nothing before the save is bound";

    GameServerDataController::PlayerBound.Raise();
    // Binding takes frames to finish, and a write made earlier would still count as unbound. The
    // wait gives up after 600 frames and fails the test.
    ASSERT_TRUE(StepUntil([] { return GamePersistence::Instance->Bound(); }, 600));
    // The totals trace the rule: false reports nothing, the first true makes it 1, a repeated true
    // and a false leave it at 1, and the next true makes it 2. Just the change from false to true
    // counts, and it counts again after the flag has been reset.
    const struct {
        bool value;
        size_t reported;
    } writes[] = {{false, 0}, {true, 1}, {true, 1}, {false, 1}, {true, 2}};
    for (const auto& w : writes) {
        docksKey->Set(w.value);
        EXPECT_EQ(unlocks(), w.reported) << "after a write of " << w.value;
    }
}

class QuestEventTest : public ScenesTest {
protected:
    // The check hangs so that quest events can be raised while the service is not yet ready.
    QuestEventTest() : ScenesTest(Outcome::Hang) {}
};

TEST_F(QuestEventTest, AQuestEventWaitsForTheServiceAndTakesItsChallengeLocation) {
    AnalyticsManager::QuestEvent(QuestType::Challenges, rocket, "Rocket Ace", "start");
    AnalyticsManager::QuestEvent(QuestType::Daily, nullptr, "Daily1", "complete");
    AnalyticsManager::QuestEvent(QuestType::Default, nullptr, "Tutorial", "start");
    // Ten frames pass with nothing sent. Unlike an event passed to TrackEvent, which is dropped
    // before readiness, a quest event is held back.
    Step(10);
    EXPECT_TRUE(Sent().empty());
    analytics->FinishCheck(DependencyStatus::Available);
    // The waiting events go out during a frame, so one has to be stepped after the check has
    // finished.
    Step();
    std::vector<Json> sent = Sent("interaction_event");
    // Three events were raised and two are sent: a quest of type Default is not reported. The two
    // arrive in the order in which they were raised.
    ASSERT_EQ(sent.size(), 2u);
    // The scene passed along replaces section, content_type and zone. The daily quest below has no
    // scene and falls back to the current zone.
    EXPECT_EQ(sent[0], WithFixed({{"interaction", "challenge quest start"},
                                  {"section", "rocket run"},
                                  {"content_title", "quorble prankels brinmoor|challenge quest|rocket ace"},
                                  {"content_type", "rocket run"},
                                  {"zone", "rocket run"}}));
    EXPECT_EQ(sent[1]["interaction"], "daily quest complete");
    EXPECT_EQ(sent[1]["zone"], "harbor town");
}

TEST_F(QuestEventTest, AQuestEventGivesUpWhenTheServiceNeverComes) {
    // The wait is counted in game time, so stepping 5.1 seconds takes it past this limit of 5.
    testsupport::SetFields(*AnalyticsManager::Instance, {{"_questEventTimeout", 5.0}});
    LogCapture log;
    AnalyticsManager::QuestEvent(QuestType::Login, nullptr, "Login1", "start");
    StepSeconds(5.1);
    EXPECT_TRUE(log.Contains("the login quest event of 'Login1' is dropped", spdlog::level::warn));
    analytics->FinishCheck(DependencyStatus::Available);
    // The service is ready by now, so these frames would let a quest event that was still waiting
    // go out. None does, which shows that it was given up and not just delayed.
    Step(3);
    EXPECT_TRUE(Sent("interaction_event").empty());
}

}  // namespace
}  // namespace game
