/*
 * Renders small 3D scenes offscreen and checks what the main camera sees, mostly by the colour of
 * the frame's centre pixel against the sky colour. Shapes are placed along the camera's view, by
 * default straight ahead on +Z, so visibility, depth, blending, lighting and skinning each show as
 * a change of that one pixel. Where one pixel says too little, a test reads the whole frame back
 * or asks the renderer for its upload counters. Those counters move during a render, so a test
 * notes them first and compares after drawing.
 */
#include "RenderScene.h"

#include "engine/effects/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace engine;
using rendertest::kBlue;
using rendertest::kGreen;
using rendertest::kRed;
using rendertest::kSky;
using testsupport::Near;

namespace {

class WorldPixelsTest : public rendertest::RenderScene {};

TEST_F(WorldPixelsTest, AShapeCoversTheCentreOnlyWhenItIsDrawnInFrontOfTheCamera) {
    struct Case {
        const char* name;
        glm::vec3 position;
        bool rendererEnabled;
        bool objectActive;
        // Whether the cube should hide the sky at the centre. Just one row expects it to, and each
        // other row changes a single condition from that one.
        bool covers;
    };
    const Case cases[] = {
        {"in front", {0, 0, 5}, true, true, true},
        {"behind the camera", {0, 0, -5}, true, true, false},
        {"renderer disabled", {0, 0, 5}, false, true, false},
        {"object inactive", {0, 0, 5}, true, false, false},
        {"beyond the far plane", {0, 0, 2000}, true, true, false},
    };
    MainCamera();
    Material* red = Unlit(kRed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshRenderer* cube = Shape(PrimitiveType::Cube, c.position, red, {2, 2, 2});
        cube->SetEnabled(c.rendererEnabled);
        cube->gameObject()->SetActive(c.objectActive);
        EXPECT_TRUE(Near(RenderedCentre(), c.covers ? kRed : kSky));
        // A cube left in view would cover the centre in the cases that expect sky.
        Object::Destroy(cube->gameObject());
        Step();
    }
}

TEST_F(WorldPixelsTest, TheNearerShapeHidesTheFartherWhicheverIsMadeFirst) {
    MainCamera();
    // Red is the near sphere, at z 4, in both passes and blue the far one, at z 8; only the order
    // of creation changes. If the later shape were simply painted over the earlier, the pass with
    // red made first would show blue.
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst);
        auto* a = Shape(PrimitiveType::Sphere, {0, 0, nearFirst ? 4.0f : 8.0f}, Unlit(nearFirst ? kRed : kBlue), {2, 2, 2});
        auto* b = Shape(PrimitiveType::Sphere, {0, 0, nearFirst ? 8.0f : 4.0f}, Unlit(nearFirst ? kBlue : kRed), {2, 2, 2});
        EXPECT_TRUE(Near(RenderedCentre(), kRed));
        Object::Destroy(a->gameObject());
        Object::Destroy(b->gameObject());
        Step();
    }
}

// Each outcome has its own colour: red would mean the second camera drew the frame, green that the
// copy is visible, and blue that the view along +X passes through to the cube behind it. The copy
// at x 4 first covers the blue cube at x 8, which proves it was in the way before it is moved to
// the other scene.
TEST_F(WorldPixelsTest, OnlyTheMainCameraDrawsTheWorldAndPreviewCopiesAreNeverDrawn) {
    MainCamera({0, 0, 0}, {0, 90, 0});           // looking along +X, at the blue cube
    MainCamera({0, 0, 0}, {0, 0, 0}, false);      // another camera looking at the red one
    Shape(PrimitiveType::Cube, {0, 0, 5}, Unlit(kRed), {2, 2, 2});
    MeshRenderer* copy = Shape(PrimitiveType::Cube, {4, 0, 0}, Unlit(kGreen), {1, 1, 1});
    Shape(PrimitiveType::Cube, {8, 0, 0}, Unlit(kBlue), {2, 2, 2});
    EXPECT_TRUE(Near(RenderedCentre(), kGreen));
    // A throw preview moves its copies into a world of its own: the player never sees them.
    PhysicsScene::Create("Simulation").MoveGameObject(copy->gameObject());
    EXPECT_TRUE(Near(RenderedCentre(), kBlue));
}

TEST_F(WorldPixelsTest, SeeThroughSurfacesBlendOverWhatIsBehindThem) {
    MainCamera();
    Shape(PrimitiveType::Quad, {0, 0, 6}, Unlit(kBlue), {4, 4, 1});
    // The red has alpha 0.5, so the centre is half red and half the blue behind it: (0.5, 0, 0.5).
    // The transparent queue is what gets it blended.
    Shape(PrimitiveType::Quad, {0, 0, 3}, Unlit({1, 0, 0, 0.5f}, Material::kTransparentQueue), {4, 4, 1});
    EXPECT_TRUE(Near(RenderedCentre(), {0.5f, 0, 0.5f, 1}));
}

TEST_F(WorldPixelsTest, LitSurfacesTakeTheSunOnTheSideItShinesOn) {
    MainCamera();
    auto* quad = Shape(PrimitiveType::Quad, {0, 0, 3}, nullptr, {4, 4, 1});
    auto* lit = ContentStore::Instance().CreateAsset<Material>("Lit");
    lit->SetColor(Color::White());
    quad->SetSharedMaterial(lit);
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->SetColor({0.5f, 0.5f, 0.5f, 1});
    sun->SetAmbient({0.2f, 0.2f, 0.2f, 1});
    sun->transform()->SetEulerAngles({0, 0, 0});  // shining away from the camera, onto the quad's face
    // White takes the ambient light plus the sun's full strength when lit head on: 0.2 + 0.5 =
    // 0.7. With the sun turned round, its share drops to zero and the ambient 0.2 remains.
    EXPECT_TRUE(Near(RenderedCentre(), {0.7f, 0.7f, 0.7f, 1}));
    sun->transform()->SetEulerAngles({0, 180, 0});  // shining at the camera: the face is in shade
    EXPECT_TRUE(Near(RenderedCentre(), {0.2f, 0.2f, 0.2f, 1}));
}

TEST_F(WorldPixelsTest, ALineDrawsAcrossTheView) {
    MainCamera();
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, {-2, 0, 5});
    line->SetPosition(1, {2, 0, 5});
    line->SetWidth(0.4f);
    line->SetColor(kGreen);
    EXPECT_TRUE(Near(RenderedCentre(), kGreen));
    // One point makes no segment, so nothing is drawn, though the colour and width are still set.
    line->SetPositionCount(1);
    EXPECT_TRUE(Near(RenderedCentre(), kSky));
}

TEST_F(WorldPixelsTest, ATextureWrittenAtRunTimeShowsAndIsSentAgainOnlyWhenItChanges) {
    MainCamera();
    auto* texture = ContentStore::Instance().CreateAsset<Texture>("Mask");
    texture->Reinitialize(4, 4, kBlue);
    Material* material = Unlit(Color::White());
    material->SetMainTexture(texture);
    Shape(PrimitiveType::Quad, {0, 0, 3}, material, {4, 4, 1});
    EXPECT_TRUE(Near(RenderedCentre(), kBlue));
    // Noted after the first frame, which had to send the new texture. Drawing again unchanged must
    // leave the count alone, and the sixteen SetPixel calls below must add one upload, not
    // sixteen, as they are gathered until the next render.
    const uint64_t uploads = _renderer->textureUploads();
    _renderer->Render();
    EXPECT_EQ(_renderer->textureUploads(), uploads);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, {1, 1, 0, 1});
    }
    EXPECT_TRUE(Near(RenderedCentre(), {1, 1, 0, 1}));
    EXPECT_EQ(_renderer->textureUploads(), uploads + 1);
}

TEST_F(WorldPixelsTest, ABandOfChangedRowsIsSentAloneAndShowsAsTheWholeTextureSentAgainWould) {
    MainCamera();
    auto* texture = ContentStore::Instance().CreateAsset<Texture>("Mask");
    texture->Reinitialize(64, 64);
    // Point filtering keeps neighbouring texels from being mixed, so a changed band does not tint
    // the rows beside it.
    texture->SetFilterMode(FilterMode::Point);
    auto paint = [&](int firstRow, int endRow, int seed) {
        // Writing through this span does not tell the texture what changed; the MarkRowsChanged
        // call at the end does, and it takes a first row and a count, not an end row. Pixels are
        // four bytes each, row after row, so row 20 begins at byte 20 * 64 * 4 = 5120.
        std::span<uint8_t> bytes = texture->MutablePixels();
        for (int y = firstRow; y < endRow; ++y) {
            for (int x = 0; x < 64; ++x) {
                uint8_t* p = &bytes[static_cast<size_t>(y * 64 + x) * 4];
                p[0] = static_cast<uint8_t>((x * 4 + seed) & 0xff);
                p[1] = static_cast<uint8_t>((y * 4 + seed * 3) & 0xff);
                p[2] = static_cast<uint8_t>(((x ^ y) * 8 + seed) & 0xff);
                p[3] = 255;
            }
        }
        texture->MarkRowsChanged(firstRow, endRow - firstRow);
    };
    paint(0, 64, 0);
    Material* material = Unlit(Color::White());
    material->SetMainTexture(texture);
    Shape(PrimitiveType::Quad, {0, 0, 3}, material, {4, 4, 1});
    auto frame = [&] {
        _renderer->Render();
        Texture shown;
        _renderer->ReadFrame(shown);
        return std::vector<uint8_t>(shown.pixels().begin(), shown.pixels().end());
    };
    const std::vector<uint8_t> before = frame();

    // Rows 20 to 27 get a new seed, which alters their red, green and blue, so the band differs
    // from the first picture.
    paint(20, 28, 101);
    // Taken after painting but before drawing, because the rows are sent during the render.
    const uint64_t rows = _renderer->textureRowsUploaded();
    const std::vector<uint8_t> banded = frame();
    EXPECT_EQ(_renderer->textureRowsUploaded() - rows, 8u) << "only the band is sent";
    EXPECT_NE(banded, before) << "the band shows";

    // The same bytes are set again, so the picture should not change. Replacing the pixels still
    // counts as a change to all 64 rows, which brings the total to 8 + 64 = 72.
    const std::vector<uint8_t> all(texture->pixels().begin(), texture->pixels().end());
    ASSERT_TRUE(texture->SetPixels(all));
    const std::vector<uint8_t> whole = frame();
    EXPECT_EQ(_renderer->textureRowsUploaded() - rows, 8u + 64u) << "every pixel replaced: sent whole";
    EXPECT_TRUE(banded == whole) << "the band landed where the whole texture puts it";
}

TEST_F(WorldPixelsTest, ASkinnedPartFollowsItsBone) {
    Camera* camera = MainCamera();
    GameObject* rig = GameObject::Create("Rig");
    GameObject* bone = GameObject::Create("Bone");
    bone->transform()->SetParent(rig->transform());
    bone->transform()->SetLocalPosition({0, 0, 5});
    auto* mesh = ContentStore::Instance().CreateAsset<Mesh>("Part");
    std::vector<glm::vec3> vertices = {{-1, -1, 5}, {-1, 1, 5}, {1, 1, 5}, {1, -1, 5}};
    std::vector<int> triangles = {0, 1, 2, 0, 2, 3};
    // All four vertices follow bone 0 with full weight; the other three slots have weight zero.
    std::vector<BoneWeight> weights(4, BoneWeight{{0, 0, 0, 0}, {1, 0, 0, 0}});
    // The bind pose takes a vertex from mesh space to the bone's space, and the bone's transform
    // takes it from there to the world. With the bone at z 5 the two cancel out: (1, 1, 5) becomes
    // (1, 1, 0) and then (1, 1, 5) again. With the bone moved to x 2.5 the same vertex ends at
    // (3.5, 1, 5), so the square spans x 1.5 to 3.5 and clears the centre.
    std::vector<glm::mat4> bindposes = {glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -5))};
    mesh->SetVertices(vertices);
    mesh->SetTriangles(triangles);
    mesh->SetBoneWeights(weights);
    mesh->SetBindposes(bindposes);
    auto* part = GameObject::Create("Part")->AddComponent<SkinnedMeshRenderer>();
    part->transform()->SetParent(rig->transform());
    part->SetSharedMesh(mesh);
    part->SetBones({bone->transform()});
    part->SetRootBone(bone->transform());
    part->SetSharedMaterial(Unlit(kRed));
    EXPECT_TRUE(Near(RenderedCentre(), kRed));

    bone->transform()->SetLocalPosition({2.5f, 0, 5});
    const glm::vec3 moved = camera->WorldToScreenPoint({2.5f, 0, 5});
    EXPECT_TRUE(Near(RenderedCentre(), kSky));
    EXPECT_TRUE(Near(Rendered(static_cast<int>(moved.x), static_cast<int>(moved.y)), kRed));
}

TEST_F(WorldPixelsTest, ParticlesShowAsSquaresTurnedToTheCamera) {
    MainCamera();
    GameObject* go = GameObject::Create("Sparks");
    go->transform()->SetPosition({0, 0, 4});
    auto* system = go->AddComponent<ParticleSystem>();
    system->SetPlayOnAwake(false);
    // With no speed and a long life, the particle stays where it is emitted, at z 4 straight
    // ahead. Play on awake is off, so the first check sees an empty sky.
    system->SetStartSpeed(0);
    system->SetStartLifetime(10);
    auto* look = go->AddComponent<ParticleSystemRenderer>();
    look->SetSize(1.0f);
    look->SetColor(kGreen);
    EXPECT_TRUE(Near(RenderedCentre(), kSky));
    system->Emit(1);
    EXPECT_TRUE(Near(RenderedCentre(), kGreen));
}

TEST_F(WorldPixelsTest, CollidersWithoutARendererShowAsWireBoxesOnlyInTheDebugOverlay) {
    MainCamera();
    auto* box = GameObject::Create("Trigger")->AddComponent<BoxCollider>();
    box->transform()->SetPosition({0, 0, 5});
    box->SetSize({2, 2, 2});
    // Looks at every pixel, since the lines of a wire box need not cross the centre. It renders
    // anew on each call, so it picks up the overlay being switched on.
    auto frameIsEmpty = [&] {
        _renderer->Render();
        Texture frame;
        _renderer->ReadFrame(frame);
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                if (!Near(testsupport::Bytes(frame.GetPixel(x, y)), kSky)) return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(frameIsEmpty());
    _renderer->SetDebugColliders(true);
    EXPECT_FALSE(frameIsEmpty());
}

}  // namespace
