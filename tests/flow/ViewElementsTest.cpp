#include "Wiring.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/ui/UIElement.h"
#include "flow/ui/UIViewAnimated.h"
#include "flow/ui/ViewConfig.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace game {
namespace {

/// An animated view with two elements that animate in and out on their own.
class ViewElementsTest : public testsupport::EngineTest {
protected:
    ViewElementsTest() {
        Engine().content().CreateAsset<ViewConfig>("Panel");
        GameObject* go = nullptr;
        {
            Lifecycle::WakeSuspension hold(Engine().lifecycle());
            go = GameObject::Create("Panel");
            go->AddComponent<CanvasGroup>();
            go->AddComponent<Animator>()->SetController(AnimatorController::MakeShowHide(0.25f, 0.25f));
            view = go->AddComponent<UIViewAnimated>();
            testsupport::SetFields(*view, {{"_config", "Panel"}});
            for (const char* name : {"Title", "Body"}) {
                GameObject* child = GameObject::Create(name);
                child->transform()->SetParent(go->transform());
                child->AddComponent<Animator>()->SetController(AnimatorController::MakeEnterExit(0.2f, 0.2f, 0.2f));
                child->AddComponent<UIElement>();
            }
        }
        hidden = view->OnHidden.Subscribe([this] { ++hiddenCount; });
        Engine().lifecycle().WakeSubtree(go);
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
    StepSeconds(0.5);
    EXPECT_EQ(view->ElementEventCount(), 2);
    view->Hide();
    StepSeconds(1.0);
    EXPECT_TRUE(UIView::InVisibleViews(view));  // "Show" stays on until the elements have gone
    EXPECT_EQ(hiddenCount, 1);
    view->UnBuild();
    StepSeconds(1.0);
    EXPECT_FALSE(UIView::InVisibleViews(view));
    EXPECT_EQ(hiddenCount, 2);
}

TEST_F(ViewElementsTest, HideOnAHiddenViewRaisesNothing) {
    int begun = 0;
    auto sub = view->OnBeginHide.Subscribe([&] { ++begun; });
    view->Hide();
    Step();
    EXPECT_EQ(begun, 0);
    EXPECT_EQ(hiddenCount, 1);
}

}  // namespace
}  // namespace game
