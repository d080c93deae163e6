#include "core/events/GameEvent.h"
#include "core/events/IGameEventListener.h"
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "flow/MinigameFixture.h"
#include "minigames/tp_swish/StackedItems.h"
#include "support/ContentSnippet.h"
#include "support/SetFields.h"
#include "world/throwing/ThrowTarget.h"
#include "world/throwing/ThrownObject.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using namespace game;

namespace {

constexpr float kPhysicsFrame = 0.02f;

/// Throw targets and thrown balls inside the fixture minigame, whose point table gives a minor
/// gain of 3 and a major one of 5.
class ThrowTargetTest : public flowtest::MinigameTest {
protected:
    void SetUp() override {
        Open();
        testsupport::SetFields(Manager(), {{"Points", {{"Add", {{"Minor", 3}, {"Major", 5}}}}}});
    }
    static ThrowTarget* Target(const glm::vec3& at, bool golden = false) {
        return testsupport::BuildFromJson<ThrowTarget>(
            {{"name", "Cart"},
             {"position", {at.x, at.y, at.z}},
             {"components", nlohmann::json::array({{{"type", "BoxCollider"}, {"_isTrigger", true}, {"_size", {2, 2, 2}}},
                                                   {{"type", "ThrowTarget"}, {"_isGoldenCart", golden}}})}});
    }
    /// A ball with no target tag or protection, launched from the spot with the velocity.
    static ThrownObject* Ball(const glm::vec3& at, const glm::vec3& velocity = {0, 0, 0},
                              nlohmann::json fields = nlohmann::json::object(), Transform* parent = nullptr) {
        GameObject* ball = ContentStore::Instance().Instantiate("Ball", parent);
        ball->transform()->SetPosition(at);
        auto* thrown = ball->GetComponent<ThrownObject>();
        fields["_spawnInvincibilityTime"] = 0.0;
        if (!fields.contains("_targetTag")) fields["_targetTag"] = "Goal";
        testsupport::SetFields(*thrown, fields);
        thrown->Init(velocity * thrown->Body()->mass(), false);
        return thrown;
    }
    static GameObject* Floor(int layer, const glm::vec3& at = {0, -0.5f, 0}) {
        return testsupport::BuildFromJson({{"name", "Floor " + std::to_string(layer)},
                                           {"layer", layer},
                                           {"position", {at.x, at.y, at.z}},
                                           {"components", nlohmann::json::array({{{"type", "BoxCollider"}, {"_size", {6, 1, 6}}}})}});
    }
};

TEST_F(ThrowTargetTest, ATargetIsWorthTheMinigamesGainTimesItsMultipliersRoundedHalfToEven) {
    struct Case {
        bool golden;
        float modifier;
        int points;
    };
    const Case cases[] = {{false, 0.5f, 4}, {false, 0.0f, 3}, {true, 0.5f, 8}, {true, -0.5f, 2}, {false, 1.0f, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.golden) + " " + std::to_string(c.modifier));
        ThrowTarget* target = Target({0, 1, 0}, c.golden);
        Step();
        GameObject* source = GameObject::Create("Bonus");
        target->AddPointModifier(source, Modifier(c.modifier));
        EXPECT_EQ(target->Points(), c.points);
        target->RemoveModifier(source);
        EXPECT_EQ(target->Points(), c.golden ? 5 : 3);
        Object::Destroy(target->gameObject());
        Object::Destroy(source);
        Step();
    }
}

TEST_F(ThrowTargetTest, EachEntryOfAThrownObjectIsAHitAndStayingInsideIsNot) {
    ThrowTarget* target = Target({0, 1, 0});
    Step();
    target->AddPointModifier(target->gameObject(), Modifier(0.5f));
    std::vector<int> hits;
    auto sub = target->TargetHit.Subscribe([&](ThrownObject*, int points) { hits.push_back(points); });
    // Without gravity's pull it drifts through, back and through again.
    ThrownObject* ball = Ball({0, 1, -3}, {0, 0, 4});
    ball->Body()->SetUseGravity(false);
    Step(50, kPhysicsFrame);
    EXPECT_EQ(hits, (std::vector<int>{4})) << "in and through: one hit";
    ball->Body()->SetVelocity({0, 0, -4});
    Step(50, kPhysicsFrame);
    EXPECT_EQ(hits, (std::vector<int>{4, 4})) << "back in: a second";
}

TEST_F(ThrowTargetTest, ItemsOfAStackCountTheirHitsAndTheLastRaisesTheStacksEvent) {
    auto* fullStack = Engine().content().CreateAsset<GameEvent>("FullStack");
    struct Listener : IGameEventListener {
        GameEvent* event = nullptr;
        int raised = 0;
        GameEvent* GetGameEvent() const override { return event; }
        void RaiseEvent() override { ++raised; }
    } listener;
    listener.event = fullStack;
    fullStack->Register(&listener);

    ThrowTarget* target = Target({0, 1, 0});
    auto* stack = testsupport::BuildFromJson<StackedItems>(
        {{"name", "Stack"},
         {"position", {0, 4, 0}},
         {"components", nlohmann::json::array({{{"type", "StackedItems"}, {"_gameEvent", "FullStack"},
                                               {"_rigidbodies", {"Stack/One:Rigidbody", "Stack/Two:Rigidbody"}}}})},
         {"children",
          {{{"name", "One"}, {"components", nlohmann::json::array({{{"type", "Rigidbody"}, {"_isKinematic", true}}})}},
           {{"name", "Two"}, {"components", nlohmann::json::array({{{"type", "Rigidbody"}, {"_isKinematic", true}}})}}}}});
    ASSERT_EQ(stack->Rigidbodies().size(), 2u);
    Step();
    LogCapture log;
    Ball({0, 3, 0}, {0, 0, 0}, nlohmann::json::object(), stack->transform());
    Step(40, kPhysicsFrame);
    EXPECT_EQ(stack->TargetHits(), 1);
    EXPECT_TRUE(log.Contains("Hit: 1"));
    EXPECT_EQ(listener.raised, 0);
    Ball({0, 3, 0}, {0, 0, 0}, nlohmann::json::object(), stack->transform());
    Step(40, kPhysicsFrame);
    EXPECT_EQ(stack->TargetHits(), 2);
    EXPECT_EQ(listener.raised, 1) << "every item of the stack has landed";
    (void)target;
    fullStack->Deregister(&listener);
}

TEST_F(ThrowTargetTest, OnlyASurfaceOnAStreakResetLayerBreaksTheStreakAndOnlyOnTheFirstBounceWhenAsked) {
    struct Case {
        const char* name;
        nlohmann::json fields;
        std::vector<int> floors;  // the layers it bounces on, in order
        int resets;
    };
    const nlohmann::json breaks = {{"_breaksStreak", true}, {"_streakResetMask", 1 << 9}};
    nlohmann::json firstOnly = breaks;
    firstOnly["_onlyResetOnFirstCollision"] = true;
    nlohmann::json unaffected = breaks;
    unaffected["_affectsStreak"] = false;
    const Case cases[] = {
        {"onto the reset layer", breaks, {9}, 1},
        {"onto another layer", breaks, {0}, 0},
        {"a ball that does not break streaks", {{"_streakResetMask", 1 << 9}}, {9}, 0},
        {"one that does not affect them", unaffected, {9}, 0},
        {"a second bounce counts", breaks, {0, 9}, 1},
        {"unless only the first does", firstOnly, {0, 9}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int resets = 0;
        auto sub = MinigameManager::OnStreakReset.Subscribe([&](bool) { ++resets; });
        // The first floor is tilted so the ball rolls off onto the second.
        std::vector<GameObject*> floors;
        floors.push_back(Floor(c.floors[0], {0, -0.5f, 0}));
        if (c.floors.size() > 1) {
            floors[0]->transform()->SetEulerAngles({0, 0, 35});
            floors.push_back(Floor(c.floors[1], {-6, -4, 0}));
        }
        Ref<ThrownObject> ball = Ball({0, 1.5f, 0}, {0, 0, 0}, c.fields);
        Step(150, kPhysicsFrame);
        EXPECT_EQ(resets, c.resets);
        if (ball) EXPECT_TRUE(ball->HasCollided());
        if (ball) Object::Destroy(ball->gameObject());
        for (GameObject* floor : floors) Object::Destroy(floor);
        Step();
    }
}

}  // namespace

