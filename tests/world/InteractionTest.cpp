/*
 * Tests how interactions are offered to a manager and how their cooldowns run. The fixture
 * subscribes to the manager's change event and records each pointer it reports, so a test can
 * check both what is shown and how often the event was raised. Cooldowns are advanced by hand: a
 * step sets the frame time and HandleCooldown then applies it. Scene behaviours and plain
 * interaction objects go through the same interface.
 */
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/serialization/Register.h"
#include "support/ContentSnippet.h"
#include "support/EngineFixture.h"
#include "support/GameRoot.h"
#include "world/interaction/Interaction.h"
#include "world/interaction/InteractionBehaviour.h"
#include "world/interaction/InteractionManager.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace engine;
using namespace game;

namespace {

/// A scene piece that counts its presses.
class Offer : public InteractionBehaviour {
public:
    int actions = 0;
    void Action() override {
        ++actions;
        StartCooldown();
    }
};
ENGINE_COMPONENT(Offer);

class InteractionTest : public testsupport::EngineTest {
protected:
    InteractionTest() : EngineTest(Engine::Options{testsupport::FixtureContent("player")}) {
        manager = testsupport::MakeGameRoot({"InteractionManager"})->GetComponentInChildren<InteractionManager>();
        // The callback writes into this fixture, so its subscription is kept as a member beside
        // the list it fills.
        sub = manager->ChangedInteraction.Subscribe([this](IInteraction* i) { shown.push_back(i); });
    }
    static Offer* MakeOffer(const char* name, const char* type = "interaction/Door", float cooldown = 0.0f) {
        return testsupport::BuildWith<Offer>(name, {{"_interactionType", type}, {"Cooldown", cooldown}});
    }
    static InteractionType* Type(const char* key) { return ContentStore::Instance().LoadAsset<InteractionType>(key); }

    InteractionManager* manager;
    std::vector<IInteraction*> shown;
    Subscription sub;
};

TEST_F(InteractionTest, TheButtonShowsTheNewestOfferWhileCurrentIsTheOldest) {
    Offer* a = MakeOffer("A");
    Offer* b = MakeOffer("B");
    a->AddInteraction();
    b->AddInteraction();
    a->AddInteraction();
    EXPECT_EQ(shown, (std::vector<IInteraction*>{a, b})) << "a second offer of A changes nothing";
    // The event and Current answer differently: after A and then B are offered, the event has
    // reported B while Current still gives A.
    EXPECT_EQ(manager->Current(), a);

    MakeOffer("Stranger")->RemoveInteraction();
    manager->RemoveInteraction(nullptr);
    EXPECT_EQ(shown.size(), 2u) << "withdrawing what is not offered raises nothing";

    b->RemoveInteraction();
    a->RemoveInteraction();
    // Withdrawing B brings A back as the newest offer left, and withdrawing the last offer reports
    // null.
    EXPECT_EQ(shown, (std::vector<IInteraction*>{a, b, a, nullptr}));
    EXPECT_EQ(manager->Current(), nullptr);
}

TEST_F(InteractionTest, ASceneLoadEmptiesTheListWithoutAnEvent) {
    MakeOffer("A")->AddInteraction();
    shown.clear();
    // The manager pointer stays valid across the load, but offers made in the old scene must not
    // be used after it.
    ASSERT_TRUE(SceneManager::Instance().LoadSceneNow("Meadow"));
    EXPECT_TRUE(manager->Interactions().empty());
    EXPECT_TRUE(shown.empty());
    Offer* c = MakeOffer("C");
    c->AddInteraction();
    EXPECT_EQ(shown, (std::vector<IInteraction*>{c}));
}

TEST_F(InteractionTest, ABehavioursCooldownRisesAtOnePerLengthAfterItsActionStartsIt) {
    Offer* shout = MakeOffer("Shout", "interaction/Shout", 2.0f);
    EXPECT_TRUE(shout->OnCooldown()) << "a new behaviour waits until first advanced";
    shout->Action();
    EXPECT_FLOAT_EQ(shout->CooldownProgress(), 0.0f);
    Step(1, 1.0f);
    // Each call adds the current frame's time: 1 second of 2 gives 0.5. The second call, with no
    // step between, adds the same second again and lands exactly on the length.
    shout->HandleCooldown();
    EXPECT_FLOAT_EQ(shout->CooldownProgress(), 0.5f);
    shout->HandleCooldown();
    EXPECT_TRUE(shout->OnCooldown()) << "still on cooldown at exactly its length";
    Step(1, 0.01f);
    // The cooldown ends once the time has passed its length, so even a hundredth of a second more
    // is enough.
    shout->HandleCooldown();
    EXPECT_FALSE(shout->OnCooldown());

    EXPECT_FLOAT_EQ(MakeOffer("Quick", "interaction/Shout", 0.0f)->CooldownProgress(), 1.0f)
        << "no length to wait for reads as done";
    // The interaction type decides whether there is a cooldown at all, so the length of 2 has no
    // effect here.
    EXPECT_FALSE(MakeOffer("Door", "interaction/Door", 2.0f)->OnCooldown()) << "a type without cooldown has none";
}

TEST_F(InteractionTest, APlainInteractionIsOnCooldownFromCreationAndItsActionRestartsIt) {
    int presses = 0;
    // The callback refers to the local counter, which is declared first and so outlives the
    // interaction.
    auto meter = std::make_unique<Interaction>(Type("interaction/Shout"), [&] { ++presses; }, 1.0f);
    EXPECT_TRUE(meter->OnCooldown());
    Step(1, 1.5f);
    meter->HandleCooldown();
    EXPECT_FALSE(meter->OnCooldown());
    meter->Action();
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(meter->OnCooldown());
    EXPECT_FLOAT_EQ(Interaction(Type("interaction/Shout"), nullptr, 0.0f).CooldownProgress(), 1.0f);

    // The manager does not own what it is offered. The interaction has to withdraw itself when
    // destroyed, or Current would return a dangling pointer.
    manager->AddInteraction(meter.get());
    meter.reset();
    EXPECT_EQ(manager->Current(), nullptr) << "a freed interaction is no longer offered";
}

}  // namespace
