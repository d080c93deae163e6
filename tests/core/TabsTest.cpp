/*
 * Builds a canvas with three tabs and two pages, then presses and hovers to check the selected
 * tab, the visible page, the tints and the order of selection events. The constructor fills in the
 * group's fields, attaches listeners and runs one frame, during which the first tab selects
 * itself. Tests start from that state, using the driver for presses and UiInput for pointer moves.
 */
#include "core/tabs/TabButton.h"
#include "core/tabs/TabGroup.h"
#include "engine/input/UiInput.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiTestWorld.h"
#include "support/SetFields.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace qvtools::ui::tabs;

namespace {

const Color kIdle{0.5f, 0.5f, 0.5f, 1};
const Color kHover{1, 1, 0, 1};
const Color kSelected{0, 1, 0, 1};

/// Three tabs in a row over two pages.
class TabsTest : public uitest::UiTest {
protected:
    TabsTest() {
        Canvas* canvas = MakeCanvas();
        RectTransform* strip = MakeRect("Tabs", canvas, {0, 300}, {900, 100});
        for (int i = 0; i < 3; ++i) {
            Image* image = MakeImage("Tab" + std::to_string(i), strip, {-300.0f + 300.0f * i, 0}, {200, 80});
            tabs.push_back(image->gameObject()->AddComponent<TabButton>());
        }
        // There is one page fewer than there are tabs, which leaves the last tab without a page.
        for (int i = 0; i < 2; ++i) pages.push_back(MakeRect("Page" + std::to_string(i), canvas)->gameObject());
        group = strip->gameObject()->AddComponent<TabGroup>();
        testsupport::SetFields(*group, {{"objectsToSwap", {"Canvas/Page0", "Canvas/Page1"}},
                                        {"tabIdle", {0.5, 0.5, 0.5, 1}}, {"tabHover", "#FFFF00"}, {"tabSelected", "#00FF00"}});
        // Listeners have to be attached before the Step below, or the first tab's own selection
        // would be missing from events.
        for (TabButton* tab : tabs) {
            tab->onTabSelected.AddListener([this, tab] { events.push_back(tab->gameObject()->name() + " selected"); });
            tab->onTabDeselected.AddListener([this, tab] { events.push_back(tab->gameObject()->name() + " deselected"); });
        }
        Step();
    }
    Color Tint(int i) const { return tabs[static_cast<size_t>(i)]->Background()->color(); }
    // Adds the strip's offset to the tab's: tab 2 sits at 300 in a strip at {0, 300}, which gives
    // {300, 300}. Change this together with the layout in the constructor.
    glm::vec2 Over(int i) const { return Centre({-300.0f + 300.0f * i, 300}); }
    bool PageShown(int i) const { return pages[static_cast<size_t>(i)]->activeSelf(); }

    std::vector<TabButton*> tabs;
    std::vector<GameObject*> pages;
    TabGroup* group;
    std::vector<std::string> events;
    UiDriver driver;
};

TEST_F(TabsTest, TheFirstTabSelectsItselfAndShowsTheFirstPage) {
    EXPECT_EQ(group->SelectedTab(), tabs[0]);
    EXPECT_EQ(group->TabButtons().size(), 3u);
    EXPECT_TRUE(PageShown(0));
    EXPECT_FALSE(PageShown(1));
    EXPECT_EQ(Tint(0), kSelected);
    EXPECT_EQ(Tint(2), Color::White());  // registered after the selection: not tinted until a reset
    EXPECT_EQ(events, (std::vector<std::string>{"Tab0 selected"}));
}

TEST_F(TabsTest, ClickingTheSelectedTabAgainDeselectsAndReselectsItAndReappliesThePages) {
    // Page 1 is shown by hand so that its disappearance proves the pages are applied again, even
    // though the selection stays the same.
    pages[1]->SetActive(true);
    events.clear();
    ASSERT_TRUE(driver.Press("Canvas/Tabs/Tab0"));
    EXPECT_EQ(events, (std::vector<std::string>{"Tab0 deselected", "Tab0 selected"}));
    EXPECT_FALSE(PageShown(1));
}

TEST_F(TabsTest, HoverTintsOnlyUnselectedTabsAndLeavingReturnsThemToIdle) {
    UiInput* input = UiInput::Instance();
    input->PointerMove(Over(0), UiInput::kMousePointerId);
    EXPECT_EQ(Tint(0), kSelected);
    input->PointerMove(Over(1), UiInput::kMousePointerId);
    EXPECT_EQ(Tint(1), kHover);
    // This point lies off the tabs, so the hovered tab loses its hover tint.
    input->PointerMove({50, 50}, UiInput::kMousePointerId);
    EXPECT_EQ(Tint(1), kIdle);
    EXPECT_EQ(Tint(0), kSelected);
}

TEST_F(TabsTest, ATabWithoutAPageLeavesEveryPageHidden) {
    // Tab 2 has no page at its index, so both pages are hidden and none takes their place.
    ASSERT_TRUE(driver.Press("Canvas/Tabs/Tab2"));
    EXPECT_EQ(group->SelectedTab(), tabs[2]);
    EXPECT_FALSE(PageShown(0));
    EXPECT_FALSE(PageShown(1));
    EXPECT_EQ(Tint(2), kSelected);
    EXPECT_EQ(Tint(0), kIdle);
}

}  // namespace
