/*
 * Drives an Animator through small state graphs, one fixed 1/8 s frame at a time, and checks its
 * state, its clock, its parameters and the events it raises. The fixture creates one object with
 * an Animator and logs each entered state name in entries, so a test can compare the whole path
 * and not just the last state. A test attaches a controller, sets parameters and steps frames;
 * transitions are taken inside the step, while Play and changes of the override controller show at
 * once. Component calls made by animation events land in the global g_calls, which the fixture
 * empties before each test.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorOverrideController.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Global because CountdownLabel is created by the engine side and has no pointer to the fixture.
// It outlives a single test, so the fixture constructor has to clear it.
std::vector<std::string> g_calls;

/// Receives the element fixture's animation event on the animator's own object.
class CountdownLabel : public Component {
public:
    void SetCount(int count) { g_calls.push_back("SetCount " + std::to_string(count)); }

    // Publishes SetCount under its name, which is how an animation event that holds only the text
    // "SetCount" can find the method. The base class's methods are added first.
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("SetCount", &CountdownLabel::SetCount);
    }
};

ENGINE_COMPONENT(CountdownLabel);

// Frames of 1/8 s keep the timing exact.
constexpr float kDt = 0.125f;

// Common ground for the tests: one object, its Animator and a record of entered states. No
// controller is set here, so each test picks its own graph before it steps.
class AnimatorTest : public testsupport::EngineTest {
protected:
    // The base class brings the engine up with the "ui" fixture content first; only then can the
    // body create objects.
    AnimatorTest() : EngineTest(Engine::Options{testsupport::FixtureContent("ui")}) {
        g_calls.clear();
        object = GameObject::Create("View");
        animator = object->AddComponent<Animator>();
        // The callback writes to entries through this. Since entered is declared after entries, it
        // is destroyed before the vector it feeds.
        entered = animator->stateEntered.Subscribe([this](const std::string& s) { entries.push_back(s); });
    }

    void Frame(int n = 1) { Step(n, kDt); }
    std::string State() const { return animator->GetCurrentAnimatorStateInfo(0).name; }
    float Normalized() const { return animator->GetCurrentAnimatorStateInfo(0).normalizedTime; }

    GameObject* object;
    Animator* animator;
    std::vector<std::string> entries;
    Subscription entered;
};

// Runs the same expectations on two sources of the graph: true loads the authored asset, false
// builds it in code. The asset must therefore keep the timings 0.25 s for Showing and 0.5 s for
// Hiding.
class ShowHideTest : public AnimatorTest, public ::testing::WithParamInterface<bool> {
protected:
    AnimatorController* Controller() {
        return GetParam() ? ContentStore::Instance().LoadAsset<AnimatorController>("animation/ViewShowHide")
                          : AnimatorController::MakeShowHide(0.25f, 0.5f);
    }
};

// Walks the graph once round and then interrupts it. Entering a state uses up the frame at time 0,
// so a state of 0.25 s ends two frames after the one that entered it: 0, 0.125, 0.25.
TEST_P(ShowHideTest, ShowAndHidePlayTheirStatesOnGameTime) {
    AnimatorController* controller = Controller();
    ASSERT_TRUE(controller);
    animator->SetController(controller);
    EXPECT_EQ(State(), "Init");  // before any step
    EXPECT_TRUE(animator->HasParameter("Show"));
    Frame();
    EXPECT_EQ(entries, (std::vector<std::string>{"Init"}));

    animator->SetBool("Show", true);
    Frame();  // seen in the same frame's step
    EXPECT_EQ(State(), "Showing");
    EXPECT_FLOAT_EQ(Normalized(), 0);
    Frame();
    EXPECT_FLOAT_EQ(Normalized(), 0.5f);
    Frame();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Idle"));
    EXPECT_FALSE(animator->IsInTransition(0));

    animator->SetBool("Show", false);
    // The first frame enters Hiding at 0 and the next three bring it to 0.375 of 0.5 s, so it is
    // still hiding. The fifth frame reaches 0.5 and returns to Init.
    Frame(4);
    EXPECT_EQ(State(), "Hiding");
    Frame();
    EXPECT_EQ(State(), "Init");

    animator->SetBool("Show", true);
    Frame();
    animator->SetBool("Show", false);  // a change of mind mid-show turns straight round
    Frame();
    EXPECT_EQ(State(), "Hiding");
    // The last two entries prove the turn: Hiding follows Showing directly, with no Idle between
    // them.
    EXPECT_EQ(entries, (std::vector<std::string>{"Init", "Showing", "Idle", "Hiding", "Init", "Showing", "Hiding"}));
}

INSTANTIATE_TEST_SUITE_P(ContentAndCode, ShowHideTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FromContent" : "MadeInCode"; });

// Follows a trigger from being set to being consumed, and one authored event to its three
// receivers: the component method, the animationEvent subscriber and the onAnimationEvent
// listener.
TEST_F(AnimatorTest, TriggersAreConsumedOnceAndEventsReachTheirReceivers) {
    object->AddComponent<CountdownLabel>();
    animator->SetController(ContentStore::Instance().LoadAsset<AnimatorController>("animation/ElementEnterExit"));
    std::vector<std::string> heard;
    auto raised = animator->animationEvent.Subscribe([&](const std::string& name) { heard.push_back("event " + name); });
    animator->onAnimationEvent.AddListener([&](std::string name) { heard.push_back("authored " + name); });
    Frame();

    animator->SetTrigger("Enter");
    Frame();
    EXPECT_EQ(State(), "Entering");
    EXPECT_FALSE(animator->IsTriggerSet("Enter"));
    // Entering was entered at 0, so this frame moves it from 0 to 0.125. The event at 0.1 lies
    // inside that span and fires once, although no frame lands on it exactly.
    Frame();  // passes 0.1 s into Entering
    EXPECT_EQ(g_calls, (std::vector<std::string>{"SetCount 3"}));
    // The order matters too: the subscriber hears the event before the authored listener does.
    EXPECT_EQ(heard, (std::vector<std::string>{"event SetCount", "authored SetCount"}));
    Frame(2);
    EXPECT_EQ(State(), "Idle");
    Frame(10);
    EXPECT_EQ(State(), "Idle");  // the spent trigger does not play Entering again

    animator->SetTrigger("Exit");
    animator->SetTrigger("Ping");  // the first transition that may fire wins; Ping waits
    Frame();
    EXPECT_EQ(State(), "Exiting");
    Frame(2);
    EXPECT_EQ(State(), "Init");
    // Only the trigger that a taken transition used is cleared. Ping took no part in going to
    // Exiting or back to Init, so it stays set.
    EXPECT_TRUE(animator->IsTriggerSet("Ping"));
    EXPECT_EQ(g_calls.size(), 1u);
}

// Checks when a transition may start, how long it blends and what AnyState may interrupt. Run
// loops over 1 s, Jump lasts 0.5 s and Stun 0.25 s, all exact multiples of the frame.
TEST_F(AnimatorTest, ExitTimesTransitionDurationsAndAnyState) {
    auto* c = ContentStore::Instance().CreateAsset<AnimatorController>("Runner");
    c->AddParameter("Jump", AnimatorParameterType::Trigger).AddParameter("Hit", AnimatorParameterType::Trigger);
    c->AddState("Run", 1.0f, true).AddState("Jump", 0.5f).AddState("Stun", 0.25f);
    // Needs both the trigger and half of Run's length, then blends for 0.25 s.
    AnimatorTransition jump{"Run", "Jump", {{"Jump", AnimatorConditionMode::If, 0}}, true, 0.5f, 0.25f, false};
    AnimatorTransition land{"Jump", "Run", {}, true, 1.0f, 0.0f, false};
    // Does not wait for an exit time, so the 1.0 has no effect and Stun can cut into Run at any
    // point.
    AnimatorTransition hit{"AnyState", "Stun", {{"Hit", AnimatorConditionMode::If, 0}}, false, 1.0f, 0.0f, false};
    AnimatorTransition recover{"Stun", "Run", {}, true, 1.0f, 0.0f, false};
    c->AddTransition(jump).AddTransition(land).AddTransition(hit).AddTransition(recover);
    animator->SetController(c);
    Frame();  // Run enters at 0

    animator->SetTrigger("Jump");
    Frame(3);  // Run at 0.375: the jump waits for half of the loop
    EXPECT_FALSE(animator->IsInTransition(0));
    Frame();  // 0.5 reached
    EXPECT_TRUE(animator->IsInTransition(0));
    // During a blend the current state is still the source and the target shows up as the next
    // state. The trigger is spent when the blend starts, not when it ends.
    EXPECT_EQ(State(), "Run");
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, "Jump");
    EXPECT_FALSE(animator->IsTriggerSet("Jump"));
    Frame(2);  // the 0.25 s blend
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(State(), "Jump");
    // Jump ran for the two blend frames: 0.25 s of its 0.5 s gives 0.5. Two more frames reach its
    // end, and land takes it back to Run.
    EXPECT_FLOAT_EQ(Normalized(), 0.5f);  // it played during the blend
    Frame(2);
    EXPECT_EQ(State(), "Run");

    animator->SetTrigger("Hit");
    Frame();
    EXPECT_EQ(State(), "Stun");
    animator->SetTrigger("Hit");
    Frame();
    EXPECT_EQ(State(), "Stun");  // no any-state transition into the current state
    EXPECT_TRUE(animator->IsTriggerSet("Hit"));
    // Jump appears once although it was first the next state and then the current one, and the
    // refused second Hit adds no Stun.
    EXPECT_EQ(entries, (std::vector<std::string>{"Run", "Jump", "Run", "Stun"}));
}

// Covers what changes a state's timing: the animator's speed, an override's lengths and a direct
// Play.
TEST_F(AnimatorTest, SpeedPlayAndOverrideControllers) {
    AnimatorController* base = AnimatorController::MakeShowHide(0.25f, 0.5f);
    animator->SetController(base);
    animator->SetBool("Show", true);
    Frame();
    animator->SetSpeed(0);
    Frame(5);
    // At speed 0 the five frames add no time, so Showing stays at its start.
    EXPECT_FLOAT_EQ(Normalized(), 0);
    animator->SetSpeed(2);
    Frame();
    EXPECT_EQ(State(), "Idle");  // 0.25 s in one frame of 0.125

    animator->SetSpeed(1);
    auto* slow = ContentStore::Instance().CreateAsset<AnimatorOverrideController>("SlowShow");
    slow->SetController(base);
    slow->SetLength("Hiding", 1.0f);
    animator->SetOverrideController(slow);
    EXPECT_EQ(State(), "Idle");  // same graph: the state carries over
    animator->SetBool("Show", false);
    // One frame enters Hiding and four more play 0.5 s. With the base length it would be over by
    // now; with the override's 1 s it is half way.
    Frame(5);
    EXPECT_EQ(State(), "Hiding");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 1.0f);
    animator->SetOverrideController(nullptr);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 0.5f);
    // Removing the override keeps the played seconds, not the fraction. The 0.5 s already played
    // fill the base length, so one frame ends Hiding; a kept fraction of 0.5 would only have
    // reached 0.75.
    Frame();
    EXPECT_EQ(State(), "Init");

    // Takes effect without a step, starts at the given fraction of the state and still reports the
    // state as entered.
    animator->Play("Idle", 0, 0.5f);
    EXPECT_EQ(State(), "Idle");
    EXPECT_FLOAT_EQ(Normalized(), 0.5f);
    EXPECT_EQ(entries.back(), "Idle");
}

// By default a deactivated animator drops its parameters and is back in the entry state before any
// step. With the keep flag set, both the state and Show survive the same round trip.
TEST_F(AnimatorTest, DeactivationForgetsParametersAndRestartsTheGraph) {
    animator->SetController(AnimatorController::MakeShowHide(0.25f, 0.5f));
    animator->SetBool("Show", true);
    // One frame to enter Showing and two to play its 0.25 s, which ends in Idle.
    Frame(3);
    EXPECT_EQ(State(), "Idle");
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_FALSE(animator->GetBool("Show"));
    EXPECT_EQ(State(), "Init");

    animator->SetKeepAnimatorStateOnDisable(true);
    animator->SetBool("Show", true);
    Frame(3);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(State(), "Idle");
    EXPECT_TRUE(animator->GetBool("Show"));
}

// Changes parameters, states and override lengths after the graph has already been used. A lookup
// remembered from an earlier frame, even one that found nothing, must not outlive such a change.
TEST_F(AnimatorTest, WhatTheGraphLooksUpOnceFollowsItsParametersStatesAndOverridesAsTheyChange) {
    auto* graph = ContentStore::Instance().CreateAsset<AnimatorController>("Steps");
    graph->AddState("A", 1.0f, true).AddState("B", 1.0f, true);
    AnimatorTransition go;
    go.from = "A";
    go.to = "B";
    go.conditions = {{"Go", AnimatorConditionMode::If, 0.0f}};  // a parameter the graph does not declare
    graph->AddTransition(go);
    animator->SetController(graph);
    // With no "Go" to read, the If condition counts as false and A keeps looping.
    Frame(2);
    EXPECT_EQ(State(), "A");
    animator->SetBool("Go", true);  // only now is there a "Go" to read
    Frame();
    EXPECT_EQ(State(), "B");

    graph->AddState("C", 1.0f, true);  // the graph grows while it plays
    AnimatorTransition next;
    next.from = "B";
    next.to = "C";
    next.conditions = {{"Next", AnimatorConditionMode::If, 0.0f}};
    graph->AddTransition(next);
    animator->SetTrigger("Next");
    Frame();
    EXPECT_EQ(State(), "C");
    EXPECT_FALSE(animator->IsTriggerSet("Next")) << "consumed through the slot it was found in";

    auto* slow = ContentStore::Instance().CreateAsset<AnimatorOverrideController>("SlowSteps");
    slow->SetController(graph);
    animator->SetOverrideController(slow);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 1.0f);
    // The override is already attached, so the new length has to show through without setting it
    // again and without a frame.
    slow->SetLength("C", 4.0f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 4.0f);

    object->SetActive(false);  // the parameters are forgotten and the graph restarts
    object->SetActive(true);
    // Staying in A for two frames shows that the earlier "Go" is really gone. Setting it again
    // must lead to B as it did the first time.
    Frame(2);
    EXPECT_EQ(State(), "A");
    animator->SetBool("Go", true);
    Frame();
    EXPECT_EQ(State(), "B");
}

}  // namespace
