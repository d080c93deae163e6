/*
 * Checks calls scheduled by method name, delayed destruction and the order in which components
 * start, by running an engine in fixed quarter-second frames. Nothing fires when it is scheduled:
 * each test asks for a call, steps frames, then reads a counter, an object handle or the shared
 * g_started list. A name works only if the component's Methods function exposes it.
 */
#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace delayedtest {

class Bell : public Component {
public:
    int rings = 0;
    void Ring() { ++rings; }
    void RingAndStop() {
        ++rings;
        // Runs inside the very call being cancelled, so the repeat has to survive being removed
        // while it fires.
        CancelInvoke("RingAndStop");
    }
    void Say(std::string) {}
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Ring", &Bell::Ring);
        m("RingAndStop", &Bell::RingAndStop);
        // Exposed although it takes an argument, so that a test can see Invoke refuse it.
        m("Say", &Bell::Say);
    }
};
ENGINE_COMPONENT(Bell);

std::vector<std::string> g_started;

class Early : public Component {
public:
    static constexpr int kStartOrder = -10;
    void Start() override { g_started.push_back("early"); }
};
class Plain : public Component {
public:
    void Start() override { g_started.push_back("plain"); }
};
class Late : public Component {
public:
    static constexpr int kStartOrder = 5;
    void Start() override { g_started.push_back("late"); }
};

namespace {

// Frames of 1/4 s keep the times exact.
constexpr float kDt = 0.25f;

class DelayedCallsTest : public testsupport::EngineTest {
protected:
    DelayedCallsTest() { bell = GameObject::Create("Bell")->AddComponent<Bell>(); }
    Bell* bell = nullptr;
};

TEST_F(DelayedCallsTest, AMethodIsCalledByNameAfterItsDelayOrRepeatedlyUntilCancelled) {
    bell->Invoke("Ring", 1.0f);
    // Three frames reach 0.75 s, short of the 1 s delay. The next two reach 1.25 s, so the call
    // falls in the fourth frame and must not recur in the fifth.
    Step(3, kDt);
    EXPECT_EQ(bell->rings, 0);
    EXPECT_TRUE(bell->IsInvoking("Ring"));
    Step(2, kDt);
    EXPECT_EQ(bell->rings, 1);
    EXPECT_FALSE(bell->IsInvoking());

    bell->InvokeRepeating("Ring", 0.5f, 0.25f);
    Step(6, kDt);  // at 0.5, 0.75, 1.0, 1.25, 1.5
    // Five repeats plus the single ring from the first half.
    EXPECT_EQ(bell->rings, 6);
    bell->CancelInvoke("Ring");
    Step(8, kDt);
    EXPECT_EQ(bell->rings, 6);
    EXPECT_FALSE(bell->IsInvoking("Ring"));
}

TEST_F(DelayedCallsTest, ARepeatingCallMayCancelItselfAndCancellingAllStopsEveryPendingCall) {
    bell->InvokeRepeating("RingAndStop", 0.25f, 0.25f);
    Step(8, kDt);
    EXPECT_EQ(bell->rings, 1);
    bell->Invoke("Ring", 0.5f);
    bell->InvokeRepeating("Ring", 0.5f, 0.5f);
    bell->CancelInvoke();
    Step(8, kDt);
    EXPECT_EQ(bell->rings, 1);
}

TEST_F(DelayedCallsTest, OnlyAnExposedMethodWithoutArgumentsCanBeCalledAndADeactivatedObjectsCallsStop) {
    LogCapture log;
    bell->Invoke("Missing", 0.25f);
    bell->Invoke("Say", 0.25f);
    // Both are refused at Invoke, before a frame has run, and leave nothing pending.
    EXPECT_EQ(log.Count("has no method"), 2u);
    EXPECT_FALSE(bell->IsInvoking());
    bell->InvokeRepeating("Ring", 0.25f, 0.25f);
    Step(2, kDt);  // at 0.25 and 0.5
    bell->gameObject()->SetActive(false);
    Step(4, kDt);
    EXPECT_EQ(bell->rings, 2);
}

TEST_F(DelayedCallsTest, AnObjectIsDestroyedOnceItsDelayHasPassed) {
    GameObject* go = bell->gameObject();
    ObjectHandle handle = go->Handle();
    Object::Destroy(go, 0.6f);
    // Two frames make 0.5 s, under the 0.6 s delay; the third makes 0.75 s and passes it.
    Step(2, kDt);
    EXPECT_NE(Object::Resolve(handle), nullptr);
    Step(1, kDt);
    EXPECT_EQ(Object::Resolve(handle), nullptr);
    GameObject* now = GameObject::Create("Now");
    ObjectHandle at = now->Handle();
    Object::Destroy(now, 0.0f);
    Step(1, kDt);
    EXPECT_EQ(Object::Resolve(at), nullptr) << "no delay is the plain destroy";
}

TEST_F(DelayedCallsTest, TypesWithAnEarlierStartOrderStartFirstAmongThoseStartingInTheSameFrame) {
    g_started.clear();
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Late>();
    a->AddComponent<Plain>();
    GameObject::Create("B")->AddComponent<Early>();
    GameObject::Create("C")->AddComponent<Plain>();
    Step(1, kDt);
    // Late was added first yet starts last: -10 precedes the default, which precedes 5.
    EXPECT_EQ(g_started, (std::vector<std::string>{"early", "plain", "plain", "late"}));
}

}  // namespace
}  // namespace delayedtest
