/*
 * Checks when triggers bound to game flags report, and in what order, by having each event append
 * a line to a shared log. A bool trigger first checks at Start, then on each write, and runs a
 * second list after its delay. An int trigger checks at creation and on each change, and passes
 * the answer as a bool. Tests write the flags, step game time and compare the whole log, so a
 * surplus line fails as surely as a lost one.
 */
#include "core/flags/BoolGameFlag.h"
#include "core/flags/IntGameFlag.h"
#include "engine/Time.h"
#include "engine/core/GameObject.h"
#include "support/ContentSnippet.h"
#include "support/GameStateFixture.h"
#include "world/triggers/BoolGameFlagTrigger.h"
#include "world/triggers/IntGameFlagTrigger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace game {
namespace {

using Lines = std::vector<std::string>;

/// Bound flags and triggers built inactive, filled as content would and then switched on, so
/// they wake with their fields set. Every list writes its name (and the game time for the
/// delayed ones) to the log.
class GameFlagTriggerTest : public testsupport::GameStateTest {
protected:
    GameFlagTriggerTest() {
        gateOpen = MakeFlag<BoolGameFlag>("GateOpen");
        keys = MakeFlag<IntGameFlag>("Keys");
        testsupport::MakeBoundFlags();
    }
    template <class T>
    T* Trigger(const nlohmann::json& fields) {
        // The object stays inactive until the listeners are attached. The int trigger checks as
        // soon as it is created, so a listener added after activation would miss that first
        // answer.
        auto* trigger = testsupport::BuildWith<T>("Gate", fields, testsupport::Wake::WhenActivated);
        // The two trigger types raise ConditionMet with different signatures, so the branch has to
        // be chosen at compile time.
        if constexpr (std::is_same_v<T, BoolGameFlagTrigger>) {
            trigger->ConditionMet.AddListener([this] { log.push_back("met"); });
            trigger->ConditionNotMet.AddListener([this] { log.push_back("not met"); });
            trigger->TriggeredEventConditionMet.AddListener([this] { log.push_back("met later at " + Now()); });
            trigger->TriggeredEventConditionNotMet.AddListener([this] { log.push_back("not met later at " + Now()); });
        } else {
            trigger->ConditionMet.AddListener([this](bool met) { log.push_back(met ? "true" : "false"); });
        }
        trigger->gameObject()->SetActive(true);
        return trigger;
    }
    BoolGameFlagTrigger* Gate(float delay) {
        return Trigger<BoolGameFlagTrigger>({{"Flag", "GateOpen"}, {"TargetValue", true}, {"Delay", delay}});
    }
    /// The game time in tenths of a second.
    static std::string Now() { return std::to_string(std::lround(engine::Time::time * 10)); }

    BoolGameFlag* gateOpen = nullptr;
    IntGameFlag* keys = nullptr;
    Lines log;
};

TEST_F(GameFlagTriggerTest, ABoolTriggerChecksAtStartAndOnEveryWriteAndAnswersLateAfterItsDelay) {
    Gate(1.0f);
    EXPECT_EQ(log, Lines{}) << "the first check waits for Start";
    const long start = std::lround(engine::Time::time * 10);
    Step();
    EXPECT_EQ(log, Lines{"not met"});
    StepSeconds(1.2);
    gateOpen->Set(true);
    StepSeconds(1.2);
    // The first check falls about 0 tenths after start and its delayed list at 10. The flag is
    // written at about 12, which puts the second delayed list at 22.
    EXPECT_EQ(log, (Lines{"not met", "not met later at " + std::to_string(start + 10), "met",
                          "met later at " + std::to_string(start + 22)}));
}

TEST_F(GameFlagTriggerTest, ANewCheckReplacesThePendingDelayedList) {
    Gate(2.0f);
    Step();
    StepSeconds(0.5);
    gateOpen->Set(true);
    StepSeconds(0.5);
    gateOpen->Set(false);
    log.clear();
    const long second = std::lround(engine::Time::time * 10);
    StepSeconds(3.0);
    // Had the earlier lists survived, they would have run about 10 and 15 tenths after the last
    // write. One line at 20 shows that each check cancelled the one before.
    EXPECT_EQ(log, Lines{"not met later at " + std::to_string(second + 20)});
}

TEST_F(GameFlagTriggerTest, ADisabledBoolTriggerDropsItsPendingListAndStopsListening) {
    BoolGameFlagTrigger* gate = Gate(1.0f);
    Step();
    gate->SetEnabled(false);
    // This write would log "met" if the trigger still listened. The two seconds that follow also
    // outlast the delay already pending from the first check.
    gateOpen->Set(true);
    StepSeconds(2.0);
    EXPECT_EQ(log, Lines{"not met"});
}

TEST_F(GameFlagTriggerTest, AnObjectSwitchedOffByTheImmediateListStartsNoDelayedOne) {
    BoolGameFlagTrigger* gate = Gate(0.0f);
    // Two frames let the first check and its zero-delay list finish, so the cleared log holds
    // nothing of them later.
    Step(2);
    log.clear();
    gate->ConditionMet.AddListener([gate] { gate->gameObject()->SetActive(false); });
    gateOpen->Set(true);
    StepSeconds(1.0);
    EXPECT_EQ(log, Lines{"met"});
}

TEST_F(GameFlagTriggerTest, AnIntTriggerReportsWhetherTheCounterReachedTheTargetAtCreationAndOnEveryChange) {
    keys->Set(2);
    Trigger<IntGameFlagTrigger>({{"Flag", "Keys"}, {"TargetValue", 3}});
    EXPECT_EQ(log, Lines{"false"}) << "checked when created";
    log.clear();
    // Each value differs from the one before, beginning with the drop from 2 to 0. The answer is
    // repeated even when it stays the same, and 4 and 7 count as reached because the test is at
    // least 3.
    for (int32_t value : {0, 1, 2, 3, 4, 7, 2}) keys->Set(value);
    EXPECT_EQ(log, (Lines{"false", "false", "false", "true", "true", "true", "false"}));
}

}  // namespace
}  // namespace game
