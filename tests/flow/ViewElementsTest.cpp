/*
 * Checks how an animated view and its child elements agree on when the view is really hidden. Show
 * and Hide drive the view, Build and UnBuild send its elements in and out, and a count of entered
 * elements holds the view back until it returns to zero. The fixture builds one view with two
 * elements and counts the hidden reports.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/ui/UIElement.h"
#include "flow/ui/UIViewAnimated.h"
#include "flow/ui/ViewConfig.h"
#include "support/ContentSnippet.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace game {
namespace {

/// An animated view with two elements that animate in and out on their own.
class ViewElementsTest : public testsupport::EngineTest {
protected:
    ViewElementsTest() {
        // The config and both controllers must exist before the view is built, since the
        // description below refers to them by name.
        Engine().content().CreateAsset<ViewConfig>("Panel");
        AnimatorController::MakeShowHide(0.25f, 0.25f);
        AnimatorController::MakeEnterExit(0.2f, 0.2f, 0.2f);
        auto element = [](const char* name) {
            return nlohmann::json{{"name", name},
                                  {"components", {{{"type", "Animator"}, {"_controller", "EnterExit"}}, {{"type", "UIElement"}}}}};
        };
        view = testsupport::BuildFromJson<UIViewAnimated>(
            {{"name", "Panel"},
             {"active", false},  // it hides as it wakes: listen first
             {"components",
              {{{"type", "CanvasGroup"}},
               {{"type", "Animator"}, {"_controller", "ShowHide"}},
               {{"type", "UIViewAnimated"}, {"_config", "Panel"}}}},
             {"children", {element("Title"), element("Body")}}});
        // Subscribed while the object is still inactive; a listener added after waking would miss
        // the first report.
        hidden = view->OnHidden.Subscribe([this] { ++hiddenCount; });
        view->gameObject()->SetActive(true);
        Step();
    }
    UIViewAnimated* view;
    Subscription hidden;
    int hiddenCount = 0;
};

TEST_F(ViewElementsTest, ANewViewHidesAtOnceAndAViewWithElementsWaitsForThemBeforeItReportsHidden) {
    EXPECT_EQ(hiddenCount, 1);  // its creation step hid it
    view->Show();
    view->Build();
    // Longer than the 0.25 s show and the 0.2 s entry, so both elements have been counted.
    StepSeconds(0.5);
    EXPECT_EQ(view->ElementEventCount(), 2);
    view->Hide();
    // The view's own hide takes only 0.25 s, so after a full second it is the two elements that
    // keep it up.
    StepSeconds(1.0);
    EXPECT_TRUE(UIView::InVisibleViews(view));  // "Show" stays on until the elements have gone
    EXPECT_EQ(hiddenCount, 1);
    // As the elements leave, the count falls from 2 to 0 and the hide asked for earlier can
    // finish.
    view->UnBuild();
    StepSeconds(1.0);
    EXPECT_FALSE(UIView::InVisibleViews(view));
    EXPECT_EQ(hiddenCount, 2);
}

TEST_F(ViewElementsTest, RepeatedBuildsCountEachElementOnceSoTheViewStillHides) {
    view->Show();
    view->Build();
    // Counted twice, two elements would give 4; their two exits would leave 2 and the view would
    // never report hidden.
    view->Build();
    StepSeconds(0.5);
    EXPECT_EQ(view->ElementEventCount(), 2) << "one count per element that entered";
    view->Hide();
    view->UnBuild();
    view->UnBuild();
    StepSeconds(1.0);
    EXPECT_FALSE(UIView::InVisibleViews(view));
    EXPECT_EQ(hiddenCount, 2);
}

TEST_F(ViewElementsTest, HideOnAHiddenViewRaisesNothing) {
    int begun = 0;
    auto sub = view->OnBeginHide.Subscribe([&] { ++begun; });
    // The view has been hidden since it woke, so neither the beginning nor the end of a hide may
    // be reported.
    view->Hide();
    Step();
    EXPECT_EQ(begun, 0);
    EXPECT_EQ(hiddenCount, 1);
}

}  // namespace
}  // namespace game
