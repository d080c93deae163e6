/*
 * Tests how a guard's awareness meter fills from sight, hearing, noise and direct alerts, how it
 * holds and decays, and how its state, marker and sound follow. The fixture builds the guard from
 * JSON, as content would, and warps a player walker between places in or out of its senses. The
 * tests call Tick themselves after stepping the world, mostly through TickFor. Alert and Calm
 * change the value at once, but the state follows only at the next Tick, so the order of these
 * calls matters.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "support/ContentSnippet.h"
#include "engine/Log.h"
#include "support/PlayerWorld.h"
#include "world/stealth/AwarenessController.h"
#include "world/stealth/FieldOfViewDrawer.h"
#include "world/stealth/NoiseEffect.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

// These must match the "#FF0000" and "#0000FF" that GuardJson gives the eyes and the ears.
const Color kEyesColor{1, 0, 0, 1};
const Color kEarsColor{0, 0, 1, 1};

/// A guard at the origin looking along +Z: eyes reach 6 units over 60 degrees at 30 a second,
/// ears 3 units all round at 10 a second; the defaults otherwise (ALERT at 50, AWARE at 100,
/// a 2 s hold, then 10 a second down). The player walker is its target.
class AwarenessTest : public playertest::PlayerWorld {
protected:
    AwarenessTest() {
        FlatGround();
        SoundAndEffects();
        // Twenty units is beyond both senses, so the meter stays empty until a test moves the
        // player or raises it.
        player = Walker({0, 0, 20});
        meter = Guard("Guard", {0, 0, 0});
        meter->SetTarget(player->gameObject()->GetComponent<Character>());
        meter->Reset();
        Step();
    }

    // The controller finds its senses by relative path, so "./Eyes" and "./Ears" must match the
    // names of the children below. Without marker the guard has no WaypointEntity, the case of a
    // guard that cannot show its awareness.
    static nlohmann::json GuardJson(const std::string& name, const glm::vec3& at, bool marker = true) {
        nlohmann::json components = nlohmann::json::array();
        if (marker) components.push_back({{"type", "WaypointEntity"}});
        components.push_back({{"type", "AwarenessController"},
                              {"Eyes", "./Eyes:Detection"},
                              {"Ears", "./Ears:Detection"},
                              {"_eyesIcon", "eyes"},
                              {"_eyesColor", "#FF0000"},
                              {"_earsIcon", "ears"},
                              {"_earsColor", "#0000FF"},
                              {"_awareIcon", "aware"},
                              {"_awareSFX", "audio/sfx/Alert"}});
        return {{"name", name},
                {"position", {at.x, at.y, at.z}},
                {"components", components},
                {"children",
                 {{{"name", "Eyes"},
                   {"components",
                    {{{"type", "Detection"}, {"_detectionRadius", 6}, {"_detectionAngle", 60}, {"_modifier", 30}}}}},
                  {{"name", "Ears"},
                   {"components",
                    {{{"type", "Detection"}, {"_detectionRadius", 3}, {"_detectionAngle", 360}, {"_modifier", 10}}}}}}}};
    }
    static AwarenessController* Guard(const std::string& name, const glm::vec3& at, bool marker = true) {
        return testsupport::BuildFromJson<AwarenessController>(GuardJson(name, at, marker));
    }

    void PlayerAt(const glm::vec3& at) {
        player->Agent()->Warp(at);
        Step();  // the body's collider follows in the physics step
    }
    /// The owner's per-frame call, for a while of game time.
    void TickFor(double seconds) {
        // The 1e-9 keeps rounding in the summed frame times from adding a frame: one second must
        // be exactly 60 ticks, since the event counts below rely on it.
        const double end = Time::time + seconds - 1e-9;
        while (Time::time < end) {
            // The world steps first, so Tick works with this frame's time and collider positions.
            Step();
            meter->Tick();
        }
    }
    WaypointEntity* Marker() const { return meter->AwarenessUIEntity(); }
    static GameObject* Box(const glm::vec3& at, const glm::vec3& size) {
        GameObject* go = GameObject::Create("Box");
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }

    BaseMovement* player;
    AwarenessController* meter;
};

TEST_F(AwarenessTest, EachSenseFillsAtItsOwnRateAndTheEyesComeFirst) {
    struct Case {
        const char* name;
        glm::vec3 at;
        const char* config;
        bool secondary;
        float perSecond;
        DetectionType type;
    };
    // The places follow from the two cones. (1, 0, -2) is behind the guard but about 2.24 units
    // off, inside the ears' 3. (4, 0, 3) is 5 units off, within the eyes' reach of 6, but about 53
    // degrees aside, where half of the 60-degree cone allows 30; it is also too far to hear.
    const Case cases[] = {
        {"seen", {0, 0, 4}, "PlayerMovement", false, 30.0f, DetectionType::Seen},
        {"in both cones only the eyes count", {0, 0, 2}, "PlayerMovement", false, 30.0f, DetectionType::Seen},
        {"heard walking behind", {1, 0, -2}, "PlayerMovement", false, 10.0f, DetectionType::Heard},
        {"heard dashing at 1.5 times", {1, 0, -2}, "SkateMovement", true, 15.0f, DetectionType::Heard},
        {"not heard sneaking", {1, 0, -2}, "SneakMovement", false, 0.0f, DetectionType::None},
        {"seen sneaking all the same", {0, 0, 4}, "SneakMovement", false, 30.0f, DetectionType::Seen},
        {"out of both cones", {0, 0, 7}, "PlayerMovement", false, 0.0f, DetectionType::None},
        {"beside the eyes' edge, out of hearing", {4, 0, 3}, "PlayerMovement", false, 0.0f, DetectionType::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->BindConfig(Config(c.config));
        player->UseSecondaryMovement(c.secondary);
        // Out of reach past the hold, so the last case's sense has faded too.
        PlayerAt({0, 0, 20});
        TickFor(2.1);
        meter->Reset();
        PlayerAt(c.at);
        int seen = 0, heard = 0;
        // Both subscriptions end with the loop body, so each case counts its own frames only.
        Subscription s1 = meter->Seen.Subscribe([&] { ++seen; });
        Subscription s2 = meter->Heard.Subscribe([&] { ++heard; });
        TickFor(1.0);
        // At 30 a second one frame adds 0.5, so the tolerance of 0.6 allows for a single frame
        // more or less.
        EXPECT_NEAR(meter->CurrentAwareness(), c.perSecond, 0.6f);
        EXPECT_EQ(meter->DetectionType(), c.type);
        EXPECT_EQ(seen, c.type == DetectionType::Seen ? 60 : 0) << "raised in every frame of sight";
        EXPECT_EQ(heard, c.type == DetectionType::Heard ? 60 : 0);
    }
}

TEST_F(AwarenessTest, AfterTheLastDetectionTheMeterHoldsTwoSecondsThenFallsTenASecond) {
    PlayerAt({0, 0, 4});
    TickFor(1.0);
    const float top = meter->CurrentAwareness();
    PlayerAt({0, 0, 20});
    // 1.9 seconds stays just inside the two-second hold, so the value must not have moved at all.
    TickFor(1.9);
    EXPECT_FLOAT_EQ(meter->CurrentAwareness(), top);
    EXPECT_EQ(meter->DetectionType(), DetectionType::Seen) << "the hold keeps the last sense";

    meter->Alert(5.0f);  // restarts the hold
    TickFor(1.9);
    EXPECT_FLOAT_EQ(meter->CurrentAwareness(), top + 5.0f);
    // This makes 3.0 seconds since the Alert: two of holding, then one of falling at 10 a second.
    // A top of 30 would rise to 35 and end near 25.
    TickFor(1.1);
    EXPECT_NEAR(meter->CurrentAwareness(), top + 5.0f - 10.0f, 0.6f);
    EXPECT_EQ(meter->DetectionType(), DetectionType::None);
}

TEST_F(AwarenessTest, TheStateFollowsTheValueAtFiftyAndAHundred) {
    struct Case {
        float value;
        AwarenessState state;
    };
    // The values sit on and just below each threshold, so both are shown to be inclusive. 150
    // checks the cap: the meter stops at 100 and is still AWARE.
    const Case cases[] = {{49.9f, AwarenessState::UNAWARE},
                          {50.0f, AwarenessState::ALERT},
                          {99.9f, AwarenessState::ALERT},
                          {100.0f, AwarenessState::AWARE},
                          {150.0f, AwarenessState::AWARE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        meter->Reset();
        meter->Alert(c.value);
        EXPECT_EQ(meter->State(), AwarenessState::UNAWARE) << "Alert leaves the state to the next Tick";
        // The player is out of reach and the Alert has just started a hold, so this Tick neither
        // fills nor drains the meter: 49.9 stays below the threshold and 50 stays on it.
        meter->Tick();
        EXPECT_EQ(meter->State(), c.state);
        EXPECT_LE(meter->CurrentAwareness(), 100.0f);
    }
}

TEST_F(AwarenessTest, AwareShowsTheAwareLookHoldsWithoutDecayAndPlaysItsSoundOncePerEntry) {
    meter->Alert(50.0f);
    meter->Tick();
    // 50 and 75 make 125, which is capped at 100. The state is still ALERT from the Tick before
    // and turns AWARE only at the next one.
    meter->Alert(75.0f);
    EXPECT_FLOAT_EQ(meter->CurrentAwareness(), 100.0f);
    EXPECT_EQ(meter->State(), AwarenessState::ALERT);
    meter->Tick();
    EXPECT_EQ(meter->State(), AwarenessState::AWARE);
    EXPECT_EQ(Marker()->Icon(), "aware");
    // The aware look takes the eyes' colour even here, where alerts alone filled the meter and
    // nothing was seen.
    EXPECT_EQ(Marker()->Color(), kEyesColor);
    EXPECT_FALSE(Marker()->ShowCenter());
    EXPECT_EQ(Playing("Alert"), 1u);

    // Five seconds is well past the two-second hold, so a meter that could decay would have
    // dropped. The first sound has also ended by then, so a count of 0 shows that none was started
    // again.
    TickFor(5.0);
    EXPECT_FLOAT_EQ(meter->CurrentAwareness(), 100.0f) << "an aware meter does not decay by default";
    EXPECT_EQ(Playing("Alert"), 0u) << "no second sound while it stays aware";

    // Calm takes 100 down to 99, just below the AWARE threshold, and the Alert after it brings it
    // back to 100, which makes a second entry.
    meter->Calm(1.0f);
    meter->Tick();
    EXPECT_EQ(meter->State(), AwarenessState::ALERT);
    EXPECT_TRUE(Marker()->ShowCenter());
    meter->Alert(1.0f);
    meter->Tick();
    EXPECT_EQ(Playing("Alert"), 1u) << "a new entry plays it again";
}

TEST_F(AwarenessTest, TheMarkerShowsTheSenseAndTheFillAndResetHidesIt) {
    EXPECT_FALSE(Marker()->Enabled());
    EXPECT_EQ(Marker()->Icon(), "ears");
    // Behind the guard only the ears reach, so half a second adds about 5. The half second in
    // front of the eyes then adds about 15, for a fill near 0.2, and the marker changes to the
    // newer sense.
    PlayerAt({1, 0, -2});
    TickFor(0.5);
    EXPECT_TRUE(Marker()->Enabled());
    EXPECT_EQ(Marker()->Color(), kEarsColor);
    PlayerAt({0, 0, 4});
    TickFor(0.5);
    EXPECT_EQ(Marker()->Icon(), "eyes");
    EXPECT_EQ(Marker()->Color(), kEyesColor);
    EXPECT_NEAR(Marker()->Fill(), meter->CurrentAwareness() / 100.0f, 1e-6f);

    meter->HideUi();
    meter->Reset();
    EXPECT_FALSE(Marker()->Enabled());
    EXPECT_FLOAT_EQ(Marker()->Fill(), 0.0f);
    EXPECT_EQ(Marker()->Icon(), "ears");
    EXPECT_EQ(meter->State(), AwarenessState::UNAWARE);
}

TEST_F(AwarenessTest, TheSightRayRunsAboveLowCoverAndStopsAtWalls) {
    struct Case {
        const char* name;
        glm::vec3 size;
        bool seen;
    };
    const Case cases[] = {{"a low hedge", {3, 0.8f, 0.3f}, true}, {"a wall", {3, 3, 0.3f}, false}};
    PlayerAt({0, 0, 4});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Half its height as y stands the box on the ground, and z 2.5 puts it between the guard
        // at 0 and the player at 4. The step after it brings the new collider into physics before
        // the ray is cast.
        GameObject* cover = Box({0, c.size.y / 2.0f, 2.5f}, c.size);
        Step();
        EXPECT_EQ(meter->TargetInLineOfSight(), c.seen);
        // The box is destroyed and the world stepped before the next case, so the hedge cannot
        // stand in the way together with the wall.
        Object::Destroy(cover);
        Step();
    }
}

TEST_F(AwarenessTest, TheSightRayAimsAtTheTargetsWorldPlaceAndAcceptsItsParts) {
    // A target whose collider is on a child, straight ahead of the guard in the world but
    // under a parent two units aside: aiming at its local place would miss it.
    GameObject* holder = GameObject::Create("Holder");
    // With the holder at x 2 and the dummy at local x -2, the dummy stands at world (0, 0, 4). Its
    // local place taken as a world one would be about 27 degrees aside, still inside the eyes'
    // cone, but a ray aimed there misses the body of radius 0.4.
    holder->transform()->SetPosition({2, 0, 0});
    nlohmann::json body = {{"type", "CapsuleCollider"}, {"_center", {0, 1, 0}}, {"_radius", 0.4}, {"_height", 2.0}};
    nlohmann::json dummy = {{"name", "Dummy"},
                            {"tag", "Player"},
                            {"position", {-2, 0, 4}},
                            {"components", nlohmann::json::array({{{"type", "Character"}}})},
                            {"children", nlohmann::json::array({{{"name", "Body"}, {"components", nlohmann::json::array({body})}}})}};
    auto* target = testsupport::BuildFromJson<Character>(dummy, holder->transform());
    meter->SetTarget(target);
    Step();
    EXPECT_TRUE(meter->TargetInLineOfSight());
    TickFor(0.5);
    EXPECT_EQ(meter->DetectionType(), DetectionType::Seen);
}

TEST_F(AwarenessTest, WithoutATargetOrAMarkerTheMeterStillRunsSafely) {
    meter->SetTarget(nullptr);
    meter->Alert(30.0f);
    // Of the three seconds two are the hold after the Alert and one is decay at 10 a second, so 30
    // falls to 20.
    TickFor(3.0);
    EXPECT_NEAR(meter->CurrentAwareness(), 20.0f, 0.6f) << "no target: it only decays";

    // The capture starts before the guard is built, so a message logged while it is built or reset
    // counts too.
    LogCapture log;
    AwarenessController* bare = Guard("Bare Guard", {10, 0, 0}, false);
    bare->SetTarget(player->gameObject()->GetComponent<Character>());
    PlayerAt({10, 0, 4});
    bare->Reset();
    // TickFor ticks only the fixture's meter, so this guard is ticked by hand. The player is 4
    // units in front of it, and 30 frames of sight at 30 a second give about 15, clear of the 10
    // asked for.
    for (int i = 0; i < 30; ++i) {
        Step();
        bare->Tick();
    }
    EXPECT_GT(bare->CurrentAwareness(), 10.0f);
    EXPECT_EQ(log.Count("has no world marker"), 1u) << "said once, not every frame";
}

TEST_F(AwarenessTest, ANoiseAlertsActiveMetersWithinItsRadiusInclusive) {
    // The distances are measured from the noise at the origin with its radius of 3: one guard
    // exactly on the edge, one at 3.01, and one only a unit away but switched off. The fixture's
    // own guard stands at the centre.
    AwarenessController* near = Guard("Near", {3, 0, 0});
    AwarenessController* far = Guard("Far", {0, 0, 3.01f});
    AwarenessController* asleep = Guard("Asleep", {1, 0, 0});
    asleep->gameObject()->SetActive(false);
    auto* noise = testsupport::BuildWith<NoiseEffect>("Balloon", {{"_detectionRadius", 3.0}});
    int alerts = 0;
    Subscription sub = near->Alerted.Subscribe([&] { ++alerts; });
    // The meters are read with no Tick in between, so the noise has to raise them during this
    // call.
    noise->Trigger(40.0f);
    EXPECT_FLOAT_EQ(near->CurrentAwareness(), 40.0f) << "exactly at the radius";
    EXPECT_FLOAT_EQ(meter->CurrentAwareness(), 40.0f);
    EXPECT_FLOAT_EQ(far->CurrentAwareness(), 0.0f) << "just beyond it";
    EXPECT_FLOAT_EQ(asleep->CurrentAwareness(), 0.0f) << "inactive NPCs hear nothing";
    EXPECT_EQ(alerts, 1);
}

TEST_F(AwarenessTest, ANoiseRingGrowsFromTheScaleItHasAndFades) {
    GameObject* ring = GameObject::Create("Ring");
    ring->transform()->SetLocalScale(glm::vec3(1.0f));
    auto* group = ring->AddComponent<CanvasGroup>();
    group->SetAlpha(0.0f);
    // The circle and the group are references by name, so the ring and its CanvasGroup are made
    // before the noise that points to them.
    auto* noise = testsupport::BuildWith<NoiseEffect>(
        "Balloon", {{"_detectionRadius", 3.0}, {"_detectionCircle", "Ring"}, {"_detectionGroup", "Ring:CanvasGroup"}});
    noise->Trigger(10.0f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    // A quarter second in, the ring must be between its own scale of 1 and the detection radius of
    // 3. After 0.55 seconds in all it has reached 3 and faded out.
    StepSeconds(0.25);
    const float halfway = ring->transform()->localScale().x;
    EXPECT_GT(halfway, 1.0f);
    EXPECT_LT(halfway, 3.0f);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(ring->transform()->localScale().x, 3.0f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
}

}  // namespace
