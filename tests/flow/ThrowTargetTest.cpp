/*
 * Simulates balls flying into trigger boxes and onto floors, and checks the points, hit events,
 * stack counts and streak resets that follow. Targets, balls and floors come from small builders
 * that shift everything by kAway, and the physics runs in fixed steps, so each test's positions,
 * speeds and step counts belong together. Changing one of them can make a ball miss its target or
 * arrive after the check. Results are gathered through subscriptions or a listener local to each
 * test.
 */
#include "core/events/GameEvent.h"
#include "core/events/IGameEventListener.h"
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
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

// Seconds per step: 40 steps make 0.8 s, 75 make 1.5 s and 150 make 3 s.
constexpr float kPhysicsFrame = 0.02f;
// Clear of the fixture scene's player, who stands at the origin.
constexpr glm::vec3 kAway{20, 0, 0};

/// Throw targets and thrown balls inside the fixture minigame, whose point table gives a minor
/// gain of 3 and a major one of 5.
class ThrowTargetTest : public flowtest::MinigameTest {
protected:
    void SetUp() override {
        Open();
        // Written after Open, so the tests count with these gains whatever the opened minigame
        // came with.
        testsupport::SetFields(Manager(), {{"Points", {{"Add", {{"Minor", 3}, {"Major", 5}}}}}});
    }
    // A box two units wide, so a target at height 1 reaches from 0 to 2. It is a trigger, which
    // lets balls pass through. Only the x of kAway is added here and in Floor, so its y and z must
    // stay zero for balls and targets to line up.
    static ThrowTarget* Target(const glm::vec3& at, bool golden = false) {
        return testsupport::BuildFromJson<ThrowTarget>(
            {{"name", "Cart"},
             {"position", {kAway.x + at.x, at.y, at.z}},
             {"components", nlohmann::json::array({{{"type", "BoxCollider"}, {"_isTrigger", true}, {"_size", {2, 2, 2}}},
                                                   {{"type", "ThrowTarget"}, {"_isGoldenCart", golden}}})}});
    }
    /// A ball with no target tag or protection, launched from the spot with the velocity.
    static ThrownObject* Ball(const glm::vec3& at, const glm::vec3& velocity = {0, 0, 0},
                              nlohmann::json fields = nlohmann::json::object(), Transform* parent = nullptr) {
        GameObject* ball = ContentStore::Instance().Instantiate("Ball", parent);
        ball->transform()->SetPosition(at + kAway);
        auto* thrown = ball->GetComponent<ThrownObject>();
        // Always overwritten, even if the caller passes a value, so a ball can count from its
        // first frame.
        fields["_spawnInvincibilityTime"] = 0.0;
        // Unlike the line above, this is only a default: a tag given by the caller stays.
        if (!fields.contains("_targetTag")) fields["_targetTag"] = "Goal";
        testsupport::SetFields(*thrown, fields);
        // Init gets mass times velocity, an impulse, so the ball leaves at the wanted speed
        // whatever its mass. The fields are set first, so they already apply at launch.
        thrown->Init(velocity * thrown->Body()->mass(), false);
        return thrown;
    }
    // One unit high, so the default centre at -0.5 puts the top surface at height 0.
    static GameObject* Floor(int layer, const glm::vec3& at = {0, -0.5f, 0}) {
        return testsupport::BuildFromJson({{"name", "Floor " + std::to_string(layer)},
                                           {"layer", layer},
                                           {"position", {kAway.x + at.x, at.y, at.z}},
                                           {"components", nlohmann::json::array({{{"type", "BoxCollider"}, {"_size", {6, 1, 6}}}})}});
    }
};

TEST_F(ThrowTargetTest, ATargetIsWorthTheMinigamesGainTimesItsMultipliersRoundedHalfToEven) {
    struct Case {
        bool golden;
        float modifier;
        int points;
    };
    // The gain is 3, or 5 for a golden target, times one plus the modifier. Halves go to the even
    // number: 3 * 1.5 = 4.5 gives 4, 5 * 1.5 = 7.5 gives 8 and 5 * 0.5 = 2.5 gives 2.
    const Case cases[] = {{false, 0.5f, 4}, {false, 0.0f, 3}, {true, 0.5f, 8}, {true, -0.5f, 2}, {false, 1.0f, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.golden) + " " + std::to_string(c.modifier));
        ThrowTarget* target = Target({0, 1, 0}, c.golden);
        Step();
        GameObject* source = GameObject::Create("Bonus");
        target->AddPointModifier(source, Modifier(c.modifier));
        EXPECT_EQ(target->Points(), c.points);
        // Modifiers are removed by the object that gave them, after which the plain gain must be
        // back.
        target->RemoveModifier(source);
        EXPECT_EQ(target->Points(), c.golden ? 5 : 3);
        Object::Destroy(target->gameObject());
        Object::Destroy(source);
        // Lets the destroyed objects go before the next case puts its target in the same place.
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
    // At speed 4 for 1.5 s the ball covers about 6 units, from z -3 to 3, so it enters the box
    // between -1 and 1 and leaves it on the far side.
    Step(75, kPhysicsFrame);
    EXPECT_EQ(hits, (std::vector<int>{4})) << "in and through: one hit";
    // Turned round outside the box, so the way back is a new entry. It scores 4 again, from 3 *
    // 1.5 = 4.5.
    ball->Body()->SetVelocity({0, 0, -4});
    Step(75, kPhysicsFrame);
    EXPECT_EQ(hits, (std::vector<int>{4, 4})) << "back in: a second";
}

TEST_F(ThrowTargetTest, ItemsOfAStackCountTheirHitsAndTheLastRaisesTheStacksEvent) {
    // Created before the stack is built, because the stack's data refers to the event by this
    // name.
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
         {"position", {kAway.x, 4, 0}},
         {"components", nlohmann::json::array({{{"type", "StackedItems"}, {"_gameEvent", "FullStack"},
                                               {"_rigidbodies", {"Stack/One:Rigidbody", "Stack/Two:Rigidbody"}}}})},
         {"children",
          {{{"name", "One"}, {"components", nlohmann::json::array({{{"type", "Rigidbody"}, {"_isKinematic", true}}})}},
           {{"name", "Two"}, {"components", nlohmann::json::array({{{"type", "Rigidbody"}, {"_isKinematic", true}}})}}}}});
    // The number of bodies is the number of hits that raises the event, so the counts below rest
    // on both references having been found.
    ASSERT_EQ(stack->Rigidbodies().size(), 2u);
    Step();
    LogCapture log;
    // The ball is made a child of the stack, whose hits it adds to. It starts one unit above the
    // top of the target and has 0.8 s to fall in. The stack's own bodies are kinematic and stay
    // where they are.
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
    // The listener lives on this function's stack, so the event must let go of it before the
    // function returns.
    fullStack->Deregister(&listener);
}

TEST_F(ThrowTargetTest, OnlyASurfaceOnAStreakResetLayerBreaksTheStreakAndOnlyOnTheFirstBounceWhenAsked) {
    struct Case {
        const char* name;
        nlohmann::json fields;
        std::vector<int> floors;  // the layers it bounces on, in order
        bool breaks;
    };
    // The mask has one bit for each layer: 1 << 9 selects layer 9 alone, so layer 0 never resets
    // the streak.
    const nlohmann::json breaks = {{"_breaksStreak", true}, {"_streakResetMask", 1 << 9}};
    nlohmann::json firstOnly = breaks;
    firstOnly["_onlyResetOnFirstCollision"] = true;
    nlohmann::json unaffected = breaks;
    unaffected["_affectsStreak"] = false;
    const Case cases[] = {
        {"onto the reset layer", breaks, {9}, true},
        {"onto another layer", breaks, {0}, false},
        {"a ball that does not break streaks", {{"_streakResetMask", 1 << 9}}, {9}, false},
        {"one that does not affect them", unaffected, {9}, false},
        {"a later bounce counts", breaks, {0, 9}, true},
        {"unless only the first does", firstOnly, {0, 9}, false},
        {"when the first is on the reset layer", firstOnly, {9, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int resets = 0;
        auto sub = MinigameManager::OnStreakReset.Subscribe([&](bool) { ++resets; });
        // Dropped onto a floor, or thrown at a wall first and falling back onto the floor.
        std::vector<GameObject*> floors;
        const bool wallFirst = c.floors.size() > 1;
        // The floor takes the last layer of the case and the wall the first. For {9, 0} the ball
        // meets layer 9 on the wall and then layer 0 on the floor.
        floors.push_back(Floor(c.floors.back(), {1.5f, -0.5f, 0}));
        if (wallFirst) {
            // With a width of 0.2 the wall's face is at x -1.5, where the floor begins. A ball
            // thrown at speed 4 from x 0 gets there in under 0.4 s, before it has fallen the 1.5
            // units to the floor, so the wall is the first bounce.
            floors.push_back(Floor(c.floors[0], {-1.6f, 2, 0}));
            floors.back()->GetComponent<BoxCollider>()->SetSize({0.2f, 4, 4});
        }
        // Held in a Ref, because the ball may be destroyed during the steps. The checks on it are
        // then skipped.
        Ref<ThrownObject> ball = Ball({0, 1.5f, 0}, {wallFirst ? -4.0f : 0.0f, 0, 0}, c.fields);
        Step(150, kPhysicsFrame);
        // Any number of resets counts as a break, since a ball can bounce on the same surface more
        // than once.
        EXPECT_EQ(resets > 0, c.breaks) << resets;
        if (ball) EXPECT_TRUE(ball->HasCollided());
        if (ball) Object::Destroy(ball->gameObject());
        for (GameObject* floor : floors) Object::Destroy(floor);
        Step();
    }
}

}  // namespace

