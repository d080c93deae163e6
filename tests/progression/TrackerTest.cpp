/*
 * Drives the quest trackers and hooks with coin changes, completed runs and direct calls, and
 * reads the outcome from named flags. A tracker passes a change to its hooks, a hook counts it
 * only while its quest is on the matching objective, and the flag it writes is in turn what the
 * quest's step watches. Setting a flag can therefore move a quest on and change which hooks count
 * next. The fixture makes the flags and quests first, then binds the flags, and only then builds
 * the quest manager.
 */
#include "core/save/GamePersistence.h"
#include "engine/animation/Animator.h"
#include "engine/core/Find.h"
#include "engine/core/Transform.h"
#include "flow/minigame/MinigameManager.h"
#include "progression/quests/PlaceQuest.h"
#include "progression/quests/QuestActiveComponent.h"
#include "progression/quests/QuestManager.h"
#include "progression/quests/QuestProgressionComponent.h"
#include "progression/quests/TrackCurrenciesForQuests.h"
#include "progression/quests/TrackGamesPlayed.h"
#include "progression/quests/TrackTotalDailies.h"
#include "progression/quests/TrackTotalScores.h"
#include "support/ContentSnippet.h"
#include "support/QuestFixture.h"
#include "world/character/BaseMovement.h"

#include <gtest/gtest.h>

using namespace game;

namespace questtest {
namespace {

/// A run whose score the test sets.
class ScoredRun : public MinigameManager {
public:
    void Score(int total) { _scoreTotal = total; }

protected:
    // The empty overrides detach the run from gameplay, leaving just the score that the test gives
    // it.
    void SubscribeToEvents() override {}
    void UnsubscribeToEvents() override {}
    void ExitGameplay() override {}
};

/// Coins, gems and counters; "Earn" wants 500 coins earned, "Later" wants a key and then 100
/// coins earned, "Hunt" (a world quest) wants a key and then a placed wig; quests switched on.
class TrackerTest : public QuestTest {
protected:
    TrackerTest() {
        coins = Flag<Currency>("Coins");
        Flag<Currency>("Gems");
        for (const char* name : {"Earned", "LaterEarned", "Total", "Games", "Scores", "Bumps"}) Flag<IntGameFlag>(name);
        for (const char* name : {"QuestsOn", "KeyFound", "WigPlaced", "Sneaky"}) Flag<BoolGameFlag>(name);
        MakeQuest("Earn", "Default", Json::array({StepWith({Goal("Earned", 500)})}));
        // Each array element is one step, so coins can't count for this quest until KeyFound is
        // true. The same key also moves "Hunt" on to its second step.
        MakeQuest("Later", "Default", Json::array({StepWith({Goal("KeyFound")}), StepWith({Goal("LaterEarned", 100)})}));
        MakeQuest("Hunt", "World", Json::array({StepWith({Goal("KeyFound")}), StepWith({Goal("WigPlaced")})}));
        MakeQuest("Side", "Default", Json::array({StepWith({Goal("KeyFound")})}));
        root = BindFlags();
        // QuestsOn is only named here and not set; a test that needs it true sets it itself.
        quests = testsupport::BuildWith<QuestManager>("Quests", {{"_WorldQuestOrder", {"Hunt"}}, {"QuestsEnabledFlag", "QuestsOn"}});
        // The list is empty, so the manager starts without saved quests and the three default ones
        // are added by name. "Hunt" is not among them: it comes in through the world quest order.
        engine::SharedList<QuestData> records;
        quests->Bind(records);
        for (const char* name : {"Earn", "Later", "Side"}) quests->AddQuestByName(name);
    }
    // Looks the flag up by name on each call; the tests rely on getting the same object that the
    // trackers write to.
    static IntGameFlag* Int(const std::string& name) { return engine::ContentStore::Instance().LoadAsset<IntGameFlag>(name); }
    static BoolGameFlag* Bool(const std::string& name) { return engine::ContentStore::Instance().LoadAsset<BoolGameFlag>(name); }
    /// A currency tracker feeding "Earned" (from "Earn") and "LaterEarned" (from "Later").
    TrackCurrenciesForQuests* CoinTracker(testsupport::Wake wake = testsupport::Wake::Now) {
        // Hooks and tracker go into one document so that the tracker's "object:component" links
        // can be resolved before it wakes. Only coin quests are linked, so gem changes have no
        // hook to feed.
        Json nodes = Json::array({
            {{"name", "EarnHook"},
             {"components", Json::array({{{"type", "QuestProgressionComponent"}, {"Quest", "Earn"},
                                          {"QuestObjective", Goal("Earned", 500)}}})}},
            {{"name", "LaterHook"},
             {"components", Json::array({{{"type", "QuestProgressionComponent"}, {"Quest", "Later"},
                                          {"QuestObjective", Goal("LaterEarned", 100)}}})}},
            {{"name", "Tracker"},
             {"active", wake == testsupport::Wake::Now},
             {"components", Json::array({{{"type", "TrackCurrenciesForQuests"}, {"Coins", "Coins"}, {"Gems", "Gems"},
                                          {"_coinQuests", {"EarnHook:QuestProgressionComponent",
                                                           "LaterHook:QuestProgressionComponent"}}}})}}});
        testsupport::BuildFromJson(nodes);
        // The builder returns the first root, which is a hook, so the tracker has to be searched
        // for. Passing true lets the search find it while it is still inactive.
        return engine::FindObjectOfType<TrackCurrenciesForQuests>(true);
    }
    // Callers may ignore the result: once the run exists, the trackers find it by themselves.
    ScoredRun* Run(int score) {
        auto* run = engine::GameObject::Create("Run")->AddComponent<ScoredRun>();
        run->Score(score);
        return run;
    }

    engine::GameObject* root = nullptr;
    QuestManager* quests = nullptr;
    Currency* coins = nullptr;
};

TEST_F(TrackerTest, CoinChangesCountIntoTheObjectivesOnTheirStepAndTheLastValueAlwaysMovesOn) {
    coins->Set(100);
    CoinTracker();
    // The tracker must exist before this is raised. It takes the 100 coins already held as its
    // starting point, so the step to 250 counts as 150.
    GamePersistence::DataBound.Raise();
    coins->Set(250);
    EXPECT_EQ(Int("Earned")->Value(), 150);
    coins->Modify(-50);
    EXPECT_EQ(Int("Earned")->Value(), 100) << "spending lowers it";
    EXPECT_EQ(Int("LaterEarned")->Value(), 0) << "not yet on its step";
    Bool("KeyFound")->Set(true);
    // Coins go from 200 to 230. "Later" only now reaches its coin step and gets 30, not the 130
    // gained since the start, because the last seen value moved on even while its hook wasn't
    // counting.
    coins->Modify(30);
    EXPECT_EQ(Int("LaterEarned")->Value(), 30) << "measured from the value last seen, not from 100";
}

TEST_F(TrackerTest, ATrackerEnabledOnceTheSaveIsBoundTracksAtOnce) {
    // In the shipped game the save binds once, in the start-up scene: a tracker in a zone
    // wakes long after that.
    testsupport::AddManagers(root, {"SceneTransitionManager", "GameServerDataController", "CollectionManager",
                                    "GamePersistence"});
    // Raising this begins the binding, which takes some steps to finish; the rest of the test is
    // meaningless until the save reports itself bound.
    GameServerDataController::PlayerBound.Raise();
    ASSERT_TRUE(StepUntil([] { return GamePersistence::Instance->Bound(); }));
    // Set before the tracker wakes, so these 10 coins are its starting point and the later 5 count
    // as 5, not 15.
    coins->Set(10);
    TrackCurrenciesForQuests* tracker = CoinTracker(testsupport::Wake::WhenActivated);
    tracker->gameObject()->SetActive(true);
    coins->Modify(5);
    EXPECT_EQ(Int("Earned")->Value(), 5);
    tracker->gameObject()->SetActive(false);
    coins->Modify(5);
    EXPECT_EQ(Int("Earned")->Value(), 5) << "a disabled tracker stops";
}

TEST_F(TrackerTest, RunTrackersCountEachCompletedRunWhileTheyAreEnabled) {
    testsupport::BuildWith<TrackTotalDailies>("Dailies", {{"_totalScoresFlag", "Total"}, {"_gamesPlayed", "Games"}});
    testsupport::BuildWith<TrackTotalScores>("Scores", {{"_totalScoresFlag", "Scores"}});
    auto* played = testsupport::BuildWith<TrackGamesPlayed>("Played");
    int games = 0;
    played->GamePlayed.AddListener([&] { ++games; });
    MinigameManager::OnComplete.Raise();  // no run: nothing to count but the hook
    EXPECT_EQ(games, 1);
    Run(120);
    MinigameManager::OnComplete.Raise();
    EXPECT_EQ(Int("Total")->Value(), 0) << "quests are off";
    EXPECT_EQ(Int("Scores")->Value(), 120) << "counted whether quests are on or not";
    Bool("QuestsOn")->Set(true);
    // The same run is completed a second time with quests on. Scores adds 120 again and reaches
    // 240, while Total and Games take in this completion only, giving 120 and 1. The played hook
    // has fired for all three raises, including the one without a run.
    MinigameManager::OnComplete.Raise();
    EXPECT_EQ(Int("Total")->Value(), 120);
    EXPECT_EQ(Int("Games")->Value(), 1);
    EXPECT_EQ(Int("Scores")->Value(), 240);
    EXPECT_EQ(games, 3);
}

TEST_F(TrackerTest, AProgressionHookBumpsItsFlagOrItsOverrideOnlyWhileItsQuestIsOnTheObjective) {
    auto* hook = testsupport::BuildWith<QuestProgressionComponent>(
        "Hook", {{"Quest", "Later"}, {"QuestObjective", Goal("LaterEarned", 100)}, {"OverrideFlag", "Bumps"}});
    auto* plain = testsupport::BuildWith<QuestProgressionComponent>(
        "Plain", {{"Quest", "Earn"}, {"QuestObjective", Goal("Earned", 500)}});
    auto* inactive = testsupport::BuildWith<QuestProgressionComponent>(
        "Inactive", {{"Quest", "Hunt"}, {"QuestObjective", Goal("WigPlaced")}});
    hook->IncrementProgress();
    EXPECT_EQ(Int("Bumps")->Value(), 0) << "its quest is on the key step";
    // One key advances both "Later" and "Hunt", which puts two of the three hooks on their
    // objectives at once.
    Bool("KeyFound")->Set(true);
    hook->IncrementProgress();
    EXPECT_EQ(Int("Bumps")->Value(), 1) << "the override, though no step watches it";
    EXPECT_EQ(Int("LaterEarned")->Value(), 0);
    plain->IncrementProgress();
    EXPECT_EQ(Int("Earned")->Value(), 1);
    EXPECT_TRUE(inactive->CurrentlyOnQuest()) << "the world quest is current and on the wig";
    // On a true-or-false flag, progress means setting it to true.
    inactive->IncrementProgress();
    EXPECT_TRUE(Bool("WigPlaced")->Value());
}

TEST_F(TrackerTest, TheActiveHookFollowsTheCurrentWorldQuestOnly) {
    // The targets are built before the hooks, which look them up by name in the scene.
    engine::GameObject* sign = testsupport::BuildFromJson({{"name", "Sign"}});
    engine::GameObject* wig = testsupport::BuildFromJson({{"name", "Wig"}});
    // This hook turns off immediate disabling and the wig's hook leaves the field out; that
    // difference decides what happens to each target when its objective ends.
    auto* onKey = testsupport::BuildWith<QuestActiveComponent>(
        "OnKey", {{"TargetQuest", "Hunt"}, {"QuestObjective", Goal("KeyFound")}, {"TargetObjects", {"Sign"}},
                  {"DisableImmediately", false}});
    auto* onWig = testsupport::BuildWith<QuestActiveComponent>(
        "OnWig", {{"TargetQuest", "Hunt"}, {"QuestObjective", Goal("WigPlaced")}, {"TargetObjects", {"Wig"}}});
    auto* onSide = testsupport::BuildWith<QuestActiveComponent>("OnSide", {{"TargetQuest", "Side"}, {"QuestObjective", Goal("KeyFound")}});
    int sideInactive = 0;
    // Listening starts before the check below, which is what fires the event.
    onSide->Inactive.AddListener([&] { ++sideInactive; });
    for (QuestActiveComponent* hook : {onKey, onWig, onSide}) hook->CheckQuest();  // as the bound save lets them
    EXPECT_TRUE(sign->activeSelf());
    EXPECT_FALSE(wig->activeSelf());
    EXPECT_FALSE(onSide->WasActive()) << "an active quest that is not the world quest";
    EXPECT_EQ(sideInactive, 1);

    // No further CheckQuest calls are made: from here the hooks react to the flag change by
    // themselves.
    Bool("KeyFound")->Set(true);  // the hunt moves on to the wig
    EXPECT_TRUE(wig->activeSelf());
    EXPECT_TRUE(sign->activeSelf()) << "left on until the scene loads again";
    Bool("WigPlaced")->Set(true);
    // "Hunt" is the only name in the world quest order, so finishing it leaves no current one.
    EXPECT_EQ(quests->CurrentWorldQuest(), nullptr);
    EXPECT_FALSE(wig->activeSelf()) << "switched off at once";
}

}  // namespace
}  // namespace questtest
