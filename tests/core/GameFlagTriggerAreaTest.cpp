/*
 * Sends bodies through trigger volumes and checks how a walk changes a bool flag and an int flag.
 * The fixture creates both flags first, then either binds them at once or keeps the FlagManager so
 * that the test can bind stored records later. A test adds its volumes, moves a walker with
 * WalkThereAndBack, which advances physics as it goes, and then reads the flags. Two walks may
 * follow each other in one test, so later expectations build on the values left by earlier ones.
 */
#include "core/flags/BoolGameFlag.h"
#include "core/flags/FlagManager.h"
#include "core/flags/GameFlagTriggerArea.h"
#include "core/flags/GameFlagTriggerAreaForIntFlags.h"
#include "core/flags/IntGameFlag.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/Log.h"
#include "support/GameRoot.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace game {
namespace {

/// A 2 x 2 x 2 trigger volume at the origin and walkers that cross it along +X.
class GameFlagTriggerAreaTest : public testsupport::GameStateTest {
protected:
    static constexpr float kFixed = 0.02f;

    /// The flags are bound at once, or left for the test to bind (as a save still loading).
    explicit GameFlagTriggerAreaTest(bool bound = true) {
        seen = MakeFlag<BoolGameFlag>("BridgeSeen");
        visits = MakeFlag<IntGameFlag>("BridgeVisits");
        if (bound) {
            testsupport::MakeBoundFlags();
        } else {
            // Keeps the manager because the test itself calls Bind later; the step lets it start
            // while its flags still have no records.
            flags = testsupport::MakeGameRoot({"FlagManager"})->GetComponentInChildren<FlagManager>();
            Step();
        }
    }
    template <class Area>
    GameObject* Volume(const nlohmann::json& fields) {
        GameObject* zone = GameObject::Create("Bridge");
        // Placed at y = 1, the walkers' own height, so that a walk along x passes through it. A
        // size of 2 reaches from x = -1 to x = 1, well clear of the start at x = -4.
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
        // 80 steps of 0.1 make 8 units, so the first leg ends at x = 4 and the second returns to
        // -4. One call therefore enters the volume twice.
        for (float dx : {0.1f, -0.1f}) {
            for (int i = 0; i < 80; ++i) {
                walker->transform()->Translate({dx, 0, 0});
                Step(1, kFixed);
            }
        }
    }

    BoolGameFlag* seen = nullptr;
    IntGameFlag* visits = nullptr;
    FlagManager* flags = nullptr;
};

class GameFlagTriggerAreaBeforeBindTest : public GameFlagTriggerAreaTest {
protected:
    GameFlagTriggerAreaBeforeBindTest() : GameFlagTriggerAreaTest(false) {}
};

TEST_F(GameFlagTriggerAreaTest, ThePlayerWalkingInSetsTheFlagOnceAndOthersDoNothing) {
    Volume<GameFlagTriggerArea>({{"gameFlag", "BridgeSeen"}});
    int writes = 0;
    auto sub = seen->Changed.Subscribe([&] { ++writes; });
    // The untagged walker goes first, while the flag is still false; a later true can then come
    // from the player alone.
    WalkThereAndBack(Walker("Untagged"));
    EXPECT_FALSE(seen->Value());
    WalkThereAndBack(Walker("Player"));
    EXPECT_TRUE(seen->Value());
    // Two entries, one change: the second finds the flag already set.
    EXPECT_EQ(writes, 1);
}

TEST_F(GameFlagTriggerAreaTest, EveryEntryOfThePlayerAddsTheAmount) {
    Volume<GameFlagTriggerAreaForIntFlags>({{"_intGameFlag", "BridgeVisits"}, {"_amount", 5}});
    WalkThereAndBack(Walker("Cat"));
    EXPECT_EQ(visits->Value(), 0);
    WalkThereAndBack(Walker("Player"));
    // Two entries of 5 each; the cat's walk before it added nothing.
    EXPECT_EQ(visits->Value(), 10);
    EXPECT_EQ(visits->GameFlagData()->value, "10");
}

TEST_F(GameFlagTriggerAreaBeforeBindTest, ThePlayerWalkingInBeforeTheSaveIsBoundCountsOnceTheStoredValuesAreRead) {
    Volume<GameFlagTriggerArea>({{"gameFlag", "BridgeSeen"}});
    // Both volumes stand in the same place, so one walk triggers both.
    Volume<GameFlagTriggerAreaForIntFlags>({{"_intGameFlag", "BridgeVisits"}, {"_amount", 5}});
    LogCapture log;
    WalkThereAndBack(Walker("Player"));
    EXPECT_FALSE(seen->Value()) << "nothing is written while the stored values are unread";
    EXPECT_EQ(visits->Value(), 0);

    engine::SharedList<GameFlagData> records;
    // The stored values are picked to tell the outcomes apart: "False" would undo the walk if it
    // simply replaced the flag, and 3 shows whether the entries are added to the count or lost.
    for (auto [name, value] : {std::pair{"BridgeSeen", "False"}, std::pair{"BridgeVisits", "3"}}) {
        auto record = std::make_shared<GameFlagData>();
        record->name = name;
        record->value = value;
        records.Add(record);
    }
    flags->Bind(records);
    EXPECT_TRUE(seen->Value()) << "a stored false does not undo the walk";
    EXPECT_EQ(seen->GameFlagData()->value, "True");
    // 3 stored + 2 entries x 5 = 13.
    EXPECT_EQ(visits->Value(), 13) << "both entries add to the stored count";
    EXPECT_FALSE(log.Contains("before its saved record was bound"));

    WalkThereAndBack(Walker("Player"));
    // 13 + 2 x 5 = 23, with no further bind.
    EXPECT_EQ(visits->Value(), 23) << "once bound, entries count at once";
}

}  // namespace
}  // namespace game
