/*
 * Drives quests through game flags and checks the step index, the events raised, the rewards paid
 * and the bound record. The fixture constructor makes the flags and rewards and then binds the
 * flags, so each test starts with a quest it builds from JSON steps. A quest follows its flags
 * only once BindNew has given it a record; from then on a Set or Modify on a watched flag makes it
 * test its current step. The flags are shared by the quests of one test, so a second quest starts
 * from the values the first one left. The last test reads objectives without binding at all.
 */
#include "support/QuestFixture.h"

#include "engine/Log.h"
#include "progression/rewards/BoolReward.h"
#include "progression/rewards/IntReward.h"

#include <gtest/gtest.h>

using namespace game;

namespace questtest {
namespace {

/// A key, a sock counter and a gate, an unlock and a coin reward, and the quest's done flag.
class QuestModelTest : public QuestTest {
protected:
    // The rewards find their flags by asset name, so "MapUnlocked" and "Coins" must match the
    // names given to Flag above them. No flag is given a value here, because binding resets flags
    // that were set before it.
    QuestModelTest() {
        key = Flag<BoolGameFlag>("KeyFound");
        socks = Flag<IntGameFlag>("Socks");
        gate = Flag<BoolGameFlag>("GateOpen");
        map = Flag<BoolGameFlag>("MapUnlocked");
        done = Flag<BoolGameFlag>("HuntDone");
        coins = Flag<Currency>("Coins");
        Make<BoolReward>("MapReward", {{"Reward", "MapUnlocked"}});
        Make<IntReward>("CoinReward", {{"Reward", "Coins"}, {"Value", 25}});
        BindFlags();
    }
    /// Key, then three socks, then the gate; the key step pays the map.
    Quest* Hunt() {
        // Steps have indices 0 to 2, and index 3 means that all are done. The map is paid by the
        // change that finishes step 0, while the 25 coins wait for ClaimReward.
        return MakeQuest("Hunt", "World",
                         Json::array({StepWith({Goal("KeyFound")}, {{"UnlockReward", "MapReward"}}), StepWith({Goal("Socks", 3)}),
                                      StepWith({Goal("GateOpen")})}),
                         {{"_reward", "CoinReward"}, {"_completeFlag", "HuntDone"}, {"_displayName", "The Hunt"}});
    }

    BoolGameFlag* key = nullptr;
    IntGameFlag* socks = nullptr;
    BoolGameFlag* gate = nullptr;
    BoolGameFlag* map = nullptr;
    BoolGameFlag* done = nullptr;
    Currency* coins = nullptr;
};

TEST_F(QuestModelTest, EachChangeTestsOnlyTheCurrentStepAndAFinishingChangeRaisesChangedTwice) {
    Quest* quest = Hunt();
    auto record = BindNew(quest);
    Count changed(quest->Changed);
    Count steps(quest->StepCompleted);
    Count completed(Quest::QuestCompleted);

    gate->Set(true);  // a later step's flag: checked, not passed
    EXPECT_EQ(quest->CurrentStepIndex(), 0);
    EXPECT_EQ(changed.n, 1);
    // Changed goes from 1 to 3: one raise for the tested change and one more for the step it
    // finishes.
    key->Set(true);
    EXPECT_EQ(quest->CurrentStepIndex(), 1);
    EXPECT_EQ(changed.n, 3);
    EXPECT_EQ(steps.n, 1);
    EXPECT_TRUE(map->Value()) << "the step's unlock is paid as it is done";
    // The count goes from 0 to 3 and meets the second step's target exactly, so the index moves by
    // one only.
    socks->Modify(3);
    EXPECT_EQ(quest->CurrentStepIndex(), 2) << "the gate was opened early, but only the current step was tested";
    EXPECT_FALSE(quest->Completed());
    // Adding 0 leaves the count at 3 but still raises the flag's change, and that is enough to
    // make the quest look at the gate, which has been open since the start.
    socks->Modify(0);  // any watched change tests the gate step now
    EXPECT_TRUE(quest->Completed());
    EXPECT_EQ(steps.n, 3);
    EXPECT_EQ(completed.n, 1);
    EXPECT_TRUE(record->Completed);
    EXPECT_TRUE(done->Value());
    EXPECT_FALSE(record->Claimed) << "completing does not claim";
}

TEST_F(QuestModelTest, OneChangeCarriesTheQuestOverEveryStepThatWatchesTheFlagWithTheTarget) {
    // The unlock is already had before the quest is made, and the counter is attached afterwards,
    // so any raise it sees would come from the reward.
    map->Set(true);
    Count unlocks(map->Changed);
    Quest* quest = MakeQuest("Pairs", "Default",
                             Json::array({StepWith({Goal("Socks", 2)}, {{"UnlockReward", "MapReward"}}), StepWith({Goal("Socks", 2)}),
                                          StepWith({Goal("Socks", 4)})}));
    BindNew(quest);
    // Three objectives watch Socks, so this one change tests the quest three times: 2 of 2 passes
    // step 0, 2 of 2 passes step 1, and 2 of 4 stops at step 2.
    socks->Modify(2);
    EXPECT_EQ(quest->CurrentStepIndex(), 2) << "the flag is watched once per objective";
    EXPECT_EQ(unlocks.n, 0) << "an unlock already had is not paid again";
    // A single objective that is also met by the next step's objective on another flag passes
    // only its own step.
    Quest* other = MakeQuest("Other", "Default", Json::array({StepWith({Goal("KeyFound")}), StepWith({Goal("Socks", 1)})}));
    BindNew(other);
    // Socks is still 2 from above, so the second step's target of 1 is already met, yet KeyFound
    // is watched by one objective and gives one test, which moves the index from 0 to 1.
    key->Set(true);
    EXPECT_EQ(other->CurrentStepIndex(), 1);
}

TEST_F(QuestModelTest, ClaimingPaysOnceAndAnUnboundQuestNeitherAdvancesNorClaims) {
    Quest* quest = Hunt();
    Count claimed(Quest::OnClaimed);
    Count changed(quest->Changed);
    // The quest has no record yet, so neither this change nor the claim below has an effect on it:
    // no Changed is raised and no coins are paid.
    key->Set(true);
    quest->ClaimReward();
    EXPECT_EQ(quest->CurrentStepIndex(), 0);
    EXPECT_EQ(changed.n, 0);
    EXPECT_EQ(coins->Value(), 0);

    auto record = BindNew(quest);
    engine::LogCapture log;
    // Only the key step is met at this point; the claim does not wait for completion. The first
    // call pays 25 and the second only logs, so the coins stay at 25 and OnClaimed is raised once.
    quest->ClaimReward();
    quest->ClaimReward();
    EXPECT_EQ(coins->Value(), 25);
    EXPECT_EQ(claimed.n, 1);
    EXPECT_TRUE(record->Claimed);
    EXPECT_TRUE(log.Contains("Hunt Reward already claimed", spdlog::level::info));
}

TEST_F(QuestModelTest, BindingCountsOnlyTheMetStepsAtTheHead) {
    struct Case {
        const char* name;
        bool key, enoughSocks, gate;
        int index;
    };
    // The index is the length of the unbroken run of met steps from the start. With the key and
    // the gate but no socks the run ends after one step, so the open gate adds nothing and the
    // index is 1.
    const Case cases[] = {
        {"nothing met", false, false, false, 0},
        {"the first", true, false, false, 1},
        {"the first two", true, true, false, 2},
        {"a later one only", false, true, true, 0},
        {"the first and the last", true, false, true, 1},
        {"all", true, true, true, 3},
    };
    Quest* quest = Hunt();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        key->Set(c.key);
        socks->Set(c.enoughSocks ? 3 : 0);
        gate->Set(c.gate);
        // Cleared after the other flags, because the quest is still bound to the previous case's
        // record: setting the key can finish its first step and pay the map. The counter below is
        // made this late for the same reason, so that it sees the new binding alone.
        map->Set(false);
        Count completed(Quest::QuestCompleted);
        auto record = BindNew(quest);
        EXPECT_EQ(quest->CurrentStepIndex(), c.index);
        EXPECT_EQ(record->Completed, c.index == 3);
        EXPECT_EQ(completed.n, 0) << "binding raises nothing";
        EXPECT_FALSE(map->Value()) << "binding pays no unlock";
    }
}

TEST_F(QuestModelTest, AQuestWithoutStepsOrWithAnEmptyStepIsDoneAtBind) {
    // With zero steps the quest is past its last step at once, and binding marks the fresh record
    // completed.
    Quest* none = MakeQuest("Nothing", "Default", Json::array());
    EXPECT_TRUE(BindNew(none)->Completed);
    // A step without objectives has nothing left unmet, so binding counts it and stops at the key
    // step, index 1 of 2.
    Quest* empty = MakeQuest("Empty", "Default", Json::array({StepWith({}), StepWith({Goal("KeyFound")})}));
    BindNew(empty);
    EXPECT_EQ(empty->CurrentStepIndex(), 1);
}

TEST_F(QuestModelTest, ResetGoesBackToTheFirstStepWithItsFlagsAndKeepsCompletedAndActive) {
    Quest* quest = Hunt();
    auto record = BindNew(quest);
    // Active, Completed and Claimed are all made true before the reset, so that the checks below
    // can tell what it keeps from what it clears.
    record->SetActive();
    quest->Complete();
    ASSERT_TRUE(quest->Completed());
    quest->ClaimReward();
    Count reset(Quest::QuestReset);
    quest->Reset();
    EXPECT_EQ(quest->CurrentStepIndex(), 0);
    EXPECT_FALSE(quest->Completed());
    EXPECT_FALSE(key->Value());
    EXPECT_EQ(socks->Value(), 0);
    EXPECT_FALSE(gate->Value());
    EXPECT_FALSE(done->Value());
    // The quest and its record differ after a reset: the quest reports the run that has just
    // restarted, while the record remembers that it was completed before. Claimed is cleared.
    EXPECT_TRUE(record->Completed);
    EXPECT_TRUE(record->Active);
    EXPECT_FALSE(record->Claimed);
    EXPECT_EQ(reset.n, 1);
    EXPECT_TRUE(map->Value()) << "an unlock stays";
}

TEST_F(QuestModelTest, ForcingAddsTheRequiredAmountAndAdvancesThroughTheWatcher) {
    Quest* quest = Hunt();
    BindNew(quest);
    key->Set(true);
    // One short of the target of 3, so forcing by the full amount gives 2 + 3 = 5 and not 3.
    socks->Set(2);
    quest->CompleteStep();
    EXPECT_EQ(socks->Value(), 5) << "added, not set";
    EXPECT_EQ(quest->CurrentStepIndex(), 2);
    Count completed(Quest::QuestCompleted);
    // The socks step is already passed, yet Complete adds its amount again, 5 + 3 = 8, along with
    // opening the gate. QuestCompleted is still raised only once.
    quest->Complete();
    EXPECT_TRUE(quest->Completed());
    EXPECT_EQ(socks->Value(), 8);
    EXPECT_EQ(completed.n, 1);
    quest->CompleteStep();  // nothing left to force

    // KeyFound and GateOpen are both true by now, so the item objective beside the key is the one
    // thing that holds the index at 0.
    Quest* blocked = MakeQuest("Blocked", "Default",
                               Json::array({StepWith({Goal("KeyFound"), {{"_objectiveTypetype", "Item"}}}), StepWith({Goal("GateOpen")})}));
    BindNew(blocked);
    blocked->Complete();
    EXPECT_EQ(blocked->CurrentStepIndex(), 0) << "an item objective can never be met";
}

TEST_F(QuestModelTest, ObjectivesAreMetAndShownByTheirFlagsKind) {
    auto* text = Flag<StringGameFlag>("Nickname");
    coins->Set(40);
    struct Case {
        Json objective;
        bool met;
        const char* shown;
    };
    // The number rows compare the flag with the target: 40 of 100 is unmet, 40 of 40 is met, and a
    // target of 0 is met by 0 socks. The kill row stays unmet although 40 exceeds its absent
    // amount, which is shown as 0.
    const Case cases[] = {
        {Goal("Coins", 100), false, "Coins (40/100)"},
        {Goal("Coins", 40), true, "Coins (40/40)"},
        {Goal("Socks", 0), true, "Socks (0/0)"},
        {Goal("KeyFound"), false, "KeyFound"},
        {{{"_objectiveTypetype", "Kill"}, {"_gameFlag", "Coins"}}, false, "Coins (40/0)"},
        {{{"_objectiveTypetype", "Item"}}, false, "Item"},
        {{{"_gameFlag", "Nickname"}}, false, "Invalid/Unknown Objective Type"},
        {Json::object(), false, "Invalid/Unknown Objective Type"},
    };
    // Gives the string flag a non-empty value, so its objective is unmet because of the flag's
    // kind and not for want of a value.
    text->Set("met");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objective.dump());
        // The probe quest is never bound: IsCompleted and ToString read the flag's present value
        // directly.
        Quest* quest = MakeQuest("Probe", "Default", Json::array({StepWith({c.objective})}));
        const Objective& objective = quest->Steps()[0].ObjectiveList()[0];
        EXPECT_EQ(objective.IsCompleted(), c.met);
        EXPECT_EQ(objective.ToString(), c.shown);
    }
}

}  // namespace
}  // namespace questtest
