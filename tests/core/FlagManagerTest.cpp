/*
 * Checks how a flag manager loads flag assets, pairs them by name with the records of a save, and
 * changes them by text, by amount or by reset. A test creates its flags first, then builds the
 * root that holds the manager, and Step() runs the load that binding depends on. Records are
 * shared pointers, so a test that keeps one sees what the manager writes into it. A second fixture
 * builds on the first with currencies and an optional analytics component, to follow amounts into
 * the earned and spent counters.
 */
#include "core/analytics/AnalyticsManager.h"
#include "core/flags/BoolGameFlag.h"
#include "core/flags/Currency.h"
#include "core/flags/DecimalGameFlag.h"
#include "core/flags/FlagManager.h"
#include "core/flags/InstanceLongGameFlag.h"
#include "core/flags/IntGameFlag.h"
#include "core/flags/StringGameFlag.h"
#include "engine/Log.h"
#include "engine/serialization/JsonSerializer.h"
#include "progression/rewards/BoolReward.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace game {
namespace {

class FlagManagerTest : public testsupport::GameStateTest {
protected:
    // The manager has not loaded its flags when this returns: the caller makes the flags first and
    // then calls Step(). Until then Inited() is false and a Bind has to wait.
    FlagManager* MakeManager() {
        _root = testsupport::MakeGameRoot({"FlagManager"});
        return _root->GetComponentInChildren<FlagManager>();
    }
    // Kept after MakeManager so that further components can be added to the same root later.
    GameObject* _root = nullptr;
    // Returns the pointer that goes into the list, so a test can check by identity which record
    // was bound and whether a later write reached it.
    static std::shared_ptr<GameFlagData> Record(const std::string& name, const std::string& value,
                                                const std::string& id = "") {
        auto record = std::make_shared<GameFlagData>();
        record->_id = id;
        record->name = name;
        record->value = value;
        return record;
    }
};

TEST_F(FlagManagerTest, StartingLoadsEveryFlagLabelledDefaultAndNothingElse) {
    MakeFlag<BoolGameFlag>("IntroSeen");
    // Hidden carries the label "debug" and the BoolReward is not a flag, so of the three assets
    // only IntroSeen may be listed.
    MakeFlag<IntGameFlag>("Hidden", {"debug"});
    MakeFlag<BoolReward>("NotAFlag");
    FlagManager* manager = MakeManager();
    EXPECT_FALSE(manager->Inited());
    Step();
    EXPECT_TRUE(manager->Inited());
    ASSERT_EQ(manager->AllFlags().size(), 1u);
    EXPECT_EQ(manager->AllFlags()[0]->name(), "IntroSeen");
}

TEST_F(FlagManagerTest, GetIgnoresBlanksWhileSetAndModifyTakeTheNameAsGiven) {
    auto* played = MakeFlag<IntGameFlag>("ChallengesPlayed");
    auto* seen = MakeFlag<BoolGameFlag>("Intro Seen");
    FlagManager* manager = MakeManager();
    Step();
    // Binding an empty list gives both flags a fresh record before values are written to them.
    manager->Bind({});
    LogCapture log;
    // Blanks are ignored on both sides: the first name has one that the flag lacks, the second
    // lacks one that the flag has.
    EXPECT_EQ(manager->Get("Challenges Played"), played);
    EXPECT_EQ(manager->Get("IntroSeen"), seen);
    EXPECT_EQ(manager->Get("Nope"), nullptr);
    EXPECT_TRUE(log.Contains("Flag not found Nope", spdlog::level::err));

    // Set looks its argument up unchanged among names without blanks. So "Intro Seen" fails
    // although the flag is spelled just like that, while "IntroSeen" finds it.
    manager->Set("Challenges Played", "3");
    EXPECT_TRUE(log.Contains("Flag not found Challenges Played", spdlog::level::err));
    manager->Set("Intro Seen", "true");
    EXPECT_TRUE(log.Contains("Flag not found Intro Seen", spdlog::level::err));
    manager->Set("ChallengesPlayed", "3");
    manager->Set("IntroSeen", "TRUE");
    EXPECT_EQ(played->Value(), 3);
    EXPECT_TRUE(seen->Value());

    // The errors of the failed Set calls must go, as the check below wants an empty log.
    log.Clear();
    // Only the first call has an effect, 3 + 2 = 5. A bool flag and a name that is not found are
    // both passed over without a log line, unlike in Set.
    manager->Modify("ChallengesPlayed", 2);
    manager->Modify("IntroSeen", 2);
    manager->Modify("Challenges Played", 2);
    EXPECT_EQ(played->Value(), 5);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FlagManagerTest, BindingAnEmptyListCreatesOneRecordPerFlagInTheKindsResetForms) {
    MakeFlag<BoolGameFlag>("A Bool");
    MakeFlag<IntGameFlag>("B Int");
    MakeFlag<DecimalGameFlag>("C Decimal");
    MakeFlag<StringGameFlag>("D String");
    MakeFlag<InstanceLongGameFlag>("E Instances");
    FlagManager* manager = MakeManager();
    Step();
    engine::SharedList<GameFlagData> records;
    manager->Bind(records);
    std::vector<std::string> stored;
    // The "!" marks a record that has an id. None is expected, so the comparison also shows that
    // new records start with an empty one.
    for (const auto& r : records) stored.push_back(r->name + "=" + r->value + (r->_id.empty() ? "" : "!"));
    EXPECT_EQ(stored, (std::vector<std::string>{"A Bool=False", "B Int=0", "C Decimal=0", "D String=default",
                                                "E Instances="}));
    EXPECT_EQ(static_cast<StringGameFlag*>(manager->Get("DString"))->Value(), "default");
}

TEST_F(FlagManagerTest, BindMatchesExactNamesKeepsStrangersAndBindsOnlyTheFirstOfTwins) {
    auto* coins = MakeFlag<Currency>("Coins");
    auto* gems = MakeFlag<Currency>("Gems");
    FlagManager* manager = MakeManager();
    Step();
    engine::SharedList<GameFlagData> records;
    auto stranger = Record("Retired Flag", "9", "srv-1");
    auto first = Record("Coins", "10", "srv-2");
    auto twin = Record("Coins", "99");
    auto lowerCase = Record("gems", "5");
    // Of these four records only `first` finds a flag. Gems has no record of exactly its name, so
    // Bind appends one and the list ends with five.
    for (const auto& r : {stranger, first, twin, lowerCase}) records.Add(r);

    std::vector<std::string> events;
    auto added = FlagManager::NewFlagAdded.Subscribe([&](std::shared_ptr<GameFlagData> r) {
        // The pointer comparison tells the two Coins records apart, which their name alone could
        // not.
        events.push_back("added " + r->name + (r == first ? " (first)" : ""));
    });
    auto complete = FlagManager::BindComplete.Subscribe([&] { events.push_back("complete"); });
    manager->Bind(records);
    // A second Bind on the same list raises the same events again but finds the Gems record made
    // by the first, so the size stays at five.
    manager->Bind(records);

    EXPECT_EQ(events, (std::vector<std::string>{"added Coins (first)", "added Gems", "complete", "added Coins (first)",
                                                "added Gems", "complete"}));
    EXPECT_EQ(coins->GameFlagData(), first);
    EXPECT_EQ(coins->Value(), 10);
    EXPECT_EQ(gems->Value(), 0);  // "gems" is not "Gems"
    EXPECT_EQ(records.size(), 5u);
    EXPECT_EQ(stranger->value, "9");
    EXPECT_EQ(twin->value, "99");
    EXPECT_EQ(first->_id, "srv-2");
}

TEST_F(FlagManagerTest, RecordsThatBindToNothingAreLoggedOnceAndLeftAsTheyAre) {
    MakeFlag<Currency>("Coins");
    FlagManager* manager = MakeManager();
    Step();
    engine::SharedList<GameFlagData> records;
    // Three records share the name Coins, two have no name and one names no flag. The first two
    // cases give one error each with its count; the last gives none.
    for (const auto& r : {Record("Coins", "10"), Record("Coins", "99", "srv-9"), Record("", "7"), Record("Coins", "x"),
                          Record("", "8"), Record("Retired Flag", "1")}) {
        records.Add(r);
    }
    // Comparing the whole text catches a changed value, a removed record and a new order alike. It
    // can stay equal because Coins, the only flag, has a record already and nothing needs to be
    // appended.
    const std::string before = ToJson(records);
    LogCapture log;
    manager->Bind(records);
    std::vector<std::string> errors;
    for (const auto& line : log.Lines()) {
        if (line.level >= spdlog::level::err) errors.push_back(line.text);
    }
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "The save holds 3 records of the flag 'Coins'; the first is bound, the others are kept as they are",
                          "The save holds 2 flag record(s) without a name; they are kept as they are"}));
    EXPECT_EQ(ToJson(records), before);
}

TEST_F(FlagManagerTest, ABindAskedForBeforeTheFlagsLoadWaitsForThemAndOtherwiseRunsAtOnce) {
    MakeFlag<IntGameFlag>("Count");
    FlagManager* manager = MakeManager();
    engine::SharedList<GameFlagData> records;
    int completed = 0;
    auto complete = FlagManager::BindComplete.Subscribe([&] { ++completed; });
    // The flags are not loaded yet, so the routine stays running and raises nothing. The Step()
    // below both loads them and finishes this bind.
    Routine bind = manager->Bind(records);
    EXPECT_TRUE(bind.IsRunning());
    EXPECT_EQ(completed, 0);
    Step();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(records.size(), 1u);
    // With the flags loaded, Bind completes inside the call: the count goes to 2 without another
    // Step().
    manager->Bind(records);
    EXPECT_EQ(completed, 2);
}

TEST_F(FlagManagerTest, ResetGivesEveryFlagItsResetValueAndKeepsTheRecordsIdentity) {
    auto* seen = MakeFlag<BoolGameFlag>("IntroSeen");
    auto* coins = MakeFlag<Currency>("Coins");
    FlagManager* manager = MakeManager();
    Step();
    engine::SharedList<GameFlagData> records;
    auto coinsRecord = Record("Coins", "250", "srv-9");
    records.Add(coinsRecord);
    records.Add(Record("IntroSeen", "True"));
    manager->Bind(records);
    int changed = 0;
    // Subscribed after Bind, so that only the change made by Reset is counted.
    auto sub = seen->Changed.Subscribe([&] { ++changed; });
    manager->Reset();
    EXPECT_FALSE(seen->Value());
    EXPECT_EQ(coins->Value(), 0);
    // Reset writes "0" into the bound record and does not replace it, so the pointer and the id
    // survive.
    EXPECT_EQ(coins->GameFlagData(), coinsRecord);
    EXPECT_EQ(coinsRecord->_id, "srv-9");
    EXPECT_EQ(coinsRecord->value, "0");
    EXPECT_EQ(changed, 1);
}

TEST_F(FlagManagerTest, TwoFlagsWhoseNamesDifferOnlyByBlanksAreReportedAndTheFirstIsFound) {
    auto* first = MakeFlag<IntGameFlag>("High Score");
    MakeFlag<IntGameFlag>("HighScore");
    // Capturing starts before the manager exists, because the clash is reported while the flags
    // load and not when one is asked for.
    LogCapture log;
    FlagManager* manager = MakeManager();
    Step();
    EXPECT_TRUE(log.Contains("have the same name without blanks ('HighScore')", spdlog::level::err));
    // Both names become "HighScore" without blanks. The first flag wins even though the second is
    // spelled exactly as asked, and both stay in AllFlags().
    EXPECT_EQ(manager->Get("HighScore"), first);
    EXPECT_EQ(manager->AllFlags().size(), 2u);
}

class CurrencyCounterTest : public FlagManagerTest {
protected:
    // The order matters: the flags must exist before the manager loads them in Step(), and the
    // load must be over for Bind to finish at once. The four counters are made here too, so they
    // can be read even in a test without analytics.
    void SetUp() override {
        coins = MakeFlag<Currency>("Coins");
        gems = MakeFlag<Currency>("Gems");
        stars = MakeFlag<IntGameFlag>("Stars");
        for (const char* name : {"totalCoinsEarned", "totalCoinsSpent", "totalGemsEarned", "totalGemsSpent"})
            MakeFlag<Currency>(name);
        manager = MakeManager();
        Step();
        manager->Bind({});
    }
    // Kept out of SetUp so that a test can run without the component. The pairs link its four
    // fields to the counter flags of the same names.
    void AddAnalytics() {
        testsupport::AddManagers(_root, {"AnalyticsManager"},
                                 {{"AnalyticsManager",
                                   {{"totalCoinsEarned", "totalCoinsEarned"},
                                    {"totalCoinsSpent", "totalCoinsSpent"},
                                    {"totalGemsEarned", "totalGemsEarned"},
                                    {"totalGemsSpent", "totalGemsSpent"}}}});
    }
    // Get returns null for an unknown name and the cast does not check it, so pass only names of
    // int flags made in SetUp.
    int Counter(const char* name) { return static_cast<IntGameFlag*>(manager->Get(name))->Value(); }

    Currency* coins = nullptr;
    Currency* gems = nullptr;
    IntGameFlag* stars = nullptr;
    FlagManager* manager = nullptr;
};

TEST_F(CurrencyCounterTest, PayingRaisesTheSpentCounterByThePriceAndEarningRaisesTheEarnedCounter) {
    AddAnalytics();
    // Set moves no counter: coins end at 100 - 30 + 25 = 95, while the earned counter holds 25 and
    // not 125.
    coins->Set(100);
    coins->Modify(-30);
    coins->Modify(25);
    gems->Modify(4);
    gems->Modify(-1);
    // Stars is a plain int flag, so its 8 must not show up in any of the counters below.
    stars->Modify(8);
    EXPECT_EQ(coins->Value(), 95);
    EXPECT_EQ(Counter("totalCoinsSpent"), 30);
    EXPECT_EQ(Counter("totalCoinsEarned"), 25);
    EXPECT_EQ(Counter("totalGemsEarned"), 4);
    EXPECT_EQ(Counter("totalGemsSpent"), 1);
}

TEST_F(CurrencyCounterTest, ModifyByZeroRaisesTheEventsAndTouchesNoCounter) {
    AddAnalytics();
    int changed = 0;
    auto sub = coins->Changed.Subscribe([&] { ++changed; });
    coins->Modify(0);
    // The event is raised for the call itself, even though the value stays the same.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Counter("totalCoinsEarned"), 0);
    EXPECT_EQ(Counter("totalCoinsSpent"), 0);
}

TEST_F(CurrencyCounterTest, WithoutAnAnalyticsManagerTheCurrencyStillChanges) {
    coins->Modify(50);
    coins->Modify(-20);
    EXPECT_EQ(coins->Value(), 30);
    EXPECT_EQ(Counter("totalCoinsEarned"), 0);
    EXPECT_EQ(Counter("totalCoinsSpent"), 0);
}

}  // namespace
}  // namespace game
