/*
 * Pins down where a RectTransform ends up on screen for given anchors, pivot, size and position,
 * and what happens to it when its parent, its Transform or the canvas changes. Most tests hang a
 * node under a fixed 400 x 200 panel, change one thing and read the world corners back through
 * ScreenRect. Under the unscaled canvas those corners are screen pixels, so expected values follow
 * from the panel's corners by plain arithmetic. Reads come straight after the changes, without a
 * frame in between, except where the screen itself changes size.
 */
#include "engine/platform/Screen.h"
#include "UiTestWorld.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <array>

using namespace engine;

namespace {

class RectTransformTest : public uitest::UiTest {
protected:
    RectTransformTest() {
        canvas = MakeCanvas();
        // A 400 x 200 panel centred on the screen: its corners are (760, 440) and (1160, 640).
        panel = MakeRect("Panel", canvas, {0, 0}, {400, 200});
    }

    // Takes the lower-left and upper-right corners, y up. That describes the rect as long as it is
    // not rotated; the rotation test reads the corners itself.
    static Rect ScreenRect(const RectTransform* rt) {
        std::array<glm::vec3, 4> c;
        rt->GetWorldCorners(c);
        return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }

    Canvas* canvas;
    RectTransform* panel;
};

struct Placement {
    const char* name;
    // Anchors and pivot are fractions, of the parent's rect and of the node's own. sizeDelta is
    // added to the span between the anchors, so with equal anchors it is the size itself.
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // on screen
};

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectInItsParent) {
    // In the upper-right row the anchor is (1160, 640), the offset puts the pivot at (1155, 635),
    // and taking off 100 x 50 gives (1055, 585). In the stretched row the span of 400 x 200
    // shrinks by 20 each way, half of it on each side.
    const Placement cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {910, 515, 100, 50}},
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {770, 460, 100, 50}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {100, 50}, {1055, 585, 100, 50}},
        {"stretched with a margin", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}, {770, 450, 380, 180}},
        {"top strip hanging from its pivot", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 30}, {760, 610, 400, 30}},
        {"pivot moves the rect, not the point", {.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 50}, {960, 540, 100, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = MakeRect(c.name, panel);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        Rect r = ScreenRect(rt);
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
        EXPECT_NEAR(rt->rect().width, c.expected.width, 1e-3f);
    }
}

TEST_F(RectTransformTest, ChildrenFollowTheirAnchorsWhenTheParentResizes) {
    RectTransform* corner = MakeRect("Corner", panel, {-10, -10}, {20, 20});
    corner->SetAnchors({1, 1}, {1, 1});
    // The position is an offset from the anchor point, so it is given again once the anchors have
    // moved to the corner.
    corner->SetAnchoredPosition({-10, -10});
    RectTransform* fill = MakeRect("Fill", panel);
    fill->SetAnchors({0, 0}, {1, 1});
    fill->SetSizeDelta({0, 0});
    // Two levels below the panel, so the resize has to reach it through the stretched node between
    // them.
    RectTransform* grandchild = MakeRect("Dot", fill, {0, 0}, {10, 10});
    grandchild->SetAnchors({1, 0}, {1, 0});

    // The panel grows about its centre and now spans (660, 390) to (1260, 690).
    panel->SetSizeDelta({600, 300});

    EXPECT_EQ(ScreenRect(corner), (Rect{1240, 670, 20, 20}));  // still 10 from the upper-right corner
    EXPECT_EQ(ScreenRect(fill), (Rect{660, 390, 600, 300}));
    EXPECT_EQ(ScreenRect(grandchild), (Rect{1255, 385, 10, 10}));  // on the fill's lower-right corner
    EXPECT_EQ(corner->anchoredPosition(), glm::vec2(-10, -10));
}

TEST_F(RectTransformTest, SetSizeWithCurrentAnchorsAndOffsets) {
    RectTransform* rt = MakeRect("Band", panel);
    rt->SetAnchors({0.25f, 0}, {0.75f, 1});
    rt->SetSizeDelta({0, 0});
    // Half of the panel's 400 lies between the anchors, so a width of 300 needs a sizeDelta of 300
    // - 200.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_FLOAT_EQ(rt->sizeDelta().x, 100);  // the anchors already span 200
    EXPECT_FLOAT_EQ(rt->rect().width, 300);

    // The offsets run from the lower-left and upper-right anchor points, (860, 440) and (1060,
    // 640), and replace the width set above. The corners become (870, 460) and (1030, 600).
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    EXPECT_EQ(ScreenRect(rt), (Rect{860 + 10, 440 + 20, 200 - 40, 200 - 60}));
}

TEST_F(RectTransformTest, TransformMovesAndReparentingAreAdopted) {
    RectTransform* rt = MakeRect("Node", panel, {0, 0}, {50, 50});
    rt->SetAnchors({0, 0}, {0, 0});  // reference point: the panel's lower-left corner, (-200, -100) locally
    // Moving the Transform directly has to show in the anchored position: (-150, -60) less (-200,
    // -100) is (50, 40).
    rt->transform()->SetLocalPosition({-150, -60, 0});
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(50, 40));

    RectTransform* other = MakeRect("Other", canvas, {300, 0}, {100, 100});
    Rect before = ScreenRect(rt);
    rt->transform()->SetParent(other->transform(), true);
    EXPECT_EQ(ScreenRect(rt), before);
    // The node's centre stays at (810, 480), while its anchor is now the other rect's lower-left
    // corner at (1210, 490), which makes (-400, -10).
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(before.x + 25 - (1260 - 50), before.y + 25 - (540 - 50)));
}

TEST_F(RectTransformTest, AStretchedNodeFollowsAParentRectangleThatCameLaterOrWasSwapped) {
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetParent(panel->transform(), false);
    // The holder has a plain Transform at this point, so the stretched node has no rectangle to
    // span.
    RectTransform* node = MakeRect("Node", holder->GetComponent<Transform>(), {0, 0}, {0, 0});
    node->SetAnchors({0, 0}, {1, 1});
    EXPECT_EQ(node->rect().width, 0.0f) << "no parent rectangle yet";
    auto* holderRect = holder->AddComponent<RectTransform>();
    holderRect->SetSizeDelta({120, 80});
    EXPECT_EQ(node->rect().width, 120.0f);
    node->transform()->SetParent(panel->transform(), false);
    EXPECT_EQ(node->rect().width, 400.0f);
    // Kept to show that the number rises although no setter of the node itself is called.
    const uint64_t version = node->Version();
    panel->SetSizeDelta({500, 200});
    EXPECT_EQ(node->rect().width, 500.0f);
    EXPECT_GT(node->Version(), version) << "a parent's resize changes a stretched child's rectangle";
}

TEST_F(RectTransformTest, ScaleAndRotationComeFromTheTransform) {
    RectTransform* rt = MakeRect("Node", panel, {0, 0}, {100, 50});
    rt->transform()->SetLocalScale({2, 2, 1});
    EXPECT_EQ(ScreenRect(rt), (Rect{860, 490, 200, 100}));
    // Back to scale 1, so that the corners below come from the rotation alone.
    rt->transform()->SetLocalScale({1, 1, 1});
    rt->transform()->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    std::array<glm::vec3, 4> c;
    rt->GetWorldCorners(c);
    // The corner's offset from the pivot, (-50, -25), turns into (25, -50), which is added to
    // (960, 540).
    EXPECT_NEAR(c[0].x, 985, 1e-3f);  // the lower-left corner swings to the lower right
    EXPECT_NEAR(c[0].y, 490, 1e-3f);
}

TEST_F(RectTransformTest, ScreenCanvasFollowsTheScreenAndItsReferenceResolution) {
    canvas->SetReferenceResolution({960, 540});
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
    EXPECT_EQ(ScreenRect(panel), (Rect{560, 340, 800, 400}));
    // The canvas keeps its size in reference units; the factor of 2 shows in the panel's corners.
    EXPECT_EQ(canvas->rectTransform()->sizeDelta(), glm::vec2(960, 540));

    // Width ratio 1, height ratio 2, matched half way in log space: sqrt 2.
    canvas->SetReferenceResolution({1920, 540});
    canvas->SetMatchWidthOrHeight(0.5f);
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(2.0f), 1e-5f);

    // A zero reference resolution turns scaling off: the canvas then measures the screen's own
    // pixels.
    canvas->SetReferenceResolution({0, 0});
    Screen::SetResolution(1280, 720);
    Step();
    EXPECT_EQ(canvas->rectTransform()->sizeDelta(), glm::vec2(1280, 720));
    EXPECT_EQ(ScreenRect(panel), (Rect{440, 260, 400, 200}));
}

}  // namespace
