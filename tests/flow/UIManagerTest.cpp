/*
 * Checks how the UI manager keeps its bookkeeping in step with views that take time to show and
 * hide. Tests load a stage, ask for views by config, step time and then read visibility, alpha,
 * touchability and the current, previous and hiding views. A request changes the manager's state
 * at once while the animation follows over later frames, so the order of requests and steps is
 * what most cases turn on. The remaining fixtures cover the manager starting in a zone scene,
 * where it opens a screen by itself, and the camera manager, which needs no stage.
 */
#include "ShellFixture.h"

#include "core/analytics/AnalyticsManager.h"
#include "engine/Log.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/camera/VirtualCamera.h"
#include "flow/camera/CameraManager.h"
#include "flow/ui/UIViewAnimated.h"
#include "support/ContentSnippet.h"

#include <gtest/gtest.h>

using namespace engine;

namespace game {
namespace {

class UIManagerTest : public flowtest::ShellTest {
protected:
    UIManagerTest() { LoadStage(); }

    // Keeps the manager's own order, so a comparison with a list checks the order of hiding as
    // well as the members.
    std::vector<std::string> Hiding() {
        std::vector<std::string> names;
        for (ViewConfig* c : Manager().HidingViewConfigs()) names.push_back(c->name());
        return names;
    }
};

TEST_F(UIManagerTest, EveryViewStartsHiddenAndUntouchable) {
    for (const char* name : {"Hud", "Menu", "Game", "Popup", "Side", "Dim", "Pinned", "Loading"}) {
        EXPECT_FALSE(Visible(name)) << name;
    }
    EXPECT_TRUE(UIView::VisibleViews().empty());
    EXPECT_FLOAT_EQ(Alpha("Hud"), 0.0f);
    EXPECT_FALSE(driver.IsActive("UI MANAGER/Canvas/Pinned"));
    EXPECT_FALSE(CanPress("Hud/Play"));
}

TEST_F(UIManagerTest, ATransitionSequenceWithModalAndCompanionViews) {
    // Counts each time Side reports visible, to tell a repeated show from a view that was simply
    // left alone.
    int sideShown = 0;
    auto sub = View("Side")->OnVisible.Subscribe([&] { ++sideShown; });

    Transition("Hud");
    EXPECT_TRUE(Visible("Hud"));
    EXPECT_TRUE(Visible("Side"));
    EXPECT_TRUE(Visible("Dim"));
    StepSeconds(0.3);
    // Dim is faded rather than shown in full, so it rests at half alpha under the Hud.
    EXPECT_NEAR(Alpha("Dim"), 0.5f, 1e-4);
    EXPECT_TRUE(driver.Press("UI MANAGER/Canvas/Hud/Play"));
    EXPECT_FALSE(CanPress("Dim/Shop"));  // faded: visible but untouchable
    EXPECT_EQ(Manager().CurrentView(), Config("Hud"));

    // A plain show does not enter the history: the previous view further down is still Hud, not
    // Pinned.
    Manager().ShowView(Config("Pinned"));
    EXPECT_TRUE(Visible("Pinned"));

    // A modal view hides nothing and shows after one frame, over the screen it opened on.
    Manager().TransitionView(Config("Popup"));
    // Checked before any frame has run; the modal view needs one Step first.
    EXPECT_FALSE(Visible("Popup"));
    Step();
    EXPECT_TRUE(Visible("Popup"));
    EXPECT_TRUE(Visible("Hud"));
    EXPECT_EQ(Manager().CurrentView(), Config("Popup"));
    EXPECT_EQ(Manager().PreviousView(), Config("Hud"));

    // Menu keeps its companion Side (shown again, not hidden) and the close-to-hide Pinned.
    Manager().TransitionView(Config("Menu"));
    // Read right after the request, before the hides can finish and empty the list. Side is
    // missing as Menu's companion and Pinned because it closes only on request.
    EXPECT_EQ(Hiding(), (std::vector<std::string>{"Hud", "Popup", "Dim"}));
    StepSeconds(0.2);
    EXPECT_TRUE(Visible("Menu"));
    EXPECT_TRUE(Visible("Side"));
    EXPECT_TRUE(Visible("Pinned"));
    // Once with Hud and once more with Menu, although Side never left the screen in between.
    EXPECT_EQ(sideShown, 2);
    EXPECT_FALSE(CanPress("Hud/Play"));  // on its way out: untouchable at once
    StepSeconds(1.0);
    for (const char* gone : {"Hud", "Popup", "Dim"}) EXPECT_FALSE(Visible(gone)) << gone;
    EXPECT_FLOAT_EQ(Alpha("Hud"), 0.0f);
    EXPECT_TRUE(Manager().ViewIsActive(Config("Side")));
    EXPECT_FALSE(Manager().ViewIsActive(Config("Hud")));

    // Only an explicit hide closes the close-to-hide view.
    Transition("Hud");
    EXPECT_TRUE(Visible("Pinned"));
    // Pinned is a plain view without an animation, so it is gone with no time stepped.
    Manager().HideView(Config("Pinned"));
    EXPECT_FALSE(Visible("Pinned"));
}

TEST_F(UIManagerTest, ASecondHideWhileHidingDoesNothingUnlessTheViewIsModal) {
    Transition("Hud");
    Manager().ShowView(Config("Popup"));
    int hudHides = 0, popupHides = 0;
    // Hud is counted when its hide has finished and Popup when its hide begins, so a repeated
    // request shows up at either end.
    auto a = View("Hud")->OnHidden.Subscribe([&] { ++hudHides; });
    auto b = static_cast<UIViewAnimated*>(View("Popup"))->OnBeginHide.Subscribe([&] { ++popupHides; });
    Manager().HideView(Config("Hud"));
    Manager().HideView(Config("Hud"));
    Manager().HideView(Config("Popup"));
    Manager().HideView(Config("Popup"));
    EXPECT_EQ(popupHides, 1);  // the second hide finds it no longer visible, though it was asked
    StepSeconds(1.0);
    EXPECT_EQ(hudHides, 1);
    EXPECT_FALSE(Visible("Popup"));
}

TEST_F(UIManagerTest, AShowTakesAViewOffTheHidingListSoTheNextHideHidesIt) {
    Transition("Hud");
    // Pinned has not been shown yet. If this hide left it on the hiding list, the later hide would
    // be ignored as a repeat and Pinned would stay up.
    Manager().HideView(Config("Pinned"));  // a plain view reports hidden at once
    Manager().ShowView(Config("Pinned"));
    Manager().HideView(Config("Pinned"));
    EXPECT_FALSE(Visible("Pinned"));

    Manager().HideView(Config("Hud"));
    // The show has to cancel the running hide; the full second that follows would let a hide that
    // was not cancelled finish.
    Manager().ShowView(Config("Hud"));  // before the hide has finished
    StepSeconds(1.0);
    EXPECT_TRUE(Visible("Hud"));
    // A leftover entry from the cancelled hide would make this count as a second hide and leave
    // Hud on screen.
    Manager().HideView(Config("Hud"));
    StepSeconds(1.0);
    EXPECT_FALSE(Visible("Hud"));
    EXPECT_TRUE(Hiding().empty());
}

TEST_F(UIManagerTest, FadeShowsAHiddenViewFirstAndShowTweensTheFadedViewBack) {
    Manager().FadeView(Config("Dim"));
    EXPECT_TRUE(Visible("Dim"));
    StepSeconds(0.3);
    EXPECT_NEAR(Alpha("Dim"), 0.5f, 1e-4);
    EXPECT_FALSE(CanPress("Dim/Shop"));
    Manager().ShowView(Config("Dim"));
    // Three frames in, alpha lies strictly between 0.5 and 1, which tells a tween from a jump to
    // full.
    Step(3);
    EXPECT_GT(Alpha("Dim"), 0.5f);
    EXPECT_LT(Alpha("Dim"), 1.0f);
    // Touch returns with full alpha; while the view was faded, the same button could not be
    // pressed.
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(Alpha("Dim"), 1.0f);
    EXPECT_TRUE(CanPress("Dim/Shop"));
}

TEST_F(UIManagerTest, BackWithoutAPreviousViewAndQueriesOnUnknownConfigsLogAndDoNothing) {
    LogCapture log;
    // Nothing has been opened yet, so there is no history to go back to; the request is logged as
    // an error and the current view stays null.
    Manager().TransitionToPreviousView(false);
    Step();
    EXPECT_TRUE(log.Contains("there is no previous view", spdlog::level::err));
    EXPECT_EQ(Manager().CurrentView(), nullptr);

    // Created after the stage has loaded and held by no view, so each lookup with it must fail
    // without leaving anything in the manager's lists.
    ViewConfig* stray = Engine().content().CreateAsset<ViewConfig>("Stray");
    EXPECT_FALSE(Manager().ViewIsVisible(stray));
    EXPECT_FALSE(Manager().ViewIsActive(stray));
    EXPECT_TRUE(log.Contains("no view is registered for 'Stray'", spdlog::level::err));
    Manager().ShowView(stray);
    Manager().HideView(stray);
    EXPECT_TRUE(Manager().ActiveViews().empty());

    Transition("Hud");
    Transition("Menu");
    // The history is Hud then Menu, so going back makes Hud the current view again.
    Manager().TransitionToPreviousView(false);
    StepSeconds(0.2);
    EXPECT_EQ(Manager().CurrentView(), Config("Hud"));
    EXPECT_TRUE(log.Contains("TRANSITIONING FROM Menu TO Hud"));
}

TEST_F(UIManagerTest, ASecondTransitionToTheCurrentViewKeepsTheViewBeforeIt) {
    Transition("Hud");
    Manager().TransitionView(Config("Menu"));
    // If this request recorded the current view as the previous one, the history would become Menu
    // to Menu and going back could never reach Hud.
    Manager().TransitionView(Config("Menu"));  // two callers ask for the same screen at once
    StepSeconds(0.2);
    // Asks a third time once the screen is up, since a repeat can also come after the transition
    // has ended.
    Transition("Menu");
    EXPECT_EQ(Manager().PreviousView(), Config("Hud"));
    Manager().TransitionToPreviousView(false);
    StepSeconds(0.2);
    EXPECT_EQ(Manager().CurrentView(), Config("Hud"));
}

TEST_F(UIManagerTest, TheViewCreatedLaterHoldsTheConfigAndDestroyingEitherRemovesIt) {
    UIView* first = testsupport::BuildWith<UIView>("First", {{"_config", "views/Popup"}});
    UIView* second = testsupport::BuildWith<UIView>("Second", {{"_config", "views/Popup"}});
    // Both views name the same config, and the later one takes it over.
    EXPECT_EQ(View("Popup"), second);
    // The first view no longer holds the config, yet its end clears the entry, so the lookup gives
    // null even though the second view still exists.
    Object::Destroy(first->gameObject());
    Step();
    EXPECT_EQ(View("Popup"), nullptr);
}

TEST_F(UIManagerTest, DefaultScreensFollowTheSceneKindOnceTheIntroHasBeenSeen) {
    struct Case {
        SceneType kind;
        const char* view;
    };
    const Case cases[] = {{SceneType::Zone, "Hud"}, {SceneType::Minigame, "Game"}, {SceneType::Punishment, "Game"},
                          {SceneType::UI, "Menu"}};
    // With the intro flag unset, each kind of scene must leave its screen closed.
    for (const Case& c : cases) {
        Manager().SetDefaultView(c.kind);
        StepSeconds(0.2);
        EXPECT_FALSE(Visible(c.view)) << "before the intro: " << c.view;
    }
    // The same calls are made again with only this flag changed, so any difference comes from the
    // flag.
    Flag("IntroSeen")->Set(true);
    // Punishment follows Minigame and maps to the same screen, so one step also covers asking for
    // the view that is already current.
    for (const Case& c : cases) {
        Manager().SetDefaultView(c.kind);
        StepSeconds(0.2);
        EXPECT_TRUE(Visible(c.view)) << c.view;
        EXPECT_EQ(Manager().CurrentView(), Config(c.view));
    }
    Manager().SetDefaultView();  // Stage is not catalogued: no current scene, nothing opens
    StepSeconds(0.2);
    EXPECT_EQ(Manager().CurrentView(), Config("Menu"));
}

class UIManagerInZoneTest : public flowtest::ShellTest {
protected:
    UIManagerInZoneTest() {
        Flag("IntroSeen")->Set(true);
        // The flag is set before the load because the manager picks its first screen as it starts;
        // set later, that choice would already have been made.
        LoadStage("Harbour");
    }
};

TEST_F(UIManagerInZoneTest, TheManagerOpensTheZoneScreenOneFrameAfterItStarts) {
    EXPECT_EQ(Manager().CurrentSceneInfo(), Scene("Harbour"));
    StepSeconds(0.2);
    EXPECT_TRUE(Visible("Hud"));
}

TEST_F(UIManagerInZoneTest, ATrackedViewSendsItsPageViewOnlyWhenItBecomesVisible) {
    StepSeconds(0.2);
    // Plants a marker value: if the next show sent a page view, it would overwrite "before".
    AnalyticsManager::UpdateParam("content_type", "before");
    Manager().ShowView(Config("Hud"));  // already visible
    EXPECT_EQ(AnalyticsManager::Param("content_type"), "before");

    Manager().ShowView(Config("Popup"));
    EXPECT_EQ(AnalyticsManager::Param("content_type"), "popup");
    EXPECT_EQ(AnalyticsManager::Param("zone"), "old harbour");

    Manager().HideView(Config("Hud"));
    // The hide has to finish, so that the next show is a real change to visible and sends its page
    // view again.
    StepSeconds(1.0);
    Manager().ShowView(Config("Hud"));  // "general": the current zone
    EXPECT_EQ(AnalyticsManager::Param("content_type"), "zone");
    EXPECT_EQ(AnalyticsManager::Param("section"), "old harbour");
    EXPECT_EQ(AnalyticsManager::Param("page_name"), "app|us|quorble prankels brinmoor|old harbour");
}

// A show started while the animator is still blending waits for it; a hide meanwhile must win.
TEST_F(UIManagerTest, AHideDuringALateShowCancelsItSoTheViewCannotStayClickableWhileInvisible) {
    // Two states joined by half-second blends, driven by the "Show" flag. The long blend gives a
    // wide window in which the animator is not ready, which a quick controller would pass through
    // too fast to test.
    auto* slow = Engine().content().CreateAsset<AnimatorController>("SlowShowHide");
    slow->AddParameter("Show", AnimatorParameterType::Bool).AddState("Init", 1.0f, true).AddState("Idle", 10.0f, true);
    // One transition for each direction: to Idle while "Show" is on, back to Init while it is off.
    for (auto [from, to, mode] : {std::tuple{"Init", "Idle", AnimatorConditionMode::If},
                                  std::tuple{"Idle", "Init", AnimatorConditionMode::IfNot}}) {
        AnimatorTransition t;
        t.from = from;
        t.to = to;
        t.conditions = {{"Show", mode, 0.0f}};
        t.duration = 0.5f;
        slow->AddTransition(t);
    }
    View("Hud")->gameObject()->GetComponent<Animator>()->SetController(slow);
    Manager().ShowView(Config("Hud"));
    // Twice the blend time, so Hud is fully shown before the hide begins.
    StepSeconds(1.0);
    Manager().HideView(Config("Hud"));
    // Two frames of a half-second blend leave most of it still to run.
    Step(2);  // blending back to Init

    Manager().ShowView(Config("Hud"));
    // Guards the setup: if the animator were ready here, the show would not have to wait and the
    // test would prove nothing.
    ASSERT_FALSE(View("Hud")->Ready());
    Manager().HideView(Config("Hud"));
    // Long enough for the waiting show to come through if the hide had not cancelled it.
    StepSeconds(2.0);
    auto* group = View("Hud")->gameObject()->GetComponent<CanvasGroup>();
    EXPECT_FALSE(Visible("Hud"));
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    // Alpha alone is not enough: an invisible group that still blocked raycasts would swallow
    // touches meant for the screens below.
    EXPECT_FALSE(group->blocksRaycasts());
    EXPECT_FALSE(group->interactable());
}

class CameraManagerTest : public testsupport::EngineTest {};

TEST_F(CameraManagerTest, TheSelectedCameraGets100AndTheOneBeforeIt0) {
    auto* a = GameObject::Create("A")->AddComponent<VirtualCamera>();
    auto* b = GameObject::Create("B")->AddComponent<VirtualCamera>();
    CameraManager cameras;
    cameras.SetCamera(a);
    // Selecting b also sets a, which held the current priority until now, to 0.
    cameras.SetCamera(b);
    EXPECT_EQ(a->priority(), 0);
    EXPECT_EQ(b->priority(), CameraManager::kCurrentPriority);
    EXPECT_EQ(VirtualCamera::Current(), b);
    // A priority set by hand serves as a marker: selecting b again would put it back to the
    // current priority if the call did any work.
    b->SetPriority(7);
    cameras.SetCamera(b);  // already current: no priority changes
    EXPECT_EQ(b->priority(), 7);
    // Each camera appears once and in the order first selected, although b was selected twice.
    EXPECT_EQ(cameras.ComponentCameras(), (std::vector<VirtualCamera*>{a, b}));
    cameras.Reset();
    EXPECT_EQ(cameras.CurrentCamera(), nullptr);
    // Reset also lowers the current camera, including the 7 set by hand, so the sum is 0.
    EXPECT_EQ(a->priority() + b->priority(), 0);
}

}  // namespace
}  // namespace game
