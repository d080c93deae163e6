/*
 * Drives a user interface by node path or label, as a finger would, and checks both what gets
 * pressed and why a press is refused. Two tests load the Menu scene from fixture content and the
 * others build small canvases in code. Presses reach buttons through their click listeners, and
 * refusals come back as an outcome whose reason is compared word for word. Drag and hold take game
 * time, so there the test advances the frames itself and counts them or reads the clock.
 */
#include "engine/Time.h"
#include "engine/core/SceneManager.h"
#include "engine/input/PointerHandlers.h"
#include "engine/serialization/Register.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiDriver.h"
#include "UiTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Global because the scene load creates the component that writes to it, and because run-time
// listeners add to the same list, which shows the order between them. The fixture empties it for
// each test.
std::vector<std::string> g_calls;

/// What the menu fixture's play button calls.
class ClickCounter : public Component {
public:
    void Add(int amount) { g_calls.push_back("Add " + std::to_string(amount)); }

    // Offers Add under its name, so that a button in scene data can call it with a stored
    // argument; the base class adds its own entries first.
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Add", &ClickCounter::Add);
    }
};

// Registers the class so that the Menu scene can name it.
ENGINE_COMPONENT(ClickCounter);

/// A hold-to-charge button: remembers when the finger went down and came up.
class HoldTimes : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    // -1 stands for "not yet", a value that game time, counted up from zero, does not take.
    double downAt = -1, upAt = -1;
    void OnPointerDown(PointerEventData&) override { downAt = Time::time; }
    void OnPointerUp(PointerEventData&) override { upAt = Time::time; }
};

/// A piece that can be picked up and dropped: remembers where the finger let it go.
class Draggable : public Component, public IDragHandler, public IEndDragHandler {
public:
    // Starts at a point no test drops on, so a drag that never ends cannot pass.
    glm::vec2 droppedAt{-1.0f};
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData& eventData) override { droppedAt = eventData.position; }
};

class UiDriverTest : public uitest::UiTest {
protected:
    UiDriverTest() : UiTest(Engine::Options{testsupport::FixtureContent("ui")}) { g_calls.clear(); }
    UiDriver driver;
};

TEST_F(UiDriverTest, AnAuthoredButtonCallsItsTargetThenRunTimeListeners) {
    ASSERT_TRUE(SceneManager::Instance().LoadSceneNow("Menu"));
    Step();
    auto* play = driver.Find("Canvas/Panel/Play")->GetComponent<Button>();
    play->onClick.AddListener([] { g_calls.push_back("listener"); });

    // One press runs the authored call first and the listener second.
    ASSERT_TRUE(driver.Press("Canvas/Panel/Play"));
    // Removes what was added at run time; the authored call stays, which the third entry, "Add 2",
    // proves.
    play->onClick.RemoveAllListeners();
    ASSERT_TRUE(driver.PressText("Play!"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Add 2", "listener", "Add 2"}));

    // The toggle starts on in the scene, so one press turns it off.
    ASSERT_TRUE(driver.Press("Canvas/Panel/Music"));
    EXPECT_FALSE(driver.Find("Canvas/Panel/Music")->GetComponent<Toggle>()->isOn());
    // Text gives the string with its markup, whereas DumpTree prints the same title without it.
    EXPECT_EQ(driver.Text("Canvas/Panel/Title"), "Main <size=20>menu</size>");
}

TEST_F(UiDriverTest, DumpTreeShowsTheVisibleTreeWithWhatItShows) {
    ASSERT_TRUE(SceneManager::Instance().LoadSceneNow("Menu"));
    Step();
    // Two spaces of indent per level, a text in quotes, and a control's kind and state in
    // brackets.
    EXPECT_EQ(driver.DumpTree(),
              "Canvas\n"
              "  Panel\n"
              "    Title \"Main menu\"\n"
              "    Play [Button]\n"
              "      Label \"Play!\"\n"
              "    Music [Toggle on]\n"
              "      Check\n"
              "    Energy [Image fill 0.25]\n");

    auto* panel = driver.Find("Canvas/Panel")->GetComponent<CanvasGroup>();
    // Alpha is printed when it is not 1. The inactive toggle drops out together with its child,
    // and at alpha 0 the panel takes its whole subtree out of the dump.
    panel->SetAlpha(0.5f);
    driver.Find("Canvas/Panel/Music")->SetActive(false);
    driver.Find("Canvas/Panel/Play")->GetComponent<Button>()->SetInteractable(false);
    EXPECT_EQ(driver.DumpTree(),
              "Canvas\n"
              "  Panel (alpha 0.5)\n"
              "    Title \"Main menu\"\n"
              "    Play [Button disabled]\n"
              "      Label \"Play!\"\n"
              "    Energy [Image fill 0.25]\n");
    panel->SetAlpha(0);
    EXPECT_EQ(driver.DumpTree(), "Canvas\n");
}

TEST_F(UiDriverTest, APressIsRefusedWhereAFingerCouldNotPress) {
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    // All the buttons share one counter, so a zero after the refusals shows that none of them
    // clicked.
    auto button = [&](const std::string& name, Component* parent, glm::vec2 at) {
        Button* b = MakeButton(name, parent, at);
        b->onClick.AddListener([&] { ++clicks; });
        return b;
    };
    // Alpha 0 sits on the parent, so the button has to be refused for a group it does not carry
    // itself.
    MakeRect("Faded", canvas, {-600, 300})->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0);
    button("Button", driver.Find("Canvas/Faded")->GetComponent<RectTransform>(), {0, 0});
    button("Disabled", canvas, {-300, 300})->SetInteractable(false);
    button("Locked", canvas, {0, 300})->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
    button("Ghost", canvas, {300, 300})->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    button("Hidden", canvas, {600, 300})->gameObject()->SetActive(false);
    button("Covered", canvas, {-300, 0});
    // Created after the button and therefore on top of it. 50 x 50 is enough, because the press
    // aims at the button's centre.
    MakeImage("Overlay", canvas, {-300, 0}, {50, 50});
    button("Away", canvas, {2000, 0});
    // It has a button but no graphic, so a raycast finds nothing to hit.
    MakeRect("Bare", canvas, {0, -300})->gameObject()->AddComponent<Button>();
    // It lacks a graphic too, yet the reason names the missing handler, so that is looked at
    // before the raycast.
    MakeRect("Plain", canvas, {300, -300});
    button("Fine", canvas, {0, 0});

    const std::pair<const char*, const char*> refused[] = {
        {"Canvas/Nowhere", "no object at 'Canvas/Nowhere'"},
        {"Canvas/Faded/Button", "'Canvas/Faded/Button' is invisible (alpha 0)"},
        {"Canvas/Disabled", "'Canvas/Disabled' is not interactable"},
        {"Canvas/Locked", "a canvas group above 'Canvas/Locked' is not interactable"},
        {"Canvas/Ghost", "a canvas group above 'Canvas/Ghost' blocks no raycasts"},
        {"Canvas/Hidden", "'Canvas/Hidden' is not active"},
        {"Canvas/Covered", "'Canvas/Covered' is covered by 'Canvas/Overlay'"},
        {"Canvas/Away", "'Canvas/Away' is off screen at (2960, 540)"},
        {"Canvas/Bare", "nothing at 'Canvas/Bare' catches a press (no raycast target)"},
        {"Canvas/Plain", "'Canvas/Plain' has nothing to press"},
    };
    for (const auto& [path, reason] : refused) {
        SCOPED_TRACE(path);
        UiDriver::Outcome outcome = driver.Press(path);
        EXPECT_FALSE(outcome);
        EXPECT_EQ(outcome.reason, reason);
    }
    EXPECT_EQ(clicks, 0);
    // The same set-up does click when nothing is in the way, so the refusals are not down to a
    // dead canvas.
    EXPECT_TRUE(driver.Press("Canvas/Fine"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiDriverTest, PressTextTakesTheButtonAFingerCanReach) {
    Canvas* canvas = MakeCanvas();
    std::vector<std::string> pressed;
    Button* hidden = MakeButton("Old", canvas, {0, 200}, "OK");
    hidden->onClick.AddListener([&] { pressed.push_back("Old"); });
    // The first match is invisible, so the search has to go on to the next button with the same
    // label.
    hidden->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0);
    MakeButton("New", canvas, {0, -200}, "OK")->onClick.AddListener([&] { pressed.push_back("New"); });

    EXPECT_TRUE(driver.PressText("OK"));
    EXPECT_EQ(pressed, (std::vector<std::string>{"New"}));
    EXPECT_EQ(driver.PressText("Cancel").reason, "no button reads 'Cancel'");
}

TEST_F(UiDriverTest, PressTextPressesTheButtonItFoundWhereSameNamedButtonsShareAPath) {
    Canvas* canvas = MakeCanvas();
    std::vector<std::string> pressed;
    Button* claimed = MakeButton("Claim", canvas, {-300, 0}, "Claim");
    claimed->onClick.AddListener([&] { pressed.push_back("first"); });
    // Both buttons answer to the path "Canvas/Claim". Looking the path up again after the text
    // search could land on this disabled one, so the press must go to the object that was found.
    claimed->SetInteractable(false);
    MakeButton("Claim", canvas, {300, 0}, "Claim")->onClick.AddListener([&] { pressed.push_back("second"); });

    EXPECT_TRUE(driver.PressText("Claim"));
    EXPECT_EQ(pressed, (std::vector<std::string>{"second"}));
}

TEST_F(UiDriverTest, DragToPutsTheFingerDownOnOneNodeAndLiftsItOnTheCentreOfAnother) {
    Canvas* canvas = MakeCanvas();
    auto* piece = MakeImage("Piece", canvas, {-400, 0})->gameObject()->AddComponent<Draggable>();
    MakeRect("Bag", canvas, {300, 200});
    MakeRect("Far", canvas, {3000, 0});
    MakeRect("Gone", canvas)->gameObject()->SetActive(false);
    // As drag targets these are turned down up front, before any finger goes down.
    const std::pair<const char*, const char*> refused[] = {
        {"Canvas/Nowhere", "no object at 'Canvas/Nowhere'"},
        {"Canvas/Gone", "'Canvas/Gone' is not active"},
        {"Canvas/Far", "'Canvas/Far' is off screen at (3960, 540)"},
    };
    UiDriver::Task task;
    for (const auto& [target, reason] : refused) EXPECT_EQ(driver.StartDragTo("Canvas/Piece", target, 0.5f, task).reason, reason);
    // The start needs something that catches the press. The bag has no graphic and fails here, but
    // it serves as a target below.
    EXPECT_EQ(driver.StartDragTo("Canvas/Bag", "Canvas/Piece", 0.5f, task).reason, "nothing at 'Canvas/Bag' catches a press (no raycast target)");

    ASSERT_TRUE(driver.StartDragTo("Canvas/Piece", "Canvas/Bag", 0.5f, task));
    int frames = 0;
    // The task moves the drag on by one frame per call and returns true when it is done. 0.5
    // seconds at 0.125 a frame makes four unfinished calls; the limit of 100 stops a drag that
    // never ends.
    for (; frames < 100 && !task(); ++frames) Step(1, 0.125f);
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(piece->droppedAt, glm::vec2(960 + 300, 540 + 200));
}

TEST_F(UiDriverTest, HoldKeepsTheFingerDownForItsGameTime) {
    Canvas* canvas = MakeCanvas();
    auto* times = MakeImage("Charge", canvas)->gameObject()->AddComponent<HoldTimes>();
    // Puts the clock at 0.25 first, so that the recorded times cannot be mistaken for a start at
    // zero.
    Step(2, 0.125f);
    // Hold calls the function again and again until its time has passed: four frames take the
    // clock from 0.25 to 0.75. Steps of 0.125 are exact in binary, so the sums carry no rounding.
    ASSERT_TRUE(driver.Hold("Canvas/Charge", 0.5f, [&] { Step(1, 0.125f); }));
    EXPECT_DOUBLE_EQ(times->downAt, 0.25);
    EXPECT_DOUBLE_EQ(times->upAt, 0.75);
}

}  // namespace
