#include "core/flags/BoolGameFlag.h"
#include "core/flags/GameFlagTriggerArea.h"
#include "core/flags/GameFlagTriggerAreaForIntFlags.h"
#include "core/flags/IntGameFlag.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace game {
namespace {

/// A 2 x 2 x 2 trigger volume at the origin and walkers that cross it along +X.
class GameFlagTriggerAreaTest : public testsupport::GameStateTest {
protected:
    static constexpr float kFixed = 0.02f;

    GameFlagTriggerAreaTest() {
        seen = MakeFlag<BoolGameFlag>("BridgeSeen");
        visits = MakeFlag<IntGameFlag>("BridgeVisits");
        testsupport::MakeBoundFlags();
    }
    template <class Area>
    GameObject* Volume(const nlohmann::json& fields) {
        GameObject* zone = GameObject::Create("Bridge");
        zone->transform()->SetPosition({0, 1, 0});
        auto* box = zone->AddComponent<BoxCollider>();
        box->SetSize({2, 2, 2});
        box->SetIsTrigger(true);
        testsupport::SetFields(*zone->AddComponent<Area>(), fields);
        return zone;
    }
    GameObject* Walker(const std::string& tag) {
        GameObject* walker = GameObject::Create(tag + " Walker");
        walker->SetTag(tag);
        walker->transform()->SetPosition({-4, 1, 0});
        walker->AddComponent<CapsuleCollider>();
        walker->AddComponent<Rigidbody>()->SetIsKinematic(true);
        return walker;
    }
    /// Walks from x = -4 to x = 4 and back, 0.1 per physics step.
    void WalkThereAndBack(GameObject* walker) {
        for (float dx : {0.1f, -0.1f}) {
            for (int i = 0; i < 80; ++i) {
                walker->transform()->Translate({dx, 0, 0});
                Step(1, kFixed);
            }
        }
    }

    BoolGameFlag* seen = nullptr;
    IntGameFlag* visits = nullptr;
};

TEST_F(GameFlagTriggerAreaTest, ThePlayerWalkingInSetsTheFlagOnceAndOthersDoNothing) {
    Volume<GameFlagTriggerArea>({{"gameFlag", "BridgeSeen"}});
    int writes = 0;
    auto sub = seen->Changed.Subscribe([&] { ++writes; });
    WalkThereAndBack(Walker("Untagged"));
    EXPECT_FALSE(seen->Value());
    WalkThereAndBack(Walker("Player"));
    EXPECT_TRUE(seen->Value());
    EXPECT_EQ(writes, 1);
}

TEST_F(GameFlagTriggerAreaTest, EveryEntryOfThePlayerAddsTheAmount) {
    Volume<GameFlagTriggerAreaForIntFlags>({{"_intGameFlag", "BridgeVisits"}, {"_amount", 5}});
    WalkThereAndBack(Walker("Cat"));
    EXPECT_EQ(visits->Value(), 0);
    WalkThereAndBack(Walker("Player"));
    EXPECT_EQ(visits->Value(), 10);
    EXPECT_EQ(visits->GameFlagData()->value, "10");
}

}  // namespace
}  // namespace game
