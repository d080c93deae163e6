/*
 * Runs a thrower AI against a player that the tests move about, and checks its state changes,
 * throw power, aim point and contact forwarding. Each test builds the thrower from JSON with
 * MakeThrower, lets one Step pass so that it wakes, calls Init, places the player with PlayerAt
 * and then advances with Tick. The expectations read State(), the `thrown` counter and `last`; the
 * last two are filled by subscriptions made in MakeThrower. Init has to come before the ticks that
 * matter, since the controller has no current state until then.
 */
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/FlatPlaneNavMeshBackend.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Collision.h"
#include "support/ContentSnippet.h"
#include "support/PlayerWorld.h"
#include "world/npc/ThrowerAiController.h"
#include "world/throwing/Throw.h"
#include "world/throwing/ThrownObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace engine;
using namespace game;

namespace {

/// Flat ground of area 0, and a pad of area 3 ("Pad") around (5, 0, 5) that only a query
/// allowing area 3 but not area 0 finds.
class PadBackend : public FlatPlaneNavMeshBackend {
public:
    // Must differ from the refs the flat plane hands out, because AreaOf tells pad from ground by
    // this value alone.
    static constexpr NavPolyRef kPad = 7;
    NavPoint FindNearest(const glm::vec3& position, const glm::vec3& halfExtents,
                         const NavQueryFilter& filter) const override {
        // Ground wins whenever bit 0 is allowed: a mask of -1 has every bit set and still finds
        // ground, while a mask of 8 has bit 0 clear and goes on to the pad.
        if (filter.areaMask & 1) return FlatPlaneNavMeshBackend::FindNearest(position, halfExtents, filter);
        if (!(filter.areaMask & (1 << 3))) return {};
        const glm::vec3 pad(5, 0, 5);
        const glm::vec3 d = glm::abs(pad - position);
        // The pad is found only if it lies inside the query box on all three axes. From (3, 0, 3)
        // it is 2 units away in x and in z, so both half extents must be at least 2.
        if (d.x > halfExtents.x || d.y > halfExtents.y || d.z > halfExtents.z) return {};
        return {pad, kPad};
    }
    bool IsValid(NavPolyRef poly) const override { return poly == kPad || FlatPlaneNavMeshBackend::IsValid(poly); }
    int AreaOf(NavPolyRef poly) const override { return poly == kPad ? 3 : 0; }
};

/// A player (the walker) and a thrower at the origin whose throw has range `range` and a
/// 1 s cooldown; the aim marker is a child until the thrower wakes.
class ThrowerAiTest : public playertest::PlayerWorld {
protected:
    ThrowerAiTest() {
        NavMesh::SetBackend(std::make_unique<PadBackend>());
        NavMesh::SetAreaName(3, "Pad");
        // 100 units is beyond both throw ranges used here (8 and 40), so the player is out of
        // reach until a test moves it.
        player = Walker({0, 0, 100});
    }
    // `fields` is taken by value, so the defaults filled in below don't reach the caller's object.
    // A second call replaces `thrower` and both subscriptions but leaves `thrown` as it was.
    ThrowerAiController* MakeThrower(nlohmann::json fields = nlohmann::json::object(), float range = 8.0f) {
        fields["type"] = "ThrowerAiController";
        if (!fields.contains("AimTarget")) fields["AimTarget"] = "Thrower/Marker";
        if (!fields.contains("ThrowTargetSpace")) fields["ThrowTargetSpace"] = 1;
        nlohmann::json throwFields = {{"type", "Throw"}, {"_templateThrownObj", "Ball"},
                                      {"_projectileSpawn", "Thrower/Launch:Transform"},
                                      {"_cooldown", 1.0}, {"_power", range}};
        thrower = testsupport::BuildFromJson<ThrowerAiController>(
            {{"name", "Thrower"},
             {"components",
              nlohmann::json::array({{{"type", "NavMeshAgent"}, {"_radius", 0.4}},
                                     {{"type", "BaseMovement"}, {"_movementConfig", "movement/PlayerMovement"}},
                                     {{"type", "Character"}},
                                     fields})},
             {"children",
              {{{"name", "Launch"}, {"position", {0, 10, 0}}},
               {{"name", "Ability"}, {"components", nlohmann::json::array({throwFields})}},
               {{"name", "Marker"}}}}});
        // Thrown passes no argument, so it can only be counted; the object itself comes from the
        // ability's ObjectThrown.
        thrownSub = thrower->Thrown.Subscribe([this] { ++thrown; });
        caught = thrower->ThrowAbility()->ObjectThrown.Subscribe([this](ThrownObject* t) { last = t; });
        return thrower;
    }
    // Agent and transform are moved together, so that neither still holds the old place on the
    // next step.
    void PlayerAt(const glm::vec3& at) {
        player->Agent()->Warp(at);
        player->transform()->SetPosition(at);
    }
    // Compares the current state by address with the controller's own state objects; a state that
    // is none of the three also reads as "none".
    const char* State() const {
        auto* s = thrower->CurrentState();
        if (!s) return "none";
        if (s == thrower->Idle()) return "Idle";
        if (s == thrower->Throwing()) return "Throwing";
        if (s == thrower->Cooldown()) return "Cooldown";
        return "none";
    }
    // The world steps first, so the controller decides on the time and positions of the frame just
    // simulated.
    void Tick(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) {
            Step(1, dt);
            thrower->Tick();
        }
    }

    BaseMovement* player = nullptr;
    ThrowerAiController* thrower = nullptr;
    int thrown = 0;
    Ref<ThrownObject> last;
    Subscription thrownSub, caught;
};

TEST_F(ThrowerAiTest, ItThrowsInRangeWaitsOutTheCooldownAndIdlesWhenTheTargetLeaves) {
    MakeThrower({{"AimDuration", {0, 0}}});
    Step();
    GameObject* marker = thrower->AimTarget();
    EXPECT_EQ(marker->transform()->parent(), nullptr) << "the marker leaves the thrower when it wakes";
    thrower->Tick();
    EXPECT_STREQ(State(), "none") << "no machine before Init";

    thrower->Init();
    Tick();
    EXPECT_STREQ(State(), "Idle") << "the player is out of range";
    EXPECT_FALSE(marker->activeSelf());

    PlayerAt({0, 0, 8});  // exactly at the range
    Tick();
    EXPECT_STREQ(State(), "Throwing");
    EXPECT_EQ(thrown, 1) << "no aiming time: the first aiming frame releases";
    Tick();
    EXPECT_STREQ(State(), "Cooldown");
    EXPECT_FALSE(marker->activeSelf());
    // Ten frames are shorter than the 1 s cooldown, so the state must hold while the player stays
    // in range.
    Tick(10);
    EXPECT_STREQ(State(), "Cooldown");

    PlayerAt({0, 0, 20});
    Tick();
    EXPECT_STREQ(State(), "Idle") << "out of range while the cooldown runs";
    EXPECT_EQ(thrown, 1);
}

TEST_F(ThrowerAiTest, ACooldownThatEndsAsTheTargetLeavesStartsAnotherThrow) {
    MakeThrower({{"AimDuration", {0, 0}}});
    Step();
    thrower->Init();
    PlayerAt({0, 0, 5});
    Tick(2);
    ASSERT_STREQ(State(), "Cooldown");
    // The first of the two ticks released the ball and the second entered Cooldown, so the release
    // lies one frame back. The loop below stops when one more frame would reach the end of the
    // cooldown.
    const double released = Time::time - kFrame;
    while (Time::time + kFrame < released + 1.0) Tick();
    ASSERT_STREQ(State(), "Cooldown");
    PlayerAt({0, 0, 20});
    // Both conditions now hold: the cooldown is over and 20 units is outside the range of 8. With
    // no aiming time the new throw is released at once, which makes the count 2.
    Tick(1, 0.1f);  // the cooldown ends in the same frame the player leaves
    EXPECT_STREQ(State(), "Throwing") << "the end of the cooldown is tested before the range";
    EXPECT_EQ(thrown, 2);
}

TEST_F(ThrowerAiTest, StunningThePlayerWhileTheThrowerAimsSendsItBackToIdleWithoutAThrow) {
    MakeThrower({{"AimDuration", {2, 2}}});
    Step();
    thrower->Init();
    PlayerAt({0, 0, 5});
    Tick(3);
    ASSERT_STREQ(State(), "Throwing");
    EXPECT_TRUE(thrower->AimTarget()->activeSelf());
    // The player stays 5 units away, inside the range of 8, so only the stun can send the thrower
    // back to Idle.
    player->Stun(3.0f);
    Tick();
    EXPECT_STREQ(State(), "Idle");
    EXPECT_FALSE(thrower->AimTarget()->activeSelf());
    Tick(60);
    EXPECT_STREQ(State(), "Idle") << "it waits out the stun";
    EXPECT_EQ(thrown, 0);
}

TEST_F(ThrowerAiTest, ThePowerGrowsWithTheAimDistanceUpToTwentyFourUnits) {
    struct Case {
        float distance;
        float power;
    };
    // Power is distance / 24, held between 0.1 and 1: 12 / 24 = 0.5 and 6 / 24 = 0.25, while 30 /
    // 24 = 1.25 is cut to 1 and 1 / 24 = 0.04 is raised to 0.1.
    for (const Case& c : {Case{12, 0.5f}, Case{30, 1.0f}, Case{1, 0.1f}, Case{6, 0.25f}}) {
        SCOPED_TRACE(c.distance);
        // The range of 40 keeps the 12 and 30 unit cases in reach; with the default of 8 the
        // thrower would stay Idle.
        MakeThrower({{"AimDuration", {5, 5}}}, 40.0f);
        Step();
        thrower->Init();
        PlayerAt({0, 0, c.distance});
        Tick(2);
        ASSERT_STREQ(State(), "Throwing");
        EXPECT_NEAR(thrower->Throwing()->Power(), c.power, 1e-5f);
        EXPECT_NEAR(thrower->ThrowAbility()->CurrentPower(), c.power, 1e-5f);
        // The marker follows the player to the full distance, even at 30 units where the power is
        // already capped.
        EXPECT_NEAR(thrower->AimTarget()->transform()->position().z, c.distance, 1e-4f);
        EXPECT_NEAR(thrower->AimTarget()->transform()->position().y, 0.01f, 1e-5f);
        Object::Destroy(thrower->gameObject());
        // The marker left the thrower when it woke, so destroying the thrower doesn't take it
        // along.
        Object::Destroy(thrower->AimTarget());
        Step();
    }
}

TEST_F(ThrowerAiTest, TheAimPointSnapsToTheNamedAreaOnly) {
    struct Case {
        const char* name;
        nlohmann::json fields;
        int mask;
        glm::vec3 aim;
        bool logs;
    };
    const Case cases[] = {
        {"the pad's own bit", {{"_navMeshAreaName", "Pad"}}, 1 << 3, {5, 0, 5}, false},
        {"no name keeps the authored mask", {{"_navMeshAreaMask", 8}}, 8, {5, 0, 5}, false},
        {"every area by default", nlohmann::json::object(), -1, {3, 0, 3}, false},
        {"an unknown name keeps every area", {{"_navMeshAreaName", "Nowhere"}}, -1, {3, 0, 3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Capturing starts before the thrower is built, so an error logged at any point from
        // waking to Init is caught.
        LogCapture log;
        nlohmann::json fields = c.fields;
        fields["AimDuration"] = {5, 5};
        MakeThrower(fields);
        Step();
        thrower->Init();
        EXPECT_EQ(thrower->NavMeshAreaMask(), c.mask);
        EXPECT_EQ(log.Contains("no navigation area named 'Nowhere'", spdlog::level::err), c.logs);
        // About 4.2 units from the thrower, so in range, and on ground that only a mask with bit 0
        // accepts; without that bit the aim moves to the pad at (5, 0, 5).
        PlayerAt({3, 0, 3});
        Tick(2);
        ASSERT_STREQ(State(), "Throwing");
        const glm::vec3 marker = thrower->AimTarget()->transform()->position();
        EXPECT_NEAR(glm::distance(marker, c.aim + glm::vec3(0, 0.01f, 0)), 0.0f, 1e-4f);
        Object::Destroy(thrower->gameObject());
        Object::Destroy(thrower->AimTarget());
        Step();
    }
}

TEST_F(ThrowerAiTest, AnAimPointRightUnderTheThrowerLeavesItsAimAsItWas) {
    MakeThrower({{"AimDuration", {5, 5}}});
    Step();
    thrower->Init();
    const glm::quat facing = thrower->transform()->rotation();
    // The aim direction has zero length here, and normalising it would put NaN into the rotation;
    // hence the isnan check below.
    PlayerAt({0, 0, 0});
    Tick(2);
    ASSERT_STREQ(State(), "Throwing");
    EXPECT_FALSE(thrower->ThrowAbility()->Throwing()) << "no aim step was taken";
    EXPECT_EQ(thrower->ThrowAbility()->CurrentPower(), 0.0f);
    const glm::quat now = thrower->transform()->rotation();
    EXPECT_FALSE(std::isnan(now.w));
    EXPECT_NEAR(glm::dot(now, facing), 1.0f, 1e-4f);
}

TEST_F(ThrowerAiTest, EachContactOfAThrownObjectIsForwardedAndHidesTheMarker) {
    MakeThrower({{"AimDuration", {0, 0}}});
    Step();
    thrower->Init();
    PlayerAt({0, 0, 5});
    Tick();
    ASSERT_TRUE(last);
    std::vector<ThrownObject*> contacts;
    auto sub = thrower->OnContact.Subscribe([&](ThrownObject* t, const Collision&) { contacts.push_back(t); });
    // Shown by hand, so that its being hidden afterwards can only come from the contacts.
    thrower->AimTarget()->SetActive(true);
    const Collision collision(nullptr, glm::vec3(0.0f), {});
    last->Contact.Raise(last.Get(), collision);
    // The same object is raised twice on purpose: repeated contacts must be passed on, not merged
    // into one.
    last->Contact.Raise(last.Get(), collision);
    EXPECT_EQ(contacts, (std::vector<ThrownObject*>{last.Get(), last.Get()}));
    EXPECT_FALSE(thrower->AimTarget()->activeSelf());
}

}  // namespace
