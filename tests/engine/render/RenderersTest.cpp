/*
 * Checks mesh, skinned and line renderers up to the draw list, without reading pixels. The fixture
 * loads a puppet from content, whose bones, materials and meshes are tested first, then posed by
 * moving the arm. Further tests follow renderers in and out of the render module's live list and
 * let FrameBuilder cull and sort a small scene. Changes to skinning are seen by asking for the
 * mesh again, while destroyed objects need a Step before the results are read.
 */
#include "engine/camera/Camera.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/EngineFixture.h"
#include "support/ExpectNear.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

using testsupport::ExpectNear;

/// The render fixture's puppet: a hip and an arm bone, a skinned body of four vertices (the
/// first two on the hip, the third shared half and half, the last on the arm) and a cube prop.
class RenderersTest : public testsupport::EngineTest {
protected:
    RenderersTest() : EngineTest(Engine::Options{testsupport::FixtureContent("render")}) {
        // The result of looking up "Body" is used at once, so the puppet content must contain an
        // object of that name.
        puppet = ContentStore::Instance().Instantiate("Puppet");
        body = puppet->transform()->Find("Body")->gameObject()->GetComponent<SkinnedMeshRenderer>();
        arm = puppet->transform()->Find("Armature/Hips/Arm");
    }
    // Compares addresses only and never looks inside the renderer it is given.
    static bool Live(Renderer* renderer) {
        const auto& live = RenderModule::Current()->Renderers();
        return std::find(live.begin(), live.end(), renderer) != live.end();
    }

    GameObject* puppet;
    SkinnedMeshRenderer* body;
    Transform* arm;
};

TEST_F(RenderersTest, ContentRigsBindTheirBonesByPathAndShapesTheirBuiltInMesh) {
    ASSERT_TRUE(body);
    // Ends the test on a wrong count, since the next line indexes the second bone.
    ASSERT_EQ(body->boneCount(), 2);
    EXPECT_EQ(body->bones()[1], arm);
    EXPECT_EQ(body->rootBone()->gameObject()->name(), "Hips");
    EXPECT_EQ(body->sharedMesh()->Key(), "meshes/Fan");
    EXPECT_EQ(body->sharedMaterial()->Key(), "materials/Painted");
    auto* prop = puppet->transform()->Find("Prop")->gameObject()->GetComponent<MeshFilter>();
    // The same pointer is expected, so the prop uses the render module's own cube and not a copy
    // of it.
    EXPECT_EQ(prop->mesh(), RenderModule::Current()->Primitive(PrimitiveType::Cube));
}

TEST_F(RenderersTest, SkinnedVerticesFollowTheirWeightedBonesAndEmptyEntriesLeaveThemInPlace) {
    const Mesh* posed = body->SkinnedMesh();
    ExpectNear(posed->vertices()[3], {1, 0, 0});
    // Lifts the arm by 1. The vertex wholly on the arm rises by 1, the one shared half and half by
    // 0.5, and the one on the hip stays.
    arm->SetLocalPosition({1, 1, 0});
    posed = body->SkinnedMesh();
    ExpectNear(posed->vertices()[0], {0, 0, 0});
    ExpectNear(posed->vertices()[2], {1, 0.5f, 1});
    ExpectNear(posed->vertices()[3], {1, 1, 0});
    const uint64_t version = posed->version();
    EXPECT_EQ(body->SkinnedMesh()->version(), version);  // nothing moved: not posed again

    puppet->transform()->SetPosition({0, 0, 10});  // the whole rig moves its parts
    ExpectNear(body->SkinnedMesh()->vertices()[3], {1, 1, 10});
    // Emptying the arm's entry removes its lift of 1, while the renderer's own z of 10 still
    // counts, so (1, 1, 10) becomes (1, 0, 10).
    body->SetBones({body->bones()[0], nullptr});
    ExpectNear(body->SkinnedMesh()->vertices()[3], {1, 0, 10});  // where the mesh puts it, on the renderer
    ExpectNear(body->bounds().center, body->SkinnedMesh()->bounds().center);
}

TEST_F(RenderersTest, OnlyEnabledRenderersOnActiveObjectsAreLive) {
    auto* prop = puppet->transform()->Find("Prop")->gameObject()->GetComponent<MeshRenderer>();
    EXPECT_TRUE(Live(prop));
    prop->SetEnabled(false);
    EXPECT_FALSE(Live(prop));
    prop->SetEnabled(true);
    // Switching off the root takes both renderers below it out of the list, although their own
    // enabled flags stay on.
    puppet->SetActive(false);
    EXPECT_FALSE(Live(prop));
    EXPECT_FALSE(Live(body));
    puppet->SetActive(true);
    EXPECT_TRUE(Live(body));
    Object::Destroy(puppet);
    Step();
    EXPECT_TRUE(RenderModule::Current()->Renderers().empty());
}

TEST_F(RenderersTest, AFrameCullsWhatTheCameraCannotSeeAndDrawsSeeThroughSurfacesFarToNear) {
    // Removes the fixture's puppet, so that only the shapes made below can enter the counts.
    Object::Destroy(puppet);
    Step();
    auto* cameraObject = GameObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    auto shape = [](const glm::vec3& at, Material* material) {
        auto* go = GameObject::Create("Shape");
        go->transform()->SetPosition(at);
        go->AddComponent<MeshFilter>()->SetPrimitive(PrimitiveType::Cube);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        return go;
    };
    auto* solid = ContentStore::Instance().CreateAsset<Material>("Solid");
    auto* glass = ContentStore::Instance().CreateAsset<Material>("Glass");
    glass->SetRenderQueue(Material::kTransparentQueue);
    // The one solid cube in view. The cube at x 50 and depth 5 lies about 84 degrees off the
    // camera's axis, well outside the picture.
    shape({0, 0, 5}, solid);
    shape({0, 0, -5}, solid);    // behind
    shape({50, 0, 5}, solid);    // far off to the side
    GameObject* nearGlass = shape({0, 0, 3}, glass);
    GameObject* farGlass = shape({0, 0, 9}, glass);
    DrawList list;
    FrameBuilder::Build(RenderView::Of(*camera, 64, 64), list);
    EXPECT_EQ(list.opaque.size(), 1u);
    ASSERT_EQ(list.transparent.size(), 2u);
    // The near glass was created first, so finding the far one at the front shows that distance
    // decides and not the order of creation. Column 3 of the model matrix holds the position, so
    // its z is 9 here and 3 for the next entry.
    EXPECT_EQ(list.transparent[0].model[3].z, farGlass->transform()->position().z);
    EXPECT_EQ(list.transparent[1].model[3].z, nearGlass->transform()->position().z);
}

TEST_F(RenderersTest, LinesKeepAsManyPointsAsTheyAreGiven) {
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(2, {1, 2, 3});
    line->SetPosition(7, {9, 9, 9});  // past the end: ignored
    EXPECT_EQ(line->GetPosition(2), glm::vec3(1, 2, 3));
    line->SetPositionCount(100);
    // Points added by growing from 3 to 100 start at zero.
    EXPECT_EQ(line->GetPosition(99), glm::vec3(0.0f));
    line->SetPositionCount(2);
    EXPECT_EQ(line->positionCount(), 2);
    // Index 2 held (1, 2, 3) earlier, but with two points left it lies past the end and reads as
    // zero.
    EXPECT_EQ(line->GetPosition(2), glm::vec3(0.0f));
}

}  // namespace
