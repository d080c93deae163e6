/*
 * Checks that events reach their listeners, both when invoked directly and when raised by name. An
 * event enters a shared set of listened events with its first listener and leaves it with the
 * last, and raising by name searches only that set. Plain counting listeners cover these rules,
 * and the component versions show that being enabled decides whether a listener hears anything.
 */
#include "core/events/GameDataEvent.h"
#include "core/events/GameDataEventListener.h"
#include "core/events/GameEvent.h"
#include "core/events/GameEventListener.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"
#include "support/SetFields.h"

#include <gtest/gtest.h>

using namespace engine;

namespace game {
namespace {

struct CountingListener : IGameEventListener {
    GameEvent* event = nullptr;
    int raised = 0;
    // Optional: it runs inside the raise, after counting, which lets a test change the
    // registrations in the middle of one.
    std::function<void()> onRaise;
    GameEvent* GetGameEvent() const override { return event; }
    void RaiseEvent() override {
        ++raised;
        if (onRaise) onRaise();
    }
};

class GameEventTest : public testsupport::EngineTest {
protected:
    GameEvent* Make(const std::string& name) { return Engine().content().CreateAsset<GameEvent>(name); }
};

TEST_F(GameEventTest, InvokeCallsEachListenerOnceAndRegisteringTwiceKeepsOne) {
    GameEvent* e = Make("Hit");
    CountingListener a, b;
    e->Register(&a);
    e->Register(&a);
    e->Register(&b);
    e->Invoke();
    EXPECT_EQ(a.raised, 1);
    EXPECT_EQ(b.raised, 1);
}

// Two separate events share the name and both are raised, while the third has no listener and
// stays out of the set. "key taken" reaches nobody, as case counts; otherwise both counters would
// be 2.
TEST_F(GameEventTest, RaiseByNameReachesEveryListenedEventOfThatNameOnly) {
    GameEvent* first = Make("Key Taken");
    GameEvent* second = Make("Key Taken");
    GameEvent* unlistened = Make("Key Taken");
    CountingListener a, b;
    first->Register(&a);
    second->Register(&b);
    GameEvent::RaiseEvent("Key Taken");
    GameEvent::RaiseEvent("key taken");
    GameEvent::RaiseEvent("Nothing");
    EXPECT_EQ(a.raised, 1);
    EXPECT_EQ(b.raised, 1);
    EXPECT_FALSE(GameEvent::IsListened(unlistened));
}

TEST_F(GameEventTest, TheLastListenerLeavingTakesTheEventOutOfTheListenedSet) {
    GameEvent* e = Make("Door");
    CountingListener a;
    e->Register(&a);
    e->Deregister(&a);
    EXPECT_FALSE(GameEvent::IsListened(e));
    GameEvent::RaiseEvent("Door");
    // Neither way of raising may reach the listener after it has left.
    e->Invoke();
    EXPECT_EQ(a.raised, 0);
}

TEST_F(GameEventTest, AListenerThatLeavesDuringARaiseDoesNotDisturbIt) {
    GameEvent* e = Make("Line");
    CountingListener a, b;
    // Leaves while the event is still going through its listeners. The first Invoke must still
    // reach b, and the second reaches b alone, giving 1 and 2.
    a.onRaise = [&] { e->Deregister(&a); };
    e->Register(&a);
    e->Register(&b);
    e->Invoke();
    e->Invoke();
    EXPECT_EQ(a.raised, 1);
    EXPECT_EQ(b.raised, 2);
}

TEST_F(GameEventTest, ListenerComponentsHearOnlyWhileEnabledAndForwardTheValue) {
    Make("Ping");
    GameObject* go = GameObject::Create("Listener");
    // Kept inactive until the event field is set, because the listener registers with its event
    // when it is enabled.
    go->SetActive(false);
    auto* listener = go->AddComponent<GameEventListener>();
    testsupport::SetFields(*listener, {{"_gameEvent", "Ping"}});
    int heard = 0;
    listener->Response.AddListener([&] { ++heard; });
    // Of the three raises only the middle one falls while the object is active, so one is heard.
    GameEvent::RaiseEvent("Ping");
    go->SetActive(true);
    GameEvent::RaiseEvent("Ping");
    go->SetActive(false);
    GameEvent::RaiseEvent("Ping");
    EXPECT_EQ(heard, 1);

    Engine().content().CreateAsset<IntGameDataEvent>("Score");
    GameObject* dgo = GameObject::Create("DataListener");
    dgo->SetActive(false);
    auto* dl = dgo->AddComponent<IntGameDataEventListener>();
    // The same order again for the variant with a value: set the field first, then activate, and
    // the 42 raised by name must arrive in the response.
    testsupport::SetFields(*dl, {{"_gameDataEvent", "Score"}});
    int value = 0;
    dl->Response.AddListener([&](int v) { value = v; });
    dgo->SetActive(true);
    IntGameDataEvent::RaiseEvent("Score", 42);
    EXPECT_EQ(value, 42);
}

}  // namespace
}  // namespace game
