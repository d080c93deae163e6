/*
 * Puts a walker and a tagged prop into trigger zones on flat ground and checks which movement
 * config is bound, which listener lists are raised and which flag is set. The fixture builds one
 * zone that binds movement/WaterMovement and one walker, and most tests warp the walker's agent
 * and then step the world so the zone can react. A config and a speed go together in the
 * expectations: WaterMovement with 2, PlayerMovement with 4. The last two tests add a zone of
 * another kind beside the fixture's own.
 */
#include "core/flags/BoolGameFlag.h"
#include "core/flags/GameFlagTriggerArea.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "support/PlayerWorld.h"
#include "world/triggers/CharacterPositionTrigger.h"
#include "world/triggers/MovementTypeTrigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace game;

namespace {

/// A 2 x 2 x 2 water zone at x = 5 on flat ground; walkers are moved in and out of it.
class MovementZoneTest : public playertest::PlayerWorld {
protected:
    // The walker starts at the origin, outside the zone, and the closing step runs before any test
    // moves it, so each test begins with the base config bound.
    MovementZoneTest() {
        FlatGround();
        GameObject* pond = GameObject::Create("Pond");
        pond->transform()->SetPosition({5, 1, 0});
        // Centred on x = 5, the box covers x from 4 to 6, so 5 is inside it and 9 is well clear.
        pond->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
        pond->GetComponent<BoxCollider>()->SetIsTrigger(true);
        zone = pond->AddComponent<MovementTypeTrigger>();
        testsupport::SetFields(*zone, {{"MovementType", "movement/WaterMovement"}});
        mover = Walker();
        Step();
    }
    /// A collider tagged "Player" with no mover, put inside the zone.
    GameObject* PlayerTaggedProp() {
        GameObject* crate = GameObject::Create("Crate");
        crate->SetTag("Player");
        crate->AddComponent<BoxCollider>();
        // A kinematic body is not moved by gravity or contacts, so the prop stays in the zone
        // until a test moves it.
        crate->AddComponent<Rigidbody>()->SetIsKinematic(true);
        crate->transform()->SetPosition({5, 1, 0});
        Step(2);
        return crate;
    }
    void Place(Movement* m, float x) {
        // Warp jumps straight to the point without walking a path. The trigger is only noticed
        // when the world steps, so checks made before the two steps would see the old state.
        m->Agent()->Warp({x, 0, 0});
        Step(2);
    }

    MovementTypeTrigger* zone;
    BaseMovement* mover;
};

TEST_F(MovementZoneTest, InsideTheZoneItsConfigAppliesAndLeavingBindsTheBaseOne) {
    Place(mover, 5.0f);
    EXPECT_TRUE(zone->Active());
    EXPECT_EQ(mover->GetMovementConfig(), Config("WaterMovement"));
    EXPECT_FLOAT_EQ(AgentSpeed(mover), 2.0f);
    Place(mover, 9.0f);
    EXPECT_FALSE(zone->Active());
    EXPECT_EQ(mover->GetMovementConfig(), Config("PlayerMovement"));
    EXPECT_FLOAT_EQ(AgentSpeed(mover), 4.0f);
}

TEST_F(MovementZoneTest, LeavingRestoresTheBaseConfigEvenAfterAMinigameSwitchedIt) {
    Place(mover, 5.0f);
    // A third config is bound while the walker is inside. Leaving must bind the base config, not
    // keep this one or return to the water one.
    mover->BindConfig(Config("SkateMovement"));
    Place(mover, 9.0f);
    EXPECT_EQ(mover->GetMovementConfig(), Config("PlayerMovement"));
}

TEST_F(MovementZoneTest, SwitchingTheZoneOffWithThePlayerInsideRestoresAtOnce) {
    Place(mover, 5.0f);
    // No step follows, so the config has to be restored within SetEnabled itself and not by a
    // later exit event.
    zone->SetEnabled(false);
    EXPECT_FALSE(zone->Active());
    EXPECT_EQ(mover->GetMovementConfig(), Config("PlayerMovement"));
}

TEST_F(MovementZoneTest, OnlyAMoverTaggedPlayerIsSwitched) {
    PlayerTaggedProp();
    EXPECT_FALSE(zone->Active()) << "a collider tagged Player without a mover changes nothing";

    BaseMovement* npc = Walker({-5, 0, 0});
    // The tag is changed while this walker is still at x = -5, so the zone never meets it as a
    // player.
    npc->gameObject()->SetTag("Untagged");
    Place(npc, 5.0f);
    EXPECT_FALSE(zone->Active());
    EXPECT_EQ(npc->GetMovementConfig(), Config("PlayerMovement"));
}

TEST_F(MovementZoneTest, TheZoneRaisesItsListsForItsTagAndSwitchesBackOnlyTheMoverItSwitched) {
    std::vector<std::string> log;
    zone->TriggerEnter.AddListener([&] { log.push_back("enter"); });
    zone->TriggerExit.AddListener([&] { log.push_back("exit"); });
    Place(mover, 5.0f);
    GameObject* crate = PlayerTaggedProp();
    // Nine units along z takes the crate out of a zone that reaches one unit either way. Its exit
    // raises the list but must not undo a switch that belongs to the walker.
    crate->transform()->SetPosition({5, 1, 9});
    Step(2);
    EXPECT_TRUE(zone->Active()) << "a prop tagged Player leaving leaves the player switched";
    EXPECT_EQ(mover->GetMovementConfig(), Config("WaterMovement"));
    Place(mover, 9.0f);
    EXPECT_FALSE(zone->Active());
    // In order: the walker enters, the crate enters, the crate leaves, the walker leaves. The
    // crate counts in the lists although it has no mover to switch.
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "enter", "exit", "exit"}));

    log.clear();
    // With the tag overridden to NPC, the walker tagged Player no longer raises the lists, while
    // the config switch still works for it.
    testsupport::SetFields(*zone, {{"TagOverride", true}, {"Tag", "NPC"}});
    Place(mover, 5.0f);
    EXPECT_TRUE(log.empty()) << "the lists follow the zone's tag";
    EXPECT_EQ(mover->GetMovementConfig(), Config("WaterMovement")) << "the switch is for the player whatever the tag";
}

TEST_F(MovementZoneTest, APositionZoneHandsOutItsOwnListWhenThePlayerEnters) {
    GameObject* area = GameObject::Create("Area");
    area->transform()->SetPosition({-5, 1, 0});
    area->AddComponent<BoxCollider>()->SetIsTrigger(true);
    auto* trigger = area->AddComponent<CharacterPositionTrigger>();
    // Both references are given by name: the first picks the Player component on the walker, the
    // second the transform of the fixture's pond.
    testsupport::SetFields(*trigger, {{"Positions", {{{"Character", "Walker:Player"}, {"Transform", "Pond"}}}}});
    const std::vector<CharacterPosition>* received = nullptr;
    Subscription sub = CharacterPositionTrigger::UpdatePositions.Subscribe(
        [&](const std::vector<CharacterPosition>& positions) { received = &positions; });
    Place(mover, -5.0f);
    // Addresses are compared, so the event must hand out the trigger's own vector and not a copy.
    // The assertion also guards the dereferences below against a null pointer.
    ASSERT_EQ(received, &trigger->Positions());
    EXPECT_EQ(received->front().Character.Get(), mover->gameObject()->GetComponent<Player>());
    EXPECT_EQ(received->front().Transform.Get(), zone->transform());
}

TEST_F(MovementZoneTest, AFlagAreaIsSetByThePlayerWalkingThroughIt) {
    auto* flag = ContentStore::Instance().CreateAsset<BoolGameFlag>("ReachedTheGate");
    GameObject* gate = GameObject::Create("Gate");
    gate->transform()->SetPosition({-4, 1, 0});
    gate->AddComponent<BoxCollider>()->SetIsTrigger(true);
    testsupport::SetFields(*gate->AddComponent<GameFlagTriggerArea>(), {{"gameFlag", "ReachedTheGate"}});
    // The walker goes on foot here, so it passes through the gate at x = -4 instead of jumping
    // over it. At speed 4, 1.5 seconds cover at most 6 units, which ends beyond the gate but short
    // of the goal at -8.
    mover->MoveTo(glm::vec3(-8, 0, 0), false);
    StepSeconds(1.5);
    EXPECT_LT(At(mover).x, -4.5f);
    EXPECT_TRUE(flag->Value());
}

}  // namespace
