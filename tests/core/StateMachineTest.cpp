/*
 * Drives a StateMachine with states that write each hook call into one shared log, so the order of
 * exit, enter and tick can be compared as plain text. The fixture owns the log, three states and
 * the machine; a test adds transitions, picks a start state, calls Tick and then reads the log,
 * the current and previous state, or the captured log messages. Conditions that count their own
 * calls show which transitions were looked at and where the search stopped.
 */
#include "core/statemachine/StateMachine.h"

#include "engine/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using qvtools::statemachine::IState;
using qvtools::statemachine::StateMachine;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using Log = std::vector<std::string>;

class RecordingState : public IState {
public:
    // The log is kept by reference so that several states write into one sequence; it has to
    // outlive the state.
    RecordingState(std::string name, Log& log) : _name(std::move(name)), _log(log) {}
    void OnEnter() override { _log.push_back("enter " + _name); }
    void Tick() override { _log.push_back("tick " + _name); }
    void OnExit() override { _log.push_back("exit " + _name); }
    const std::string& Name() const { return _name; }

protected:
    std::string _name;
    Log& _log;
};

// The cast is unchecked, so a non-null argument has to be a RecordingState or derive from it. Null
// becomes the text "null", which lets a missing state appear in a log line.
std::string NameOf(const IState* state) {
    return state ? static_cast<const RecordingState*>(state)->Name() : "null";
}

// Counts how often a condition is asked, so a test can see which ones were looked at.
struct Counted {
    int calls = 0;
    bool result = false;
    // The returned function captures this, so the object must stay where it is while the machine
    // can still ask the condition. In return, changing result later changes the answer of a
    // condition that was already added.
    std::function<bool()> Condition() {
        return [this] {
            ++calls;
            return result;
        };
    }
};

std::function<bool()> Always() {
    return [] { return true; };
}

class StateMachineTest : public testing::Test {
protected:
    // Declared ahead of the states because they are built with a reference to it and are destroyed
    // before it.
    Log log;
    RecordingState a{"A", log};
    RecordingState b{"B", log};
    RecordingState c{"C", log};
    StateMachine machine;

    // Goes through SetState, so the enter hook does run; clearing the log afterwards drops that
    // line and leaves just what the test itself causes.
    void StartIn(IState* state) {
        machine.SetState(state);
        log.clear();
    }
};

TEST_F(StateMachineTest, BeforeTheFirstStateOnlyAnyStateAndNullFromTransitionsFire) {
    // This transition leaves A, so with no current state it cannot match, and there is no state to
    // tick either.
    machine.AddTransition(&a, &b, Always());
    machine.Tick();
    machine.Tick();
    EXPECT_EQ(machine.CurrentState(), nullptr);
    EXPECT_THAT(log, IsEmpty());

    // A null source matches while nothing is current. The Tick that enters A also ticks it, hence
    // two log lines from one call.
    machine.AddTransition(nullptr, &a, Always());
    machine.Tick();
    EXPECT_THAT(log, ElementsAre("enter A", "tick A"));

    // Once a state is current the null-From transition no longer matches.
    log.clear();
    machine.AddTransition(nullptr, &c, Always());
    machine.Tick();
    EXPECT_THAT(log, ElementsAre("exit A", "enter B", "tick B"));
}

TEST_F(StateMachineTest, NullFromTransitionIsTriedAfterEveryAnyStateTransition) {
    // Added first and ready to fire, yet it is not asked: B's any-state condition answers false,
    // C's answers true, and the search ends there.
    Counted nullFrom{.result = true};
    Counted anyToB;
    machine.AddTransition(nullptr, &a, nullFrom.Condition());
    machine.AddAnyTransition(&b, anyToB.Condition());
    machine.AddAnyTransition(&c, Always());

    machine.Tick();

    EXPECT_EQ(machine.CurrentState(), &c);
    EXPECT_EQ(anyToB.calls, 1);
    EXPECT_EQ(nullFrom.calls, 0);
}

TEST_F(StateMachineTest, FirstAddedAnyStateTransitionWinsEveryTick) {
    machine.AddAnyTransition(&a, Always());
    machine.AddAnyTransition(&b, Always());
    // The first tick moves from C to A. On the next two, A's transition still matches first, but
    // its target is already current, so there is no exit or enter and B gets no turn.
    StartIn(&c);

    machine.Tick();
    machine.Tick();
    machine.Tick();

    EXPECT_THAT(log, ElementsAre("exit C", "enter A", "tick A", "tick A", "tick A"));
}

TEST_F(StateMachineTest, AnyStateTransitionToTheCurrentStateMasksItsOwnTransitions) {
    Counted backToA{.result = true};
    Counted aToB{.result = true};
    int changes = 0;
    auto subscription = machine.OnStateChanged.Subscribe([&](IState*) { ++changes; });
    machine.AddAnyTransition(&a, backToA.Condition());
    machine.AddTransition(&a, &b, aToB.Condition());
    // Passing through C makes it the previous state, so the check below can tell that an any-state
    // match on the current state leaves the previous state untouched.
    machine.SetState(&c);
    machine.SetState(&a);
    log.clear();
    changes = 0;

    machine.Tick();
    machine.Tick();
    EXPECT_THAT(log, ElementsAre("tick A", "tick A"));
    EXPECT_EQ(aToB.calls, 0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(machine.PreviousState(), &c);

    // Once the any-state condition is false, the search reaches A's own transition, and one tick
    // exits A, enters B and ticks B.
    backToA.result = false;
    machine.Tick();
    EXPECT_THAT(log, ElementsAre("tick A", "tick A", "exit A", "enter B", "tick B"));
}

TEST_F(StateMachineTest, OnlyConditionsLeavingTheCurrentStateAreAskedUntilOneHolds) {
    Counted aToB;
    Counted bToC{.result = true};
    Counted aToCSecond{.result = true};
    Counted aToBThird{.result = true};
    machine.AddTransition(&a, &b, aToB.Condition());
    machine.AddTransition(&b, &c, bToC.Condition());
    machine.AddTransition(&a, &c, aToCSecond.Condition());
    machine.AddTransition(&a, &b, aToBThird.Condition());
    // From A the conditions are asked in the order they were added: the first is false, the second
    // holds and leads to C, so the third is not reached. The one leaving B is skipped without
    // being asked, although it would hold.
    StartIn(&a);

    machine.Tick();

    EXPECT_EQ(machine.CurrentState(), &c);
    EXPECT_EQ(aToB.calls, 1);
    EXPECT_EQ(aToCSecond.calls, 1);
    EXPECT_EQ(bToC.calls, 0);
    EXPECT_EQ(aToBThird.calls, 0);
}

TEST_F(StateMachineTest, FirstSetStateEntersWithoutExitAndLeavesNoPreviousState) {
    machine.SetState(&a);

    EXPECT_THAT(log, ElementsAre("enter A"));
    EXPECT_EQ(machine.CurrentState(), &a);
    EXPECT_EQ(machine.PreviousState(), nullptr);
}

TEST_F(StateMachineTest, SetStateWithTheCurrentStateDoesNothing) {
    engine::LogCapture capture;
    // Debugging is on so that a repeated change would also show up as a third message; the changes
    // to A and B account for the two expected.
    machine.Debugging = true;
    machine.SetState(&a);
    machine.SetState(&b);
    int changes = 0;
    auto subscription = machine.OnStateChanged.Subscribe([&](IState*) { ++changes; });
    log.clear();

    machine.SetState(&b);

    EXPECT_THAT(log, IsEmpty());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(machine.CurrentState(), &b);
    EXPECT_EQ(machine.PreviousState(), &a);
    EXPECT_EQ(capture.Count("Changed to state"), 2u);
}

// Notes what the machine and the log looked like when each hook ran.
class PeekingState : public RecordingState {
public:
    PeekingState(std::string name, Log& log, const StateMachine& machine, const engine::LogCapture& capture)
        : RecordingState(std::move(name), log), _machine(machine), _capture(capture) {}
    void OnEnter() override { Peek("enter"); }
    void OnExit() override { Peek("exit"); }

private:
    // Writes one line from the machine's state at the moment the hook runs, for example "enter
    // Second current=Second previous=First logged=2". The last number counts the change messages
    // captured so far.
    void Peek(const std::string& hook) {
        _log.push_back(hook + " " + _name + " current=" + NameOf(_machine.CurrentState()) +
                       " previous=" + NameOf(_machine.PreviousState()) +
                       " logged=" + std::to_string(_capture.Count("Changed to state")));
    }
    const StateMachine& _machine;
    const engine::LogCapture& _capture;
};

TEST_F(StateMachineTest, ChangeInTickRunsExitEnterEventThenTicksTheNewState) {
    engine::LogCapture capture;
    PeekingState first{"First", log, machine, capture};
    PeekingState second{"Second", log, machine, capture};
    machine.Debugging = true;
    machine.AddTransition(&first, &second, Always());
    auto subscription = machine.OnStateChanged.Subscribe([&](IState* state) {
        log.push_back("changed " + NameOf(state) + " current=" + NameOf(machine.CurrentState()));
    });
    // Entering First logs the first message, so its exit line shows logged=1. During exit, First
    // is already the previous state but still the current one; by the time Second is entered, the
    // current state has switched and the second message is out. The event follows enter, and the
    // tick comes last.
    StartIn(&first);

    machine.Tick();

    EXPECT_THAT(log, ElementsAre("exit First current=First previous=First logged=1",
                                 "enter Second current=Second previous=First logged=2",
                                 "changed Second current=Second", "tick Second"));
}

namespace npc {
struct Patrol : RecordingState {
    using RecordingState::RecordingState;
};
template <class T>
struct Waiting : RecordingState {
    using RecordingState::RecordingState;
};
struct Door {};
}  // namespace npc

struct Labelled : RecordingState {
    using RecordingState::RecordingState;
    std::string ToString() const override { return "Chasing the player"; }
};

TEST_F(StateMachineTest, TextFormIsTheTypeNameWithoutNamespacesUnlessOverridden) {
    npc::Patrol patrol{"patrol", log};
    npc::Waiting<npc::Door> waiting{"waiting", log};
    Labelled labelled{"labelled", log};

    EXPECT_EQ(patrol.ToString(), "Patrol");
    // Only the namespaces in front of the outer type name are cut; those inside the template
    // argument stay.
    EXPECT_EQ(waiting.ToString(), "Waiting<(anonymous namespace)::npc::Door>");
    EXPECT_EQ(a.ToString(), "RecordingState");
    EXPECT_EQ(labelled.ToString(), "Chasing the player");
}

TEST_F(StateMachineTest, DebuggingLogsEachChangeWithTheStateText) {
    engine::LogCapture capture;
    npc::Patrol patrol{"patrol", log};
    Labelled labelled{"labelled", log};

    // Made while Debugging is off, so it leaves no message and the exact list below holds just the
    // two later changes.
    machine.SetState(&a);
    EXPECT_FALSE(capture.Contains("Changed to state"));

    machine.Debugging = true;
    machine.SetState(&patrol);
    machine.SetState(&labelled);
    EXPECT_THAT(capture.Texts(), ElementsAre("Changed to state Patrol", "Changed to state Chasing the player"));
    EXPECT_TRUE(capture.Contains("Changed to state Patrol", spdlog::level::info));
}

// A condition that counts its own copies: Tick must invoke conditions in place.
struct CopyCounting {
    std::shared_ptr<int> copies;
    explicit CopyCounting(std::shared_ptr<int> counter) : copies(std::move(counter)) {}
    // Copies share one counter through the shared pointer, so a copy made anywhere is counted,
    // while moves are not. The copy constructor has to exist because std::function accepts only
    // copyable callables.
    CopyCounting(const CopyCounting& other) : copies(other.copies) { ++*copies; }
    CopyCounting(CopyCounting&&) = default;
    bool operator()() const { return false; }
};

TEST_F(StateMachineTest, TickCopiesNoCondition) {
    auto copies = std::make_shared<int>(0);
    machine.AddAnyTransition(&b, CopyCounting(copies));
    machine.AddTransition(&a, &b, CopyCounting(copies));
    machine.AddTransition(&a, &c, Always());
    machine.SetState(&a);
    *copies = 0;

    // The counter was zeroed after setup because storing a condition may copy it. The first tick
    // asks both counting conditions before moving to C, and the second asks the any-state one
    // again.
    machine.Tick();
    machine.Tick();

    EXPECT_EQ(*copies, 0);
    EXPECT_EQ(machine.CurrentState(), &c);
}

TEST_F(StateMachineTest, NullTargetsAndMissingConditionsAreRefusedWithAnError) {
    engine::LogCapture capture;
    machine.AddAnyTransition(nullptr, Always());
    machine.AddTransition(&a, nullptr, Always());
    machine.AddTransition(&a, &b, nullptr);
    StartIn(&a);

    machine.Tick();
    // This is the fourth refusal, after the three bad transitions above. Each one logs an error
    // naming the machine, and A stays current.
    machine.SetState(nullptr);

    EXPECT_THAT(log, ElementsAre("tick A"));
    EXPECT_EQ(machine.CurrentState(), &a);
    EXPECT_EQ(capture.Count("StateMachine."), 4u);
}

}  // namespace
