/*
 * Checks how layer names turn into mask bits, and how long separate physics worlds live. The mask
 * tests name layers and then read masks from code and from JSON. The lifetime tests build worlds
 * beside the default one, put objects into them, then load or unload scenes and ask the old
 * handles whether they are still valid. A handle may outlive its world, so validity is asked
 * through the handle, and objects that may be gone are watched through a Ref.
 */
#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ColliderCopy.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/serialization/FieldCodec.h"
#include "engine/serialization/Register.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class LayerMaskTest : public testsupport::EngineTest {
protected:
    // Runs the JSON through the same ReadValue path as a serialized field and hands back the
    // context's error count if the caller asks for it. Errors do not stop the read: what could be
    // understood is still in the mask.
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
    // An unknown name gives -1, which is not a usable shift count. The test relies on "Player"
    // having no layer until the next line names layer 8.
    EXPECT_EQ(LayerMask::NameToLayer("Player"), -1);
    LayerMask::SetLayerName(8, "Player");
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 8);
    EXPECT_EQ(LayerMask::LayerToName(8), "Player");
    EXPECT_EQ(LayerMask::LayerToName(31), "");
    // Each name sets the bit of its layer number: bit 0 for Default and bit 8 for Player, 1 + 256
    // = 257.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Player"}), (1 << 0) | (1 << 8));
    EXPECT_TRUE(LayerMask(LayerMask::GetMask({"Player"})).Contains(8));
}

TEST_F(LayerMaskTest, ContentWritesAMaskAsANumberANameOrAListOfNames) {
    LayerMask::SetLayerName(9, "Ground");
    // A number is taken as the bits themselves, not as a layer number: 5 selects layers 0 and 2,
    // and -1 sets every bit.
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
    // The scene loads in these tests rely on this content to supply the scene named "Walkway".
    PhysicsSceneLifetimeTest() : EngineTest(Engine::Options{testsupport::FixtureContent("navigation"), false}) {}
};

TEST_F(PhysicsSceneLifetimeTest, AHandSteppedWorldLeftEmptyIsReleasedAtTheNextSceneLoad) {
    PhysicsScene kept = PhysicsScene::Create("Kept");
    PhysicsScene dropped = PhysicsScene::Create("Dropped");
    GameObject* block = GameObject::Create("Block");
    block->AddComponent<BoxCollider>();
    // Without this mark the block would go with the scene load, and its world would be left as
    // empty as the other one.
    SceneManager::Instance().DontDestroyOnLoad(block);
    kept.MoveGameObject(block);
    ASSERT_TRUE(SceneManager::Instance().LoadSceneNow("Walkway"));
    EXPECT_TRUE(kept.IsValid());
    EXPECT_FALSE(dropped.IsValid());
    // Capturing starts after the load, so the message found can only come from the call below.
    // Simulating through a dead handle logs and returns.
    LogCapture capture;
    dropped.Simulate(0.02f);
    EXPECT_TRUE(capture.Contains("Simulate was called on a physics scene that no longer exists"));
    EXPECT_TRUE(Physics::defaultPhysicsScene().IsValid());
}

TEST_F(PhysicsSceneLifetimeTest, ASceneMadeAtRunTimeStepsItsOwnWorldOutlivesSceneLoadsAndGoesWhenUnloaded) {
    SceneManager& scenes = SceneManager::Instance();
    ASSERT_TRUE(scenes.LoadSceneNow("Walkway"));
    Scene* simulation = scenes.CreateScene("Simulation");
    const PhysicsScene world = simulation->GetPhysicsScene();
    ASSERT_TRUE(world.IsValid());
    EXPECT_NE(world, Physics::defaultPhysicsScene());
    // A wall copied into it, and a ball moved in after it was made in the active scene.
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({0, 0, 2});
    wall->AddComponent<BoxCollider>()->SetSize({4, 4, 0.5f});
    GameObject* copy = CopyColliders(*wall, simulation);
    EXPECT_EQ(copy->scene(), simulation);
    EXPECT_EQ(copy->GetComponent<BoxCollider>()->size(), glm::vec3(4, 4, 0.5f));
    // The copy brings the collider and its size but no body, so it stands as a static wall in the
    // simulation's world.
    EXPECT_EQ(copy->GetComponent<Rigidbody>(), nullptr);
    Object::Destroy(wall);
    GameObject* ball = GameObject::Create("Ball");
    ball->AddComponent<SphereCollider>()->SetRadius(0.2f);
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    // Moving the object takes its collider and body out of the default world and into the
    // simulation's.
    scenes.MoveGameObjectToScene(ball, simulation);
    body->SetVelocity({0, 0, 5});
    // At 5 m/s these 0.4 s would carry the ball 2 m if the engine stepped this world, so an
    // unchanged position proves that it does not.
    Step(20, 0.02f);
    EXPECT_EQ(ball->transform()->position(), glm::vec3(0.0f)) << "the engine never steps it";
    // Free flight for 0.6 s would reach z = 3. The wall's near face is at 2 - 0.25 = 1.75, so a
    // ball of radius 0.2 touches it with its centre near 1.55. The lower bound of 1 shows that it
    // really travelled.
    for (int i = 0; i < 30; ++i) world.Simulate(0.02f);
    EXPECT_LT(ball->transform()->position().z, 1.75f) << "it stopped at the copied wall";
    EXPECT_GT(ball->transform()->position().z, 1.0f);
    // A raw pointer could not tell whether the ball is gone after the unload; the Ref turns false.
    Ref<GameObject> ballRef = ball;

    ASSERT_TRUE(scenes.LoadSceneNow("Walkway"));
    EXPECT_TRUE(scenes.IsLoaded(simulation)) << "a scene load leaves it to its owner";
    EXPECT_TRUE(ballRef);
    // Outside an update the unload acts at once, so the checks below need no step in between.
    scenes.UnloadScene(simulation);
    EXPECT_FALSE(ballRef);
    EXPECT_FALSE(world.IsValid());
    EXPECT_EQ(scenes.LoadedScenes().size(), 2u);
}

/// Unloads a scene from inside its own update.
class Unloader : public Component {
public:
    Scene* target = nullptr;
    void Update() override {
        if (target) SceneManager::Instance().UnloadScene(target);
        // Cleared so that the next update does not ask again with a pointer to a scene that is
        // gone by then.
        target = nullptr;
    }
};
ENGINE_COMPONENT(Unloader);

TEST_F(PhysicsSceneLifetimeTest, ASceneUnloadedDuringAnUpdateGoesAtTheEndOfTheFrame) {
    SceneManager& scenes = SceneManager::Instance();
    ASSERT_TRUE(scenes.LoadSceneNow("Walkway"));
    Scene* simulation = scenes.CreateScene("Simulation");
    GameObject* inside = GameObject::Create("Inside", simulation);
    inside->AddComponent<BoxCollider>();
    Ref<GameObject> ref = inside;
    const PhysicsScene world = simulation->GetPhysicsScene();
    // The unloader sits in the active scene, not in the one it unloads, so its own object is not
    // torn down while its update runs.
    GameObject::Create("Unloader")->AddComponent<Unloader>()->target = simulation;
    LogCapture capture;
    // One frame covers both the request made in Update and the unload at its end. The capture is
    // already running, so a teardown in the middle of the walk would be heard.
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(world.IsValid());
    EXPECT_FALSE(scenes.IsLoaded(simulation));
    EXPECT_FALSE(capture.Contains("destroyed at once while the update lists were walked"));
}

}  // namespace
