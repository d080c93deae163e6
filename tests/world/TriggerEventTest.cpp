/*
 * Walks tagged capsules through a real trigger volume and checks which events it raises. Volume()
 * builds the trigger and hooks its enter and exit lists to one shared log, and WalkThrough()
 * carries a body across it in small physics steps. The log's lines and their order are the result,
 * so a test with two phases has to clear it in between.
 */
#include "world/triggers/TriggerEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"
#include "support/SetFields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TriggerEventTest : public testsupport::EngineTest {
protected:
    /// A static 2 x 2 x 2 trigger volume at the origin whose lists write to the log.
    game::TriggerEvent* Volume(const nlohmann::json& fields = nlohmann::json::object()) {
        engine::GameObject* go = engine::GameObject::Create("Volume");
        go->transform()->SetPosition({0, 1, 0});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize({2, 2, 2});
        box->SetIsTrigger(true);
        auto* trigger = go->AddComponent<game::TriggerEvent>();
        // Set before the first Step, so the trigger has its fields long before a walker arrives.
        testsupport::SetFields(*trigger, fields);
        trigger->TriggerEnter.AddListener([this] { log.push_back("enter"); });
        trigger->TriggerExit.AddListener([this] { log.push_back("exit"); });
        return trigger;
    }
    /// A kinematic capsule with the tag, walked from x = -4 to x = 4 through the volume.
    void WalkThrough(const std::string& tag) {
        engine::GameObject* walker = engine::GameObject::Create(tag);
        walker->SetTag(tag);
        walker->transform()->SetPosition({-4, 1, 0});
        walker->AddComponent<engine::CapsuleCollider>();
        walker->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        // 80 moves of 0.1 cover the 8 units from x = -4 to x = 4. The Step after each lets physics
        // see the capsule inside the box, which spans x = -1 to 1; a single jump would pass it by.
        for (int i = 0; i < 80; ++i) {
            walker->transform()->Translate({0.1f, 0, 0});
            Step(1, 0.02f);
        }
    }

    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(TriggerEventTest, RaisesItsListsForThePlayerTagOnlyUnlessTheTagIsOverridden) {
    game::TriggerEvent* trigger = Volume();
    EXPECT_EQ(trigger->TriggerTag(), "Player");
    WalkThrough("NPC");
    EXPECT_TRUE(log.empty());
    WalkThrough("Player");
    EXPECT_EQ(log, (Lines{"enter", "exit"}));

    log.clear();
    testsupport::SetFields(*trigger, {{"TagOverride", true}, {"Tag", "NPC"}});
    EXPECT_EQ(trigger->TriggerTag(), "NPC");
    WalkThrough("Player");
    WalkThrough("NPC");
    EXPECT_EQ(log, (Lines{"enter", "exit"}));
}

TEST_F(TriggerEventTest, DestroyOnEnterRemovesTheVolumeAfterTheFirstEntryWithNoExit) {
    // Held by Ref because the volume is destroyed during the walk, and a Ref can still be asked
    // whether its object exists.
    engine::Ref<game::TriggerEvent> trigger = Volume({{"DestroyOnEnter", true}});
    WalkThrough("Player");
    EXPECT_FALSE(trigger);
    EXPECT_EQ(log, (Lines{"enter"}));
}

}  // namespace
