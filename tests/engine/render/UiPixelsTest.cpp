/*
 * Draws UI and world scenes offscreen and compares the colour of chosen pixels, or scans a whole
 * frame for bright text. A test builds its objects through the fixture's helpers, renders, then
 * samples; where layout decides a size, it steps the world before reading that size or drawing. UI
 * positions are offsets from the screen's centre, while samples are frame pixels with y growing
 * upwards, so in the 1920 x 1080 world the offset (0, 300) is sampled at (960, 840). Tests that
 * loop over cases reuse one world and clear their objects between cases.
 */
#include "RenderScene.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiTestWorld.h"

#include <algorithm>

using namespace engine;
using rendertest::kBlue;
using rendertest::kGreen;
using rendertest::kRed;
using testsupport::Near;

namespace {

// Where no camera looks, the frame is this dark slate.
const Color kNoCamera{0.13f, 0.16f, 0.19f, 1.0f};

/// A full-sized screen drawn offscreen: the UI's own pixels are the picture's.
class UiPixelsTest : public uitest::UiWorld<testsupport::OffscreenTest> {
protected:
    // The size fixes the pixel numbers used below: the centre is (960, 540), so a rectangle at
    // offset (-500, 0) is centred on pixel (460, 540). Another size would move the samples off
    // their shapes.
    UiPixelsTest() : UiWorld(Engine::Options{}, 1920, 1080) {}

    glm::ivec4 At(int x, int y) { return Rendered(x, y); }
};

// The red box is 200 wide around x 460, so it ends at x 560. The bar is 400 wide around x 1260, so
// it begins at x 1060 and a quarter fill reaches x 1160: x 1100 is filled, while x 1260 is still
// in the bar's rectangle but past the fill.
TEST_F(UiPixelsTest, VisibleImagesAreDrawnAsBoxesWhereTheirRectanglesAreAndHiddenOnesAreNot) {
    Canvas* canvas = MakeCanvas();
    MakeImage("Red", canvas, {-500, 0}, {200, 100})->SetColor({1, 0, 0, 1});
    Image* bar = MakeImage("Bar", canvas, {300, 0}, {400, 50});
    bar->SetColor({0, 0, 1, 1});
    bar->SetType(ImageType::Filled);
    bar->SetFillMethod(FillMethod::Horizontal);
    bar->SetFillAmount(0.25f);
    // Its rectangle covers x 910 to 1010 and y 790 to 890, so the last sample would hit it if the
    // group's zero alpha did not hide it.
    Image* hidden = MakeImage("Hidden", canvas, {0, 300}, {100, 100});
    hidden->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.0f);
    EXPECT_TRUE(Near(At(460, 540), kRed));             // the red box's centre
    EXPECT_TRUE(Near(At(560 + 5, 540), kNoCamera));    // just right of it
    EXPECT_TRUE(Near(At(1060 + 40, 540), kBlue));      // within the first quarter of the bar
    EXPECT_TRUE(Near(At(1060 + 200, 540), kNoCamera)); // past its fill
    EXPECT_TRUE(Near(At(960, 840), kNoCamera));
}

TEST_F(UiPixelsTest, RadialFillsShowTheSweptPartOfTheirRectangle) {
    struct Case {
        const char* name;
        FillMethod method;
        // The meaning depends on the method: for Radial360, 0 starts at the bottom and 2 at the
        // top; for Radial180, 0 is the bottom edge; for Radial90, 0 is the bottom left corner.
        int origin;
        bool clockwise;
        float amount;
        // Three quarters clockwise from the bottom pass bottom left, top left and top right, so
        // (1010, 590) is filled and (1010, 490) is not. Half of the sweep about the corner (860,
        // 440) fills the part above the diagonal: (880, 620) is 20 right and 180 up, (1040, 480)
        // is 180 right and 40 up.
        glm::ivec2 shown;
        glm::ivec2 hidden;
    };
    // A 200 x 200 image at the screen's centre: its quarters are 50 px from the centre.
    const Case cases[] = {
        {"a quarter from the top, clockwise", FillMethod::Radial360, 2, true, 0.25f, {1010, 590}, {910, 590}},
        {"a quarter from the top, anticlockwise", FillMethod::Radial360, 2, false, 0.25f, {910, 590}, {1010, 590}},
        {"three quarters from the bottom", FillMethod::Radial360, 0, true, 0.75f, {1010, 590}, {1010, 490}},
        {"half of a corner's sweep", FillMethod::Radial90, 0, true, 0.5f, {880, 620}, {1040, 480}},
        {"half of an edge's sweep", FillMethod::Radial180, 0, true, 0.5f, {910, 590}, {1010, 590}},
    };
    Canvas* canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image* ring = MakeImage("Ring", canvas, {0, 0}, {200, 200});
        ring->SetColor(kGreen);
        ring->SetType(ImageType::Filled);
        ring->SetFillMethod(c.method);
        ring->SetFillOrigin(c.origin);
        ring->SetFillClockwise(c.clockwise);
        ring->SetFillAmount(c.amount);
        EXPECT_TRUE(Near(At(c.shown.x, c.shown.y), kGreen));
        EXPECT_TRUE(Near(At(c.hidden.x, c.hidden.y), kNoCamera));
        // The rings share one place, so a ring left over from this case could colour the next
        // case's hidden pixel.
        Object::Destroy(ring->gameObject());
        Step();
    }
}

TEST_F(UiPixelsTest, GroupAlphaBlendsAndRectMasksClip) {
    Canvas* canvas = MakeCanvas();
    Image* faded = MakeImage("Faded", canvas, {-400, 0}, {200, 200});
    faded->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    RectTransform* viewport = MakeRect("Viewport", canvas, {400, 0}, {100, 100});
    viewport->gameObject()->AddComponent<RectMask2D>();
    // The content spans x 1160 to 1560, but the mask is 100 wide around x 1360 and ends at x 1410,
    // so only clipping can leave x 1440 empty.
    MakeImage("Content", viewport, {0, 0}, {400, 400})->SetColor(kRed);
    // No colour was set on the image, so it is white, and half alpha lands midway: red goes from
    // 0.13 to 0.565.
    EXPECT_TRUE(Near(At(560, 540), Color::Lerp(kNoCamera, Color::White(), 0.5f)));
    EXPECT_TRUE(Near(At(1360, 540), kRed));
    EXPECT_TRUE(Near(At(1360 + 80, 540), kNoCamera));  // inside the content, outside its mask
}

TEST_F(UiPixelsTest, ANestedCanvasThatOverridesSortingDrawsAndTakesHitsInItsOwnOrder) {
    Canvas* hud = MakeCanvas("Hud", 5);
    Image* fade = MakeImage("Fade", hud, {0, 0}, {400, 400});
    fade->SetColor(kRed);
    // The canvas sits on the image's own object, so the image itself is what gets sorted. Until
    // overriding is switched on it keeps to Hud's order of 5, below Timer's 10, whatever its own
    // order is.
    auto* nested = fade->gameObject()->AddComponent<Canvas>();
    Canvas* timer = MakeCanvas("Timer", 10);
    MakeImage("Bar", timer, {0, 0}, {200, 200})->SetColor(kBlue);
    EXPECT_TRUE(Near(At(960, 540), kBlue)) << "a nested canvas is part of its parent, under the later canvas";
    EXPECT_EQ(UiRaycaster::Raycast({960, 540}).gameObject->name(), "Bar");
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(15);
    EXPECT_TRUE(Near(At(960, 540), kRed));
    // The bar ends at x 1060 and the red image at x 1160, so x 1110 shows the image with nothing
    // else over it.
    EXPECT_TRUE(Near(At(960 + 150, 540), kRed)) << "drawn once, where its rectangle is";
    EXPECT_EQ(UiRaycaster::Raycast({960, 540}).gameObject->name(), "Fade");
    // Sorting on its own does not detach the nested canvas from its parents: a group on Hud still
    // reaches it, and the bar shows again.
    hud->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.0f);
    EXPECT_TRUE(Near(At(960, 540), kBlue)) << "the groups above it still fade it";
}

TEST_F(UiPixelsTest, TextsAreSetWhereTheirRectanglesAre) {
    Canvas* canvas = MakeCanvas();
    RectTransform* label = MakeRect("Label", canvas, {0, 0}, {600, 200});
    auto* text = label->gameObject()->AddComponent<Text>();
    text->SetText("MMMM");
    text->SetFontSize(120);
    text->SetAlignment(TextAnchor::MiddleCenter);
    _renderer->Render();
    Texture frame;
    _renderer->ReadFrame(frame);
    int inked = 0, strays = 0;
    for (int y = 0; y < frame.height(); y += 2) {
        for (int x = 0; x < frame.width(); x += 2) {
            // The label's 600 x 200 rectangle in frame pixels, with the right and top edges left
            // out. Text is the one bright thing in the scene, so a bright sample outside it is a
            // letter out of place.
            const bool inside = x >= 660 && x < 1260 && y >= 440 && y < 640;
            if (frame.GetPixel(x, y).r > 0.9f) ++(inside ? inked : strays);
        }
    }
    EXPECT_GT(inked, 500);
    EXPECT_EQ(strays, 0);
}

TEST_F(UiPixelsTest, ALabelSizedToItsTextHoldsEveryLetterItDraws) {
    Canvas* canvas = MakeCanvas();
    // Left-aligned from x 660: the row fits itself to its label, as the HUD's one-line labels do.
    RectTransform* row = MakeRect("Row", canvas, {0, 0}, {600, 80});
    // With the pivot on the left edge, the fitter's new width moves only the right edge, and the
    // left stays at 960 - 300 = 660.
    row->SetPivot({0.0f, 0.5f});
    row->SetAnchoredPosition({-300, 0});
    row->gameObject()->AddComponent<ContentSizeFitter>()->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    auto* text = row->gameObject()->AddComponent<Text>();
    text->SetFontSize(60);
    text->SetAlignment(TextAnchor::MiddleLeft);
    text->SetText("WIDE Mmm words");
    // The fitter's width is read from the rectangle below, so the layout has to run first; before
    // it the row still has its initial width of 600.
    Step();
    const float right = 660.0f + row->rect().width;
    _renderer->Render();
    Texture frame;
    _renderer->ReadFrame(frame);
    int inkRight = -1;
    for (int y = 500; y < 580; ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (frame.GetPixel(x, y).r > 0.5f) inkRight = std::max(inkRight, x);
        }
    }
    ASSERT_GT(inkRight, 660) << "the label is drawn";
    EXPECT_LE(inkRight, static_cast<int>(right) + 3) << "no letter runs past the box the label was given";
    EXPECT_GT(inkRight, static_cast<int>(right) - 12) << "and the box is no wider than its letters";
}

TEST_F(UiPixelsTest, APriceLaidOutBesideItsIconInATallButtonStaysOnOneLine) {
    // As the shops' Buy buttons are built: a row fitted to its content, 90 tall, holding an
    // icon and the amount; the row stretches the amount's box to its own height.
    const float fontSize = 30.0f;
    for (const char* price : {"250", "1250", "99999"}) {
        SCOPED_TRACE(price);
        Canvas* canvas = MakeCanvas();
        RectTransform* button = MakeRect("Buy", canvas, {0, 0}, {260, 90});
        button->gameObject()->AddComponent<HorizontalLayoutGroup>()->SetSpacing(12);
        button->gameObject()->AddComponent<ContentSizeFitter>()->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
        RectTransform* row = MakeRect("Price", button, {0, 0}, {120, 70});
        row->gameObject()->AddComponent<HorizontalLayoutGroup>()->SetSpacing(6);
        MakeImage("Icon", row, {0, 0}, {40, 40})->SetColor(kBlue);
        auto* amount = MakeRect("Amount", row, {0, 0}, {70, 40})->gameObject()->AddComponent<Text>();
        amount->SetFontSize(fontSize);
        amount->SetAlignment(TextAnchor::MiddleLeft);
        amount->SetText(price);
        Step();
        _renderer->Render();
        Texture frame;
        _renderer->ReadFrame(frame);
        int top = -1, bottom = frame.height();
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                const Color c = frame.GetPixel(x, y);
                // All three channels must be bright, which leaves out the blue icon and the slate
                // background. One such pixel is enough to count the row, and top and bottom end up
                // as the highest and lowest rows with ink; a second line of digits would push them
                // at least a font size apart.
                if (c.r > 0.8f && c.g > 0.8f && c.b > 0.8f) {
                    top = std::max(top, y);
                    bottom = std::min(bottom, y);
                    break;
                }
            }
        }
        ASSERT_GE(top, 0) << "the price is drawn";
        EXPECT_LT(top - bottom, static_cast<int>(fontSize)) << "the digits are set in one line";
        EXPECT_FALSE(amount->WrapsInBox());
        // Digits of an earlier price left in the frame would be measured along with the next one.
        Object::Destroy(canvas->gameObject());
        Step();
    }
}

/// The render fixture content, which holds one sprite picture: "tile", all green.
class SpriteFilesTest : public uitest::UiWorld<testsupport::OffscreenTest> {
protected:
    SpriteFilesTest() : UiWorld(Engine::Options{testsupport::FixtureContent("render")}) {}
};

// The samples at x 16 and 48 lie 16 px either side of x 32, matching the images' offsets. The
// pictured image has no tint set, so its green comes from the file; the plain one names a sprite
// that does not exist and falls back to its colour.
TEST_F(SpriteFilesTest, ASpriteWithAPictureFileShowsItAndOneWithoutIsATintedRectangle) {
    Canvas* canvas = MakeCanvas();
    Image* pictured = MakeImage("Pictured", canvas, {-16, 0}, {24, 24});
    pictured->SetSprite("tile");
    Image* plain = MakeImage("Plain", canvas, {16, 0}, {24, 24});
    plain->SetSprite("no/such/sprite");
    plain->SetColor(kBlue);
    EXPECT_TRUE(Near(Rendered(16, 32), kGreen));
    EXPECT_TRUE(Near(Rendered(48, 32), kBlue));
}

TEST_F(SpriteFilesTest, SpritesAndWorldSpaceCanvasesDrawInTheWorld) {
    auto* cameraObject = GameObject::Create("Main Camera");
    // Camera::main() below finds the camera by this tag.
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    auto* sprite = GameObject::Create("Sign")->AddComponent<SpriteRenderer>();
    sprite->transform()->SetPosition({-1, 0, 4});
    sprite->SetSprite("tile");
    Canvas* label = MakeCanvas("Label");
    label->SetRenderMode(RenderMode::WorldSpace);
    label->transform()->SetPosition({1, 0, 4});
    // In world space the canvas is measured in world units, so it is one unit square, and the
    // plate fills it.
    label->rectTransform()->SetSizeDelta({1, 1});
    MakeImage("Plate", label, {0, 0}, {1, 1})->SetColor(kRed);
    // The pixels to sample are projected through the camera, so they follow its view and the
    // frame's size.
    const glm::vec3 left = Camera::main()->WorldToScreenPoint({-1, 0, 4});
    const glm::vec3 right = Camera::main()->WorldToScreenPoint({1, 0, 4});
    EXPECT_TRUE(Near(Rendered(static_cast<int>(left.x), static_cast<int>(left.y)), kGreen));
    EXPECT_TRUE(Near(Rendered(static_cast<int>(right.x), static_cast<int>(right.y)), kRed));
}

}  // namespace
