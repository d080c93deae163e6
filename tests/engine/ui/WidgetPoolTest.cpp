/*
 * Checks that a pool makes a widget from a named prefab the first time an index is taken, returns
 * that same widget on later takes, and hides widgets by deactivating their objects. The fixture
 * supplies the parent node and a pool of Text rows.
 */
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/WidgetPool.h"
#include "UiTestWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace uitest {
namespace {

class WidgetPoolTest : public UiTest {
protected:
    WidgetPoolTest() : UiTest(Engine::Options{testsupport::FixtureContent("ui")}) {
        list = MakeRect("List", MakeCanvas())->transform();
    }
    Transform* list = nullptr;
    WidgetPool<Text> rows;
};

TEST_F(WidgetPoolTest, WidgetsAreMadeOnDemandReusedByIndexAndOnlyEverHidden) {
    Text* first = rows.Take(0, "Row", list);
    Text* second = rows.Take(1, "Row", list);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->transform()->parent(), list);
    EXPECT_EQ(list->childCount(), 2);
    EXPECT_EQ(list->Find("Row 1"), second->transform()) << "each made widget has a name of its own";

    rows.HideFrom(1);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_FALSE(second->gameObject()->activeSelf());
    rows.HideAll();
    Step();
    // HideFrom(1) and HideAll both covered index 1 and a Step has passed, so getting the same
    // pointer back shows that hiding did not destroy the widget.
    EXPECT_EQ(rows.Take(1, "Row", list), second) << "a hidden widget comes back, never a new one";
    EXPECT_EQ(rows.At(0), first);
    EXPECT_EQ(rows.At(2), nullptr);
    EXPECT_EQ(rows.Count(), 2u);
    EXPECT_EQ(list->childCount(), 2);
}

TEST_F(WidgetPoolTest, APrefabThatCannotMakeTheWidgetIsLoggedAndGivesNone) {
    LogCapture log;
    // "Row" does give the Text pool its widgets, so this take fails on the widget type, not on the
    // prefab's name.
    WidgetPool<Button> buttons;
    EXPECT_EQ(buttons.Take(0, "Row", list), nullptr);
    EXPECT_TRUE(log.Contains("The widget prefab 'Row' lacks", spdlog::level::err));
    EXPECT_EQ(rows.Take(0, "NoSuchRow", list), nullptr);
    EXPECT_TRUE(log.Contains("'NoSuchRow'", spdlog::level::err));
}

}  // namespace
}  // namespace uitest
