#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/serialization/FieldCodec.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class LayerMaskTest : public testsupport::EngineTest {
protected:
    LayerMask Read(const char* json, int* errors = nullptr) {
        LayerMask mask;
        ReadContext ctx;
        ReadValue(nlohmann::json::parse(json), mask, ctx, "_mask");
        if (errors) *errors = ctx.errors;
        return mask;
    }
};

TEST_F(LayerMaskTest, LayersHaveNamesByNumberAndNumbersByName) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Player"), -1);
    LayerMask::SetLayerName(8, "Player");
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 8);
    EXPECT_EQ(LayerMask::LayerToName(8), "Player");
    EXPECT_EQ(LayerMask::LayerToName(31), "");
    EXPECT_EQ(LayerMask::GetMask({"Default", "Player"}), (1 << 0) | (1 << 8));
    EXPECT_TRUE(LayerMask(LayerMask::GetMask({"Player"})).Contains(8));
}

TEST_F(LayerMaskTest, ContentWritesAMaskAsANumberANameOrAListOfNames) {
    LayerMask::SetLayerName(9, "Ground");
    EXPECT_EQ(Read("5").value, 5);
    EXPECT_EQ(Read("-1").value, -1);
    EXPECT_EQ(Read("\"Ground\"").value, 1 << 9);
    EXPECT_EQ(Read("[\"Default\", \"Ground\"]").value, (1 << 0) | (1 << 9));
    int errors = 0;
    EXPECT_EQ(Read("[\"Ground\", \"Lava\"]", &errors).value, 1 << 9);
    EXPECT_EQ(errors, 1) << "an unknown name is an error and left out";
}

class PhysicsSceneLifetimeTest : public testsupport::EngineTest {
protected:
    PhysicsSceneLifetimeTest() : EngineTest(Engine::Options{testsupport::FixtureContent("navigation"), false}) {}
};

TEST_F(PhysicsSceneLifetimeTest, AHandSteppedWorldLeftEmptyIsReleasedAtTheNextSceneLoad) {
    PhysicsScene kept = PhysicsScene::Create("Kept");
    PhysicsScene dropped = PhysicsScene::Create("Dropped");
    GameObject* block = GameObject::Create("Block");
    block->AddComponent<BoxCollider>();
    SceneManager::Instance().DontDestroyOnLoad(block);
    kept.MoveGameObject(block);
    ASSERT_TRUE(SceneManager::Instance().LoadSceneNow("Walkway"));
    EXPECT_TRUE(kept.IsValid());
    EXPECT_FALSE(dropped.IsValid());
    LogCapture capture;
    dropped.Simulate(0.02f);
    EXPECT_TRUE(capture.Contains("Simulate was called on a physics scene that no longer exists"));
    EXPECT_TRUE(Physics::defaultPhysicsScene().IsValid());
}

}  // namespace
