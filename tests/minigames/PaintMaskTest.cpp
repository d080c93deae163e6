/*
 * Checks the paint mask texel by texel on a small lawn of two flat squares with a known layout on
 * the map. The fixture builds a PaintManager and then the lawn, and a stroke given in world space
 * is looked up in the mask through helpers that turn ground positions into texels. The tests cover
 * blending, the brush's exact reach, the support and widened copies, the covered share, the two
 * painter components and the life of the single manager. Expected values come from geometry worked
 * out here, not from the painter.
 */
#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "minigames/paint_mask/CollisionPainter.h"
#include "minigames/paint_mask/PaintManager.h"
#include "minigames/paint_mask/Paintable.h"
#include "minigames/paint_mask/RaycastPainter.h"
#include "support/ContentSnippet.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using engine::Color;
using game::PaintManager;
using game::Paintable;

// The texel counts given for the islands below hold for a side of 1024.
constexpr int kSize = Paintable::TEXTURE_SIZE;

/// One flat square of the fixture: where it lies on the ground (x, z from its corner, side
/// `side`) and which square of the map it takes (from `uv`, side `uvSide`).
struct Island {
    glm::vec2 ground;
    float side;
    glm::vec2 uv;
    float uvSide;

    // The upper bounds are exclusive, so neighbours never share a texel. The left island takes
    // columns 128 to 383, which is 256 of them.
    bool Covers(int x, int y) const {
        const int first = static_cast<int>(uv.x * kSize), last = static_cast<int>((uv.x + uvSide) * kSize);
        const int low = static_cast<int>(uv.y * kSize), high = static_cast<int>((uv.y + uvSide) * kSize);
        return x >= first && x < last && y >= low && y < high;
    }
    /// The ground point a texel of the island shows.
    glm::vec3 PointOf(int x, int y) const {
        // The half moves to the texel's centre, the point where coverage is judged. Texel 128 of
        // the left island therefore shows x = 1/256, not 0.
        const glm::vec2 t((static_cast<float>(x) + 0.5f) / kSize, (static_cast<float>(y) + 0.5f) / kSize);
        const glm::vec2 along = (t - uv) / uvSide * side;
        return {ground.x + along.x, 0.0f, ground.y + along.y};
    }
};

// Two squares of ground two units across, one unit apart, on separate squares of the map
// 256 texels across (a texel is 1/128 of a unit) with 128 texels of nothing between them.
constexpr Island kLeft{{0.0f, 0.0f}, 2.0f, {0.125f, 0.125f}, 0.25f};
constexpr Island kRight{{3.0f, 0.0f}, 2.0f, {0.5f, 0.125f}, 0.25f};
// Holds for either island, as both have the same side on the map.
constexpr int kIslandTexels = 256 * 256;

// Texels are four bytes each, stored row after row. There is no range check, so x and y must lie
// between 0 and kSize - 1.
std::array<uint8_t, 4> TexelOf(const engine::Texture& texture, int x, int y) {
    std::array<uint8_t, 4> out{};
    std::memcpy(out.data(), &texture.pixels()[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4], 4);
    return out;
}

// World x 1 on the left island is 0.125 + 1/2 * 0.25 = 0.25 of the map, so column 256. World x 4
// on the right one gives 0.625, column 640.
int TexelX(const Island& island, float worldX) { return static_cast<int>((island.uv.x + (worldX - island.ground.x) / island.side * island.uvSide) * kSize); }
// The second component of the ground corner holds world z, since the islands lie flat.
int TexelY(const Island& island, float worldZ) { return static_cast<int>((island.uv.y + (worldZ - island.ground.y) / island.side * island.uvSide) * kSize); }

class PaintMaskTest : public testsupport::EngineTest {
protected:
    PaintManager* manager = nullptr;
    Paintable* lawn = nullptr;

    // The manager comes first, so the lawn starts up with one in the scene, and the frame stepped
    // at the end lets both start before a test touches the mask.
    PaintMaskTest() {
        manager = testsupport::BuildWith<PaintManager>("Paint Manager", {{"BaseColor", {1, 1, 1, 1}}});
        BuildLawn();
        Step();
    }

    void BuildLawn() {
        _mesh = std::make_unique<engine::Mesh>("Two Islands");
        std::vector<glm::vec3> vertices;
        std::vector<glm::vec2> uv;
        std::vector<int> triangles;
        for (const Island& island : {kLeft, kRight}) {
            // Each island has its own four vertices, so the indices of the second start at 4.
            const int first = static_cast<int>(vertices.size());
            for (const glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}) {
                vertices.emplace_back(island.ground.x + corner.x * island.side, 0.0f, island.ground.y + corner.y * island.side);
                uv.push_back(island.uv + corner * island.uvSide);
            }
            // Both triangles are wound so that the cross product of their edges points up, towards
            // the brush.
            triangles.insert(triangles.end(), {first, first + 3, first + 2, first, first + 2, first + 1});
        }
        _mesh->SetVertices(vertices);
        _mesh->SetUVs(uv);
        _mesh->SetTriangles(triangles);
        engine::GameObject* object = engine::GameObject::Create("Lawn");
        object->AddComponent<engine::MeshFilter>()->SetMesh(_mesh.get());
        object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(&_grass);
        auto* ground = object->AddComponent<engine::BoxCollider>();
        // The top of the box lies at y = 0, level with the mesh. It also spans the gap between the
        // islands, where there is ground to hit but no texel to paint.
        ground->SetCenter({2.5f, -0.05f, 1.0f});
        ground->SetSize({5.0f, 0.1f, 2.0f});
        // Added last, when the mesh and the renderer it works with are already on the object.
        lawn = object->AddComponent<Paintable>();
    }

    engine::Texture& Mask() { return *lawn->getMask(); }
    /// Fills the mask: the first `white` texels BaseColor, the rest clear.
    void FillMask(int white) {
        std::span<uint8_t> pixels = Mask().MutablePixels();
        std::fill(pixels.begin(), pixels.end(), uint8_t{0});
        // The count is in texels, hence the factor of four. All bytes at 255 equal the fixture's
        // opaque white BaseColor, and the texels are filled in row order without regard to the
        // islands.
        std::fill(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(white) * 4, uint8_t{255});
        // The bytes were written directly instead of by a stroke, so the changed rows have to be
        // reported by hand.
        Mask().MarkRowsChanged(0, Mask().height());
    }

private:
    std::unique_ptr<engine::Mesh> _mesh;
    engine::Material _grass;
};

TEST_F(PaintMaskTest, AStrokeWithoutAColourPaintsRedAndAnotherReadsWhatTheFirstLeft) {
    const int x = TexelX(kLeft, 1.0f), y = TexelY(kLeft, 1.0f);
    const uint64_t version = Mask().version();
    manager->paint(*lawn, {1.0f, 0.0f, 1.0f}, 0.3f, 1.0f, 1.0f);
    EXPECT_EQ(TexelOf(Mask(), x, y), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(Mask().version(), version + 1) << "one upload a stroke";

    // Half strength twice over a clear texel: half the colour, then three quarters.
    const int x2 = TexelX(kRight, 4.0f), y2 = TexelY(kRight, 1.0f);
    // The blend goes half of the way left to 255: 0 becomes about 128, then 128 + 127 / 2 is about
    // 191. The second stroke reaches 191 only if it reads the first one's result. This spot is on
    // the other island, so the red stroke above has not touched it.
    manager->paint(*lawn, {4.0f, 0.0f, 1.0f}, 0.3f, 1.0f, 0.5f);
    EXPECT_NEAR(TexelOf(Mask(), x2, y2)[0], 128, 1);
    EXPECT_NEAR(TexelOf(Mask(), x2, y2)[3], 128, 1);
    manager->paint(*lawn, {4.0f, 0.0f, 1.0f}, 0.3f, 1.0f, 0.5f);
    EXPECT_NEAR(TexelOf(Mask(), x2, y2)[0], 191, 1);
    EXPECT_NEAR(TexelOf(Mask(), x2, y2)[3], 191, 1);
    EXPECT_EQ(TexelOf(Mask(), x2, y2)[1], 0);
}

TEST_F(PaintMaskTest, AStrokeChangesExactlyTheTexelsWithinItsRadiusAndTheCopiesFollow) {
    // Over the right edge of the left island, so part of the brush falls on bare ground.
    const glm::vec3 centre{1.8f, 0.1f, 0.7f};
    // The brush is a sphere with its centre 0.1 above the ground, so it cuts a circle of about
    // 0.44 there. From x = 1.8 that passes the island's edge at 2.
    const float radius = 0.45f, hardness = 0.5f, strength = 0.8f;
    const Color colour{0.2f, 0.6f, 1.0f, 1.0f};
    const auto full = engine::Texture::Encode(colour);
    // Taken before the stroke, so the changed rows can be asked for relative to these versions.
    const uint64_t maskVersion = Mask().version(), widenedVersion = lawn->getExtend()->version();
    manager->paint(*lawn, centre, radius, hardness, strength, colour);

    int changed = 0;
    int firstRow = kSize, lastRow = -1;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const std::array<uint8_t, 4> texel = TexelOf(Mask(), x, y);
            const bool painted = texel != std::array<uint8_t, 4>{0, 0, 0, 0};
            changed += painted;
            const Island* island = kLeft.Covers(x, y) ? &kLeft : kRight.Covers(x, y) ? &kRight : nullptr;
            if (!island) {
                ASSERT_FALSE(painted) << "off the islands at " << x << "," << y;
                continue;
            }
            // Measured in three dimensions, so the height of the centre counts as well.
            const float distance = glm::length(island->PointOf(x, y) - centre);
            if (std::abs(distance - radius) < 1e-3f) continue;  // on the rim either way is fine
            ASSERT_EQ(painted, distance < radius) << x << "," << y;
            if (painted) firstRow = std::min(firstRow, y), lastRow = std::max(lastRow, y);
            // Up to hardness times radius, 0.225 here, the stroke has its full strength: a blue of
            // 255 comes out as 204. Further out it fades towards the rim, where only painted or
            // not is checked.
            if (distance <= hardness * radius - 1e-3f) {
                for (int c = 0; c < 4; ++c) ASSERT_NEAR(texel[c], full[c] * strength, 1.0) << x << "," << y;
            }
            // The support copy has to match the mask after each stroke, as the next one blends
            // over what was left.
            ASSERT_EQ(TexelOf(*lawn->getSupport(), x, y), texel);
            ASSERT_EQ(TexelOf(*lawn->getExtend(), x, y), texel);
        }
    }
    EXPECT_GT(changed, 1000);

    // Only a band around the stroke's rows goes to the GPU, the widened copy's a texel wider.
    const auto band = Mask().ChangedRowsSince(maskVersion);
    ASSERT_TRUE(band.has_value());
    EXPECT_LE(band->first, firstRow);
    EXPECT_GT(band->end, lastRow);
    // The circle is about 112 rows high at 128 texels a unit, so the band can stay below 1024 / 8
    // = 128 rows.
    EXPECT_LT(band->end - band->first, kSize / 8);
    const auto widenedBand = lawn->getExtend()->ChangedRowsSince(widenedVersion);
    ASSERT_TRUE(widenedBand.has_value());
    // Widening copies paint from neighbouring texels, so a row just outside the stroke's band can
    // change in that copy too.
    EXPECT_EQ(widenedBand->first, band->first - 1);
    EXPECT_EQ(widenedBand->end, band->end + 1);
}

TEST_F(PaintMaskTest, TheWidenedCopyCrossesAnIslandsBorderWhileTheMaskAndTheCountStayOnIt) {
    // Paints the whole left island (and the right) in the base colour.
    manager->paint(*lawn, {1.0f, 0.0f, 1.0f}, 2.0f, 1.0f, 1.0f, Color::White());
    const int y = TexelY(kLeft, 1.0f);
    // Column 383. The mask must be clear from 384 on, while the widened copy still has paint at
    // 384 and none at 385.
    const int lastLeft = static_cast<int>((kLeft.uv.x + kLeft.uvSide) * kSize) - 1;
    const std::array<uint8_t, 4> white{255, 255, 255, 255}, clear{0, 0, 0, 0};
    EXPECT_EQ(TexelOf(Mask(), lastLeft, y), white);
    EXPECT_EQ(TexelOf(Mask(), lastLeft + 1, y), clear);
    EXPECT_EQ(TexelOf(*lawn->getExtend(), lastLeft + 1, y), white) << "one texel past the border";
    EXPECT_EQ(TexelOf(*lawn->getExtend(), lastLeft + 2, y), clear);
    EXPECT_EQ(TexelOf(*lawn->getUVIslands(), lastLeft, y), white);
    EXPECT_EQ(TexelOf(*lawn->getUVIslands(), lastLeft + 1, y), clear);
    // A reach of 2 from the middle takes in the left island's corners, about 1.41 away. The
    // nearest texel centres of the right island are just over 2 away, so the total is one island's
    // 65536.
    EXPECT_EQ(manager->AnalyseImage(Mask()), kIslandTexels) << "the left island, nothing past it";
    EXPECT_EQ(lawn->getRenderer()->material()->GetTexture("_MaskTexture"), lawn->getExtend());
}

TEST_F(PaintMaskTest, CoveredSharesAreWholePercentsWithHalvesToEvenAndNoReferenceReadsFullyCovered) {
    struct Case {
        int reference, count;
        float percent;
    };
    // 125 of 1000 is 12.5 and goes down to 12, while 375 is 37.5 and goes up to 38: a half goes to
    // the even neighbour.
    for (const Case& c : {Case{1000, 125, 12.0f}, Case{1000, 375, 38.0f}, Case{1000, 1000, 100.0f}, Case{1000, 0, 0.0f}}) {
        FillMask(c.reference);
        // Records the current count as the whole, so it has to run between the two fills.
        manager->SetMax(*lawn);
        FillMask(c.count);
        EXPECT_EQ(manager->GetPercentCovered(*lawn), c.percent) << c.count << " of " << c.reference;
    }
    engine::LogCapture log;
    FillMask(0);
    // A clear mask leaves a reference of zero, by which no share can be divided. The answer is
    // then 100 whatever the mask holds later, and asking twice logs only one message.
    manager->SetMax(*lawn);
    FillMask(300);
    EXPECT_EQ(manager->GetPercentCovered(*lawn), 100.0f);
    EXPECT_EQ(manager->GetPercentCovered(*lawn), 100.0f);
    EXPECT_EQ(log.Count("has no reference count"), 1u) << "logged once";
}

TEST_F(PaintMaskTest, ARaycastPainterPaintsItsTargetWhereItsRayLandsAndNothingWhenItMisses) {
    // A crate standing on the left island: the ray stops on its top, the stroke still goes to the lawn.
    engine::GameObject* crate = engine::GameObject::Create("Crate");
    crate->transform()->SetPosition({1.0f, 0.2f, 1.0f});
    crate->AddComponent<engine::BoxCollider>()->SetSize({0.2f, 0.4f, 0.2f});
    // UseDefault is switched off so that the green counts. The second painter leaves it alone and
    // takes the manager's base colour.
    auto* painter = testsupport::BuildWith<game::RaycastPainter>(
        "Painter", {{"target", "Lawn:Paintable"}, {"UseDefault", false}, {"PaintColor", {0, 1, 0, 1}}, {"Radius", 0.5f}});
    auto* high = testsupport::BuildWith<game::RaycastPainter>("High Painter", {{"target", "Lawn:Paintable"}});
    Step();
    EXPECT_EQ(high->PaintColor(), Color::White()) << "the base colour by default";

    high->transform()->SetPosition({4.0f, 150.0f, 1.0f});
    high->Paint();
    // This painter uses the base colour, so a stroke that had landed would show in the count.
    EXPECT_EQ(manager->AnalyseImage(Mask()), 0) << "nothing within reach";

    // The ray comes down on the crate's top at 0.4 instead of the ground, and the brush is centred
    // there. Its radius of 0.5 leaves sqrt(0.25 - 0.16) = 0.3 on the lawn, so 0.25 to the side is
    // painted and 0.35 is not.
    painter->transform()->SetPosition({1.0f, 5.0f, 1.0f});
    painter->Paint();
    EXPECT_EQ(TexelOf(Mask(), TexelX(kLeft, 1.0f), TexelY(kLeft, 1.0f)), (std::array<uint8_t, 4>{0, 255, 0, 255}));
    // 0.4 up, so the brush reaches about 0.3 across the ground.
    EXPECT_EQ(TexelOf(Mask(), TexelX(kLeft, 1.25f), TexelY(kLeft, 1.0f))[1], 255);
    EXPECT_EQ(TexelOf(Mask(), TexelX(kLeft, 1.35f), TexelY(kLeft, 1.0f))[1], 0);
}

TEST_F(PaintMaskTest, ACollisionPainterPaintsWhereItRestsOnAPaintableAndNothingElse) {
    // A ball dropped onto the left island, and one onto a crate beside the lawn.
    engine::GameObject* crate = engine::GameObject::Create("Crate");
    // The crate's top is at y = 0 like the lawn, and it starts at z = 3.5, beyond the lawn's end
    // at 2. Both balls therefore fall the same way and only the surface differs.
    crate->transform()->SetPosition({1.0f, -0.5f, 4.0f});
    crate->AddComponent<engine::BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
    auto drop = [](const char* name, const glm::vec3& at) {
        auto* ball = testsupport::BuildWith<game::CollisionPainter>(name, {{"paintColor", {0, 1, 0, 1}}, {"radius", 0.3f}});
        ball->transform()->SetPosition(at);
        ball->gameObject()->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
        ball->gameObject()->AddComponent<engine::Rigidbody>();
    };
    drop("Ball", {1.0f, 0.5f, 1.0f});
    drop("Other Ball", {1.0f, 0.5f, 4.0f});
    Step();
    // The ball's underside starts 0.4 above the ground, so one frame cannot bring it into contact.
    EXPECT_EQ(TexelOf(Mask(), TexelX(kLeft, 1.0f), TexelY(kLeft, 1.0f))[1], 0) << "still falling";
    StepSeconds(1.0);
    EXPECT_EQ(TexelOf(Mask(), TexelX(kLeft, 1.0f), TexelY(kLeft, 1.0f)), (std::array<uint8_t, 4>{0, 255, 0, 255}));
    EXPECT_EQ(TexelOf(Mask(), TexelX(kLeft, 1.25f), TexelY(kLeft, 1.0f))[1], 255);
    EXPECT_EQ(TexelOf(Mask(), TexelX(kLeft, 1.35f), TexelY(kLeft, 1.0f))[1], 0) << "within its radius of the contact";
    int painted = 0;
    // Starts at byte 1 and moves on by four, so it reads the green of each texel.
    for (size_t at = 1; at < Mask().pixels().size(); at += 4) painted += Mask().pixels()[at] == 255;
    // The radius in texels: 0.3 * 1024 * 0.25 / 2 = 38.4, a disc of about 4630 texels. The
    // tolerance is a tenth, so a second disc or a smear from a rolling ball would fail.
    const float across = 0.3f * kSize * kLeft.uvSide / kLeft.side;
    EXPECT_NEAR(painted, 3.14159f * across * across, 0.1f * painted) << "one disc: the crate took no paint";
}

TEST_F(PaintMaskTest, ASwitchedOffSurfaceKeepsItsPaintAndTakesStrokesAgainWhenBack) {
    manager->paint(*lawn, {1.0f, 0.0f, 1.0f}, 0.3f, 1.0f, 1.0f, Color::White());
    const int painted = manager->AnalyseImage(Mask());
    // A frame passes in each state, so switching off and on really happens instead of cancelling
    // out.
    lawn->gameObject()->SetActive(false);
    Step();
    lawn->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(manager->AnalyseImage(Mask()), painted);
    manager->paint(*lawn, {4.0f, 0.0f, 1.0f}, 0.3f, 1.0f, 1.0f, Color::White());
    // Both strokes sit in the middle of equal islands with the same brush, so they cover the same
    // number of texels, and the double also shows that the first stroke is still there.
    EXPECT_EQ(manager->AnalyseImage(Mask()), 2 * painted);
}

TEST_F(PaintMaskTest, ASecondManagerDestroysItselfAndOneLeftInAGoneSceneMakesWayForTheNext) {
    // Held as a reference that turns false on destruction, because the duplicate is expected to
    // remove itself during the next frame.
    engine::Ref<engine::GameObject> secondObject =
        testsupport::BuildFromJson({{"name", "Second Paint Manager"}, {"components", {{{"type", "PaintManager"}}}}});
    ASSERT_TRUE(secondObject);
    Step();
    EXPECT_FALSE(secondObject) << "the second copy went";
    EXPECT_EQ(PaintManager::instance(), manager);

    // The next visit's manager, once the first has gone with its scene, is the one reached.
    engine::Object::Destroy(manager->gameObject());
    // Destruction takes effect as the frame is stepped, so the instance is asked about only
    // afterwards.
    Step();
    EXPECT_FALSE(PaintManager::isInstanceAlive());
    auto* next = testsupport::BuildWith<PaintManager>("Next Paint Manager");
    engine::Ref<engine::GameObject> nextObject = next->gameObject();
    Step();
    // Had the first manager still been registered, this one would have taken itself for a
    // duplicate and gone.
    ASSERT_TRUE(nextObject);
    EXPECT_EQ(PaintManager::instance(), next);
}

TEST_F(PaintMaskTest, AManagerMadeOnDemandSaysTheSceneLacksOne) {
    engine::Object::Destroy(manager->gameObject());
    Step();
    engine::LogCapture log;
    // With no manager alive, asking for the instance creates one and logs an error, since such a
    // manager has none of the scene's settings.
    PaintManager* made = PaintManager::instance();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(log.Contains("No PaintManager in the scene", spdlog::level::err));
    // A second request returns the one already made instead of creating another.
    EXPECT_EQ(PaintManager::instance(), made);
}

}  // namespace
