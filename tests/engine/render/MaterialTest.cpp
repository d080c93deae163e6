/*
 * Checks materials, textures and sprite lookup by their stored values rather than by drawing a
 * frame. Materials are followed from sharing to per-renderer instances, from content files to
 * named values, and from render queue to blending. Textures and materials carry a version that
 * rises with changes; a texture also uses it to tell a reader which rows to fetch again. The
 * material tests run in an engine on the render fixture, the row test needs only a texture, and
 * the sprite test starts an engine of its own.
 */
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "support/EngineFixture.h"
#include "support/TempDataDirectory.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace engine;

namespace {

class MaterialTest : public testsupport::EngineTest {
protected:
    MaterialTest() : EngineTest(Engine::Options{testsupport::FixtureContent("render")}) {}
};

TEST_F(MaterialTest, RenderersShareTheirMaterialUntilOneTakesAnInstanceOfItsOwn) {
    auto* shared = ContentStore::Instance().CreateAsset<Material>("Paint");
    shared->SetColor({1, 0, 0, 1});
    auto* first = GameObject::Create("First")->AddComponent<MeshRenderer>();
    auto* second = GameObject::Create("Second")->AddComponent<MeshRenderer>();
    // The same material fills both slots, so the checks below can tell whether taking an instance
    // replaces one slot or both.
    first->SetSharedMaterials({shared, shared});
    second->SetSharedMaterial(shared);

    // The first call copies the material in slot 0 and puts the copy in that slot, so
    // sharedMaterial() returns the copy from then on.
    Material* own = first->material();
    ASSERT_TRUE(own);
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "Paint (Instance)");
    EXPECT_EQ(first->material(), own);  // taken once
    EXPECT_EQ(first->sharedMaterial(), own);
    EXPECT_EQ(first->sharedMaterials()[1], shared);
    EXPECT_EQ(second->sharedMaterial(), shared);
    // Painting the instance green must leave the shared material red, because the second renderer
    // still uses it.
    own->SetColor({0, 1, 0, 1});
    EXPECT_EQ(shared->color(), (Color{1, 0, 0, 1}));

    // Does for the remaining slots what material() did for the first: slot 0 keeps the instance it
    // has and slot 1 gets one of its own.
    std::vector<Material*> all = first->materials();
    EXPECT_EQ(all[0], own);
    EXPECT_NE(all[1], shared);
    EXPECT_NE(all[1], own);
    EXPECT_EQ(first->MaterialFor(5), all[1]);  // sub-meshes past the list take its last
}

TEST_F(MaterialTest, ContentMaterialsReadTheirShaderQueueAndNamedValues) {
    auto* painted = ContentStore::Instance().LoadAsset<Material>("materials/Painted");
    ASSERT_TRUE(painted);
    EXPECT_EQ(painted->shader(), "Unlit");
    EXPECT_TRUE(painted->transparent());
    EXPECT_FLOAT_EQ(painted->GetFloat("_PercentRevealed"), 0.25f);
    // The green channel is a whole byte step, 128 of 255, or about 0.502.
    EXPECT_EQ(painted->color(), (Color{1, 128.0f / 255.0f, 0, 1}));
    ASSERT_TRUE(painted->mainTexture());
    EXPECT_EQ(painted->mainTexture()->Key(), "textures/Tile");
    ASSERT_TRUE(painted->GetTexture("_MaskTexture"));
    EXPECT_EQ(painted->GetTexture("_MaskTexture")->height(), 3);
    // A value the material does not have reads as 0, so only HasProperty can tell it from a stored
    // zero.
    EXPECT_FALSE(painted->HasProperty("_Glossiness"));
    EXPECT_EQ(painted->GetFloat("_Glossiness"), 0.0f);

    // Whoever remembers this number can see from a larger one that the material has changed.
    const uint64_t before = painted->version();
    painted->SetFloat("_PercentRevealed", 1.0f);
    EXPECT_GT(painted->version(), before);
    EXPECT_EQ(Shader::PropertyToID("_PercentRevealed"), Shader::PropertyToID("_PercentRevealed"));
    EXPECT_EQ(Shader::PropertyName(Shader::PropertyToID("_MaskTexture")), "_MaskTexture");
}

TEST_F(MaterialTest, OnlyQueuesPastTheLastOpaqueOneBlend) {
    // The boundary is tried from both sides: 2500 still counts as opaque and 2501 blends.
    const std::pair<int, bool> cases[] = {{2000, false}, {2450, false}, {2500, false}, {2501, true}, {3000, true}};
    for (const auto& [queue, blends] : cases) {
        Material material;
        material.SetRenderQueue(queue);
        EXPECT_EQ(material.transparent(), blends) << queue;
    }
}

TEST_F(MaterialTest, TexturesKeepTheirPixelsOnTheCpuAndReadPngFiles) {
    Texture mask(4, 2, Color::Black());
    const uint64_t before = mask.version();
    mask.SetPixel(3, 1, {1, 0, 0, 1});
    mask.SetPixel(9, 9, {0, 1, 0, 1});  // outside: ignored
    EXPECT_GT(mask.version(), before);
    EXPECT_EQ(mask.GetPixel(3, 1), (Color{1, 0, 0, 1}));
    EXPECT_EQ(mask.GetPixel(0, 0), Color::Black());
    // Four columns, two rows and four channels make 32 values.
    EXPECT_EQ(mask.pixels().size(), 4u * 2u * 4u);

    testsupport::TempDataDirectory folder;
    std::string error;
    ASSERT_TRUE(mask.SavePng(folder.Path() / "mask.png", error)) << error;
    auto back = Texture::Load(folder.Path() / "mask.png", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width(), 4);
    // Column 3 of row 1 is the top right pixel. A vertical flip in only the saving or only the
    // loading would move it to row 0.
    EXPECT_EQ(back->GetPixel(3, 1), (Color{1, 0, 0, 1}));  // the bottom row stays at the bottom

    auto* tile = ContentStore::Instance().LoadAsset<Texture>("textures/Tile");
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->width(), 2);
    EXPECT_EQ(tile->GetPixel(1, 1), (Color{0, 1, 0, 1}));
    LogCapture log;
    auto* missing = ContentStore::Instance().LoadAsset<Texture>("textures/Missing");
    ASSERT_TRUE(missing);
    EXPECT_TRUE(log.Contains("Texture 'textures/Missing': cannot read the image", spdlog::level::err));
    // A picture that cannot be read still yields a texture one pixel wide along with the error, so
    // the caller gets an object and not null.
    EXPECT_EQ(missing->width(), 1);
}

TEST(TextureRowsTest, ATextureTellsEachReaderTheRowsChangedSinceItsVersionOrToSendItWhole) {
    using Band = std::optional<Texture::RowBand>;
    // The end is one past the last row, so rows(3, 8) means rows 3 to 7.
    auto rows = [](int first, int end) { return Band(Texture::RowBand{first, end}); };
    struct Case {
        const char* name;
        std::function<void(Texture&)> change;  // after a reader took the texture at `taken`
        Band expected;
    };
    // There are three kinds of answer: a band of rows, an empty band when nothing inside changed,
    // and nullopt when the reader must take the whole texture. Separate changes join into one band
    // that includes the rows between them, so rows 3 and 7 give 3 to 8. Bands are cut to the 16
    // rows: -2 with 5 rows and 14 with 9 rows join as 0 to 16, while 16 with 2 rows and -5 with 5
    // rows touch none.
    const Case cases[] = {
        {"set pixels in two rows", [](Texture& t) { t.SetPixel(1, 3, Color::White()); t.SetPixel(5, 7, Color::White()); }, rows(3, 8)},
        {"rows written in place", [](Texture& t) { t.MarkRowsChanged(10, 4); }, rows(10, 14)},
        {"a band past the edges", [](Texture& t) { t.MarkRowsChanged(-2, 5); t.MarkRowsChanged(14, 9); }, rows(0, 16)},
        {"a band wholly outside", [](Texture& t) { t.MarkRowsChanged(16, 2); t.MarkRowsChanged(-5, 5); }, rows(0, 0)},
        {"nothing", [](Texture&) {}, rows(0, 0)},
        {"every pixel", [](Texture& t) { t.SetPixel(0, 2, Color::White()); t.Fill(Color::Clear()); }, std::nullopt},
        {"a new size", [](Texture& t) { t.Reinitialize(8, 8); }, std::nullopt},
        {"another filter", [](Texture& t) { t.SetFilterMode(FilterMode::Point); }, std::nullopt},
        {"too many changes ago", [](Texture& t) {
             // Twelve writes, each followed by another reader's query, leave the first reader too
             // far behind for a band, so it is told to take everything.
             for (int y = 0; y < 12; ++y) {
                 t.SetPixel(0, y, Color::White());
                 (void)t.ChangedRowsSince(t.version());  // another reader keeps up every time
             }
         }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture texture(16, 16, Color::Black());
        const uint64_t taken = texture.version();
        c.change(texture);
        const Band band = texture.ChangedRowsSince(taken);
        // Must end the test on a mismatch, because the lines below read c.expected whenever band
        // has a value.
        ASSERT_EQ(band.has_value(), c.expected.has_value());
        if (band) {
            // An empty band only has to be empty; which rows it names is left open.
            EXPECT_EQ(band->first < band->end, c.expected->first < c.expected->end);
            if (c.expected->first < c.expected->end) {
                EXPECT_EQ(band->first, c.expected->first);
                EXPECT_EQ(band->end, c.expected->end);
            }
        }
    }

    // Two readers: the one that kept up gets the last change only, the other everything since it looked.
    Texture texture(16, 16, Color::Black());
    const uint64_t behind = texture.version();
    texture.SetPixel(0, 2, Color::White());
    const uint64_t keptUp = texture.version();
    // This query falls between the two writes, as if one reader took its changes here. After the
    // second write that reader needs only row 9, while the one still at the first version needs 2
    // to 10.
    ASSERT_TRUE(texture.ChangedRowsSince(behind));
    texture.SetPixel(0, 9, Color::White());
    EXPECT_EQ(texture.ChangedRowsSince(keptUp)->first, 9);
    EXPECT_EQ(texture.ChangedRowsSince(keptUp)->end, 10);
    EXPECT_EQ(texture.ChangedRowsSince(behind)->first, 2);
    EXPECT_EQ(texture.ChangedRowsSince(behind)->end, 10);
}

TEST(SpritePicturesTest, AContentFolderFindsItsBasesPicturesAndKnowsWhichSpritesHaveNone) {
    // The fixture minigame builds on the shipped content, whose sprites it does not copy.
    testsupport::TempDataDirectory data;
    // Declared after the data directory, so the engine is destroyed first and the folder outlasts
    // it.
    Engine engine(Engine::Options{testsupport::FixtureContent("minigame")});
    RenderModule* render = RenderModule::Current();
    Texture* knob = render->Sprite("hud/stick_knob");
    ASSERT_TRUE(knob);
    EXPECT_GT(knob->width(), 0);
    EXPECT_EQ(render->Sprite("hud/stick_knob"), knob);  // read once
    EXPECT_FALSE(render->Sprite("ui/button"));
    // A name that climbs out of the content folder gives null, just as a sprite without a picture
    // does.
    EXPECT_FALSE(render->Sprite("../../scripts/setup"));
}

}  // namespace
