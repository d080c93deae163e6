/*
 * Builds scenes from the real content directory and inspects the resulting objects without running
 * a frame. One test looks up named objects and requires a renderer with its material and mesh; the
 * other checks that the player's skinned parts are completely tied to their skeleton. Both go
 * through one helper that builds a scene and resolves a path inside it, so each lookup needs a
 * Scene that has not been built yet.
 */
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

/// The shipped scenes as they are built (not woken): what a camera there would draw.
class ShippedScenesDrawTest : public testsupport::EngineTest {
protected:
    ShippedScenesDrawTest() : EngineTest(Engine::Options{PRANKELS_CONTENT_DIR}) {}

    // Builds the scene, then walks the path: the text before the first slash names a root and the
    // rest is left to Find below it. "Race Course/Ring 1" picks the root "Race Course" and then
    // looks for "Ring 1". The first root with a matching name decides, and null comes back when no
    // root matches.
    Transform* Built(Scene& scene, const std::string& path) {
        std::vector<GameObject*> roots = ContentStore::Instance().BuildScene(scene);
        const size_t slash = path.find('/');
        for (GameObject* root : roots) {
            // Without a slash the position is npos, and substr(0, npos) yields the whole path, so
            // a plain root name needs no special case.
            if (root->name() != path.substr(0, slash)) continue;
            return slash == std::string::npos ? root->transform() : root->transform()->Find(path.substr(slash + 1));
        }
        return nullptr;
    }
};

TEST_F(ShippedScenesDrawTest, GroundWallsPlayerDoorsChestsAndPickupsHaveSomethingToDraw) {
    struct Case {
        const char* scene;
        std::vector<const char*> objects;
    };
    const Case cases[] = {
        {"TestZone", {"Ground", "Obstacles/Wall", "Obstacles/Fence", "Obstacles/Crate", "Player", "Coin Chest", "Flag Area", "Mud",
                      "Hedge", "Spill", "Shopper", "Race Course/Ring 1", "Race Course/Ring 4", "Race Course/Start Pad"}},
        {"CityZone", {"Ground", "Houses", "SandboxDoor", "RecordEpisodeDoor", "Player", "Fountain Chest", "Alley Chest",
                      "Collectibles/Striped Sock", "Collectibles/Spotted Sock", "Collectibles/Odd Sock", "Fountain", "Bench",
                      "Traffic/Car A", "Traffic/Car B"}},
        {"Sandbox", {"Ground", "CityDoor", "Player", "Crate", "Lamp"}},
    };
    for (const Case& c : cases) {
        for (const char* path : c.objects) {
            SCOPED_TRACE(std::string(c.scene) + ": " + path);
            // A fresh scene per path, because the helper builds the content into it on every call.
            Scene scene(c.scene, ContentStore::Instance().BuildIndexOf(c.scene));
            Transform* object = Built(scene, path);
            // An assert, since the lines below dereference the object; a missing one ends the test
            // with the scene and path in the trace.
            ASSERT_TRUE(object);
            auto meshes = object->gameObject()->GetComponentsInChildren<MeshRenderer>(true);
            auto parts = object->gameObject()->GetComponentsInChildren<SkinnedMeshRenderer>(true);
            // Either kind of renderer is enough: the player may be made of skinned parts alone
            // while a wall has plain meshes.
            EXPECT_FALSE(meshes.empty() && parts.empty());
            for (MeshRenderer* renderer : meshes) {
                EXPECT_TRUE(renderer->sharedMaterial()) << renderer->gameObject()->Path();
                EXPECT_TRUE(renderer->gameObject()->GetComponent<MeshFilter>()->mesh()) << renderer->gameObject()->Path();
            }
        }
    }
}

TEST_F(ShippedScenesDrawTest, ThePlayersRiggedPartsAreBoundToEveryBoneTheirMeshesName) {
    Scene scene("TestZone", ContentStore::Instance().BuildIndexOf("TestZone"));
    Transform* player = Built(scene, "Player");
    ASSERT_TRUE(player);
    auto parts = player->gameObject()->GetComponentsInChildren<SkinnedMeshRenderer>(true);
    ASSERT_EQ(parts.size(), 2u);  // skin and trousers; the rest is put on from the look once it wakes
    for (SkinnedMeshRenderer* part : parts) {
        SCOPED_TRACE(part->gameObject()->name());
        ASSERT_TRUE(part->sharedMesh());
        EXPECT_TRUE(part->sharedMaterial());
        // Bind poses and bones are paired by index, so a differing count would leave some bone or
        // pose without its partner.
        EXPECT_EQ(part->sharedMesh()->bindposes().size(), static_cast<size_t>(part->boneCount()));
        // A null entry would be a bone the mesh names but the built skeleton does not supply.
        for (Transform* bone : part->bones()) EXPECT_TRUE(bone);
        for (const BoneWeight& w : part->sharedMesh()->boneWeights()) {
            // A skinned vertex is the weighted sum of its bones' transforms, so weights that do
            // not add up to 1 would pull it out of shape.
            EXPECT_NEAR(w.weights[0] + w.weights[1] + w.weights[2] + w.weights[3], 1.0f, 1e-4f);
        }
        ASSERT_TRUE(part->rootBone());
        EXPECT_EQ(part->rootBone()->gameObject()->name(), "Hips");
    }
}

}  // namespace
