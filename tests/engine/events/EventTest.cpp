/*
 * Pins down how Event treats its handlers: the order they run in, what happens when subscriptions
 * change during a Raise, and how a handler's life is tied to its Subscription, its owner object
 * and the event itself. A handler stays subscribed only while its Subscription lives, so the tests
 * keep each one in a variable.
 */
#include "engine/core/GameObject.h"
#include "engine/events/Event.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace engine;

namespace {

class EventTest : public testsupport::EngineTest {};

TEST_F(EventTest, HandlersRunInSubscriptionOrderAndTwiceWhenSubscribedTwice) {
    Event<int> e;
    std::vector<std::string> calls;
    auto a = e.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    auto b = e.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    auto a2 = e.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a1"}));
}

TEST_F(EventTest, ChangesDuringARaiseTakeEffectOnTheNextRaise) {
    Event<> e;
    std::vector<std::string> calls;
    Subscription late, b;
    auto a = e.Subscribe([&] {
        calls.push_back("a");
        // Resetting during a raise still lets b run this time; the new handler joins only on the
        // next raise, hence "a, b" and then "a, late".
        b.Reset();
        if (!late.IsActive()) late = e.Subscribe([&] { calls.push_back("late"); });
    });
    b = e.Subscribe([&] { calls.push_back("b"); });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    calls.clear();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "late"}));
}

TEST_F(EventTest, AHandlerWhoseSubscriptionWasDestroyedIsNeverCalled) {
    Event<> e;
    int calls = 0;
    std::optional<Subscription> second;
    // Unlike Reset, destroying the Subscription takes effect at once, even for a handler still
    // waiting its turn in this raise.
    auto first = e.Subscribe([&] { second.reset(); });  // the second's owner goes away
    second = e.Subscribe([&] { ++calls; });
    e.Raise();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(e.SubscriberCount(), 1u);
}

TEST_F(EventTest, AHandlerOwnedByADestroyedObjectIsSkipped) {
    Event<> e;
    int calls = 0;
    GameObject* go = GameObject::Create("Owner");
    auto sub = e.Subscribe(go, [&] { ++calls; });
    e.Raise();
    Object::Destroy(go);
    // The destroy is carried out as the frame runs, so a step comes before the second raise.
    Step();
    e.Raise();
    EXPECT_EQ(calls, 1);
}

TEST_F(EventTest, RaisingWithNoHandlerDoesNothingAndResetUnsubscribes) {
    Event<int> e;
    e.Raise(3);
    EXPECT_FALSE(e.HasSubscribers());
    auto s = e.Subscribe([](int) {});
    EXPECT_TRUE(e.HasSubscribers());
    s.Reset();
    EXPECT_FALSE(e.HasSubscribers());
}

TEST_F(EventTest, ASubscriptionOutlivingItsEventIsHarmless) {
    Subscription s;
    {
        Event<> e;
        s = e.Subscribe([] {});
    }
    // The event is already gone, so Reset must not reach into it.
    s.Reset();
    EXPECT_FALSE(s.IsActive());
}

}  // namespace
