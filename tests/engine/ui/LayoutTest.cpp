/*
 * Pins down how layout groups and fitters place rectangles, and how rich text is measured, wrapped
 * and revealed. The layout tests put children under a parent, set up a group or fitter, run a
 * layout pass and read the result back, mostly through Box, which turns world corners into panel
 * coordinates. A forced rebuild gives that pass at once, while the fitter test waits for Step to
 * run it with the frame. The measuring tests take their expected widths from plain runs, so they
 * do not depend on one font's metrics.
 */
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RichText.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "UiTestWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace engine;

namespace {

class LayoutTest : public uitest::UiTest {
protected:
    LayoutTest() {
        canvas = MakeCanvas();
        // A 600 x 400 panel centred on the screen: its upper-left corner is at (660, 740).
        panel = MakeRect("Panel", canvas, {0, 0}, {600, 400});
    }

    // The children become siblings in creation order, which is also the order a group lays them
    // out in, so out[i] sits in slot i.
    std::vector<RectTransform*> Children(int n, glm::vec2 size = {100, 50}) {
        std::vector<RectTransform*> out;
        for (int i = 0; i < n; ++i) out.push_back(MakeRect("C" + std::to_string(i), panel, {0, 0}, size));
        return out;
    }

    /// Upper-left corner and size of a rect relative to the panel's upper-left corner, y down.
    static std::array<float, 4> Box(const RectTransform* rt) {
        // The corners run clockwise from the lower left, so c[1] is the upper left and c[2] the
        // upper right. 660 and 740 are the panel's own edges, 960 - 300 and 540 + 200; a test that
        // resizes the panel has to correct for the shift.
        std::array<glm::vec3, 4> c;
        rt->GetWorldCorners(c);
        return {c[1].x - 660, 740 - c[1].y, c[2].x - c[1].x, c[1].y - c[0].y};
    }

    Canvas* canvas;
    RectTransform* panel;
};

TEST_F(LayoutTest, HorizontalGroupPlacesChildrenWithPaddingSpacingAndAlignment) {
    auto children = Children(3);
    auto* row = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // Left, right, top, bottom: 600 - 30 = 570 across and 400 - 70 = 330 down are left for the
    // children.
    row->SetPadding({10, 20, 30, 40});
    row->SetSpacing(5);
    // With control and expansion off, the group moves the children but leaves their 100 x 50 size
    // alone.
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    EXPECT_EQ(Box(children[0]), (std::array<float, 4>{10, 30, 100, 50}));
    // 10 of padding plus two steps of 100 + 5.
    EXPECT_EQ(Box(children[2]), (std::array<float, 4>{220, 30, 100, 50}));

    row->SetChildAlignment(TextAnchor::MiddleCenter);
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    // 310 wide in the 570 between the paddings: 130 to spare each side; height centred in 330.
    EXPECT_EQ(Box(children[0]), (std::array<float, 4>{140, 170, 100, 50}));

    row->SetChildControlWidth(true);
    row->SetChildForceExpandWidth(true);
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    // Each child takes a third of 570 - 10 of spacing.
    auto box = Box(children[1]);
    // The second child starts after the padding, one share and one gap. A third of 560 has no
    // exact float, hence the tolerance.
    EXPECT_NEAR(box[0], 10 + 560.0f / 3 + 5, 1e-3f);
    EXPECT_NEAR(box[2], 560.0f / 3, 1e-3f);
}

TEST_F(LayoutTest, VerticalGroupSizesTextChildrenFromTheirPreferredHeight) {
    auto* column = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    // With height expansion off, the rows keep their preferred heights instead of sharing out the
    // rest of the 400. Width stays on the group's defaults, which stretch each row to the full
    // 600.
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(10);
    std::vector<RectTransform*> rows;
    for (float size : {20.0f, 40.0f}) {
        RectTransform* rt = MakeRect("Line", panel);
        auto* text = rt->gameObject()->AddComponent<Text>();
        text->SetFontSize(size);
        text->SetText("abc");
        rows.push_back(rt);
    }
    RectTransform* fixed = MakeRect("Spacer", panel);
    auto* element = fixed->gameObject()->AddComponent<LayoutElement>();
    // A bare rect has no content to measure, so the element supplies the height the column gives
    // it.
    element->SetPreferredHeight(70);
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    EXPECT_EQ(Box(rows[0]), (std::array<float, 4>{0, 0, 600, 20}));
    EXPECT_EQ(Box(rows[1]), (std::array<float, 4>{0, 30, 600, 40}));
    // 20 + 10 puts the second row at 30, and 30 + 40 + 10 puts this one at 80.
    EXPECT_EQ(Box(fixed), (std::array<float, 4>{0, 80, 600, 70}));

    element->SetIgnoreLayout(true);
    // Differs from the 600 x 70 the column gave before, so a pass that still handled this child
    // would show.
    fixed->SetSizeDelta({10, 10});
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    EXPECT_EQ(fixed->sizeDelta(), glm::vec2(10, 10));  // left alone
}

TEST_F(LayoutTest, GridFillsRowsFromTheStartCorner) {
    auto children = Children(5);
    panel->SetSizeDelta({300, 400});  // upper-left corner now at (810, 740)
    auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 50});
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    // Box measures from x = 660 but the narrower panel starts at 810, so 150 comes off; the top
    // has not moved.
    auto at = [](const RectTransform* rt) {
        auto b = Box(rt);
        return glm::vec2(b[0] - 150, b[1]);
    };
    // Three cells of 100 fill the 300, so index 3 opens the second row.
    EXPECT_EQ(at(children[2]), glm::vec2(200, 0));
    EXPECT_EQ(at(children[3]), glm::vec2(0, 50));

    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(2);
    grid->SetStartCorner(GridLayoutGroup::Corner::UpperRight);
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    EXPECT_EQ(at(children[0]), glm::vec2(100, 0));  // two columns, filled right to left
    EXPECT_EQ(at(children[1]), glm::vec2(0, 0));
    // Index 4 is alone in the third row and takes the right column first. The two-column block
    // stays at the panel's left, which puts that column at 100 and not at 200.
    EXPECT_EQ(at(children[4]), glm::vec2(100, 100));
    EXPECT_FLOAT_EQ(grid->preferredHeight(), 150);
}

TEST_F(LayoutTest, FitterGrowsWithItsContentAtTheNextFrame) {
    RectTransform* label = MakeRect("Label", canvas);
    auto* text = label->gameObject()->AddComponent<Text>();
    text->SetFontSize(20);
    auto* fitter = label->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    text->SetText("12345");
    EXPECT_FLOAT_EQ(label->rect().width, 100);  // not before the layout pass
    Step();
    // Keeps the comparison below from passing with both widths at zero.
    EXPECT_GT(text->PreferredWidth(), 0.0f);
    EXPECT_FLOAT_EQ(label->rect().width, text->PreferredWidth());

    auto* column = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->SetChildForceExpandHeight(false);
    // The children keep their height of 50; the column reports the sum as its preferred height and
    // the fitter gives that to the panel.
    column->SetChildControlHeight(false);
    auto* listFitter = panel->gameObject()->AddComponent<ContentSizeFitter>();
    listFitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    auto children = Children(3);
    Step();
    EXPECT_FLOAT_EQ(panel->rect().height, 150);
    // An inactive child takes no slot, so 2 * 50 remains.
    children[1]->gameObject()->SetActive(false);
    Step();
    EXPECT_FLOAT_EQ(panel->rect().height, 100);
    // The total height stays 100, so the positions have to show that a new sibling order alone
    // brings a new layout.
    children[2]->transform()->SetAsFirstSibling();
    Step();
    // The panel shrank about its centre to 100 high: its top is 150 below where it was.
    EXPECT_EQ(Box(children[2])[1], 150);
    EXPECT_EQ(Box(children[0])[1], 200);
}

TEST_F(LayoutTest, TextMeasuresHonourSizeMarkup) {
    // A plain run's width at a size, as the measure gives it.
    auto plain = [](const char* run, float size) { return RichText::Measure(run, size, false)[0].width; };
    struct Case {
        const char* text;
        const char* stripped;
        float width;
    };
    // Each width is the sum of its runs at their own sizes: 50% of the font size 36 is 18, and
    // with a line break the widest line counts. An unknown tag stays in the text and is measured
    // as ordinary characters. The 36 here must match the font size set in the loop.
    const Case cases[] = {
        {"STREAK <size=16>x3</size>", "STREAK x3", plain("STREAK ", 36) + plain("x3", 16)},
        {"<size=60>5</size>/10", "5/10", plain("5", 60) + plain("/10", 36)},
        {"<b>big</b> <size=50%>half</size>", "big half", plain("big ", 36) + plain("half", 18)},
        {"a<br>wider", "a\nwider", plain("wider", 36)},
        {"<unknown>", "<unknown>", plain("<unknown>", 36)},
        {"héllo", "héllo", plain("héllo", 36)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto* text = MakeRect("T", canvas)->gameObject()->AddComponent<Text>();
        text->SetFontSize(36);
        text->SetText(c.text);
        EXPECT_EQ(text->text(), c.text);
        EXPECT_EQ(text->StrippedText(), c.stripped);
        EXPECT_GT(c.width, 0.0f);
        EXPECT_NEAR(text->PreferredWidth(), c.width, 0.01f);
    }
    EXPECT_GT(plain("WWW", 36), plain("iii", 36)) << "each character advances as far as the font sets it";
    // Measure returns one entry per line, and the tallest run on a line sets that line's height:
    // 60 here, not the base 36.
    EXPECT_EQ(RichText::Measure("<size=60>5</size>\nx", 36, true).size(), 2u);
    EXPECT_FLOAT_EQ(RichText::Measure("<size=60>5</size>\nx", 36, true)[0].height, 60);
}

TEST_F(LayoutTest, OnlyATextWiderThanABoxAFewLinesTallBreaksIntoLines) {
    struct Case {
        const char* name;
        const char* text;
        float widthOfText;  // the box's width, as a share of the text's own
        float height;
        bool wraps;
    };
    // Wrapping needs both conditions: a text wider than the box, and a box tall enough for a few
    // lines. The first and last rows fail on width, where an exact fit does not count as wider,
    // and the second fails on height.
    const Case cases[] = {
        {"a price in a row-tall box its own width", "250", 1.0f, 90, false},
        {"a caption in a one-line box too narrow for it", "A long caption", 0.7f, 60, false},
        {"a sentence in a tall box", "A sentence too long for one line", 0.6f, 200, true},
        {"a short line in a tall box", "Short", 3.0f, 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The box is cut from the text's own measured width, at the same size 30 the component
        // gets below.
        const float width = RichText::Measure(c.text, 30, true)[0].width * c.widthOfText;
        auto* text = MakeRect("T", canvas, {0, 0}, {width, c.height})->gameObject()->AddComponent<Text>();
        text->SetFontSize(30);
        text->SetText(c.text);
        EXPECT_EQ(text->WrapsInBox(), c.wraps);
    }
}

TEST_F(LayoutTest, ATypewriterCountsWhatIsLeftOnceEveryTagIsRemovedAndShowsThatMany) {
    struct Case {
        const char* text;
        const char* plain;
        size_t visible;
    };
    // In "a < b > c" the part "< b >" goes and both outer spaces stay, which leaves four
    // characters. In "<<b>>" the first '<' pairs with the first '>', so the last '>' survives. A
    // line break counts as a character.
    const Case cases[] = {
        {"Hello", "Hello", 5},
        {"<color=red>Hi</color> there", "Hi there", 8},
        {"<unknown>x", "x", 1},           // any tag counts, known or not
        {"a < b > c", "a  c", 4},         // the nearest '>' closes it
        {"1 < 2\n3 > 2", "1 < 2\n3 > 2", 11},  // not across a line break
        {"<b>héllo</b>", "héllo", 5},     // characters, not bytes
        {"<<b>>", ">", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RichText::RemoveTags(c.text), c.plain);
        EXPECT_EQ(RichText::VisibleLength(c.text), c.visible);
    }
    auto* text = MakeRect("Typed", canvas)->gameObject()->AddComponent<Text>();
    text->SetText("<b>héllo</b> you");
    // Two characters are three bytes here, so a cut by bytes would split the é.
    text->SetMaxVisibleCharacters(2);
    EXPECT_EQ(text->ShownText(), "hé");
    text->SetMaxVisibleCharacters(0);
    EXPECT_EQ(text->ShownText(), "");
    // A limit above the nine characters there are shows the whole text.
    text->SetMaxVisibleCharacters(100);
    EXPECT_EQ(text->ShownText(), "héllo you");
}

}  // namespace
