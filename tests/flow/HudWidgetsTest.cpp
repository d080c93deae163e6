/*
 * Checks two HUD widgets on their own: a timer fill that can mirror itself on a world marker, and
 * a button that is pressed, held and released. Both are built in code under one shared canvas and
 * wired through SetFields, which names its targets by path, so objects and components must exist
 * before the fields are set. The timer is read straight after SetTime, without a step. The button
 * is driven by pointer events and stepped frames, and its callbacks are logged in order.
 */
#include "engine/core/GameObject.h"
#include "engine/input/UiInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "flow/hud/ChargeButton.h"
#include "flow/hud/TimerElement.h"
#include "support/EngineFixture.h"
#include "support/SetFields.h"
#include "world/markers/WaypointEntity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace game;

namespace {

const Color kGreen{0, 1, 0, 1};
const Color kRed{1, 0, 0, 1};

class HudWidgetsTest : public testsupport::EngineTest {
protected:
    /// A UI node under a screen canvas, centred on screen.
    GameObject* Node(const char* name) {
        // Made on first use and then shared; the "Canvas/..." paths used for wiring rely on there
        // being just one.
        if (!_canvas) {
            _canvas = GameObject::Create("Canvas");
            _canvas->AddComponent<RectTransform>();
            _canvas->AddComponent<Canvas>();
        }
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(_canvas->transform(), false);
        go->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
        return go;
    }
    // Points image, and marker if one is asked for, at the parts of the newest element. Without
    // onMarker, marker keeps its earlier value. The counter gives each element its own name,
    // because the fields find their targets by path and a test may make several.
    TimerElement* Countdown(bool countDown, bool onMarker) {
        std::string name = "Countdown" + std::to_string(++_made);
        GameObject* go = Node(name.c_str());
        auto* fill = go->AddComponent<Image>();
        auto* element = go->AddComponent<TimerElement>();
        testsupport::SetFields(*element, {{"_countDown", countDown}, {"_startColor", "#00FF00"}, {"_warningColor", "#FF0000"}});
        if (onMarker) {
            marker = GameObject::Create("Chest" + name)->AddComponent<WaypointEntity>();
            testsupport::SetFields(*element, {{"_waypointEntity", "Chest" + name + ":WaypointEntity"}});
        }
        image = fill;
        testsupport::SetFields(*element, {{"_fill", "Canvas/" + name + ":Image"}});
        return element;
    }

    Image* image = nullptr;
    WaypointEntity* marker = nullptr;

private:
    GameObject* _canvas = nullptr;
    int _made = 0;
};

TEST_F(HudWidgetsTest, ACountdownFillDrainsAndTurnsToTheWarningColourWithTenSecondsLeft) {
    struct Case {
        const char* name;
        bool countDown;
        float duration;
        float t;
        float fill;
        Color color;
    };
    // With a duration of 30, t = 20 leaves 10 seconds, so the fill is 10/30 and red; t = 19 leaves
    // 11 and is still green. Counting up fills 6/30 = 0.2, but the colour still goes by the 24
    // seconds left. A zero duration must not be divided by: it reads empty counting down and full
    // counting up, and is red both ways as no time is left.
    const Case cases[] = {
        {"ten seconds left", true, 30.0f, 20.0f, 1.0f / 3.0f, kRed},
        {"eleven seconds left", true, 30.0f, 19.0f, 11.0f / 30.0f, kGreen},
        {"counting up", false, 30.0f, 6.0f, 0.2f, kGreen},
        {"no duration counts down to nothing", true, 0.0f, 0.0f, 0.0f, kRed},
        {"no duration counts up to full", false, 0.0f, 0.0f, 1.0f, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimerElement* element = Countdown(c.countDown, true);
        element->SetDuration(c.duration);
        element->SetTime(c.t);
        EXPECT_NEAR(image->fillAmount(), c.fill, 1e-5f);
        EXPECT_EQ(image->color(), c.color);
        // The marker must carry the same fill and colour as the image on screen.
        EXPECT_NEAR(marker->Fill(), c.fill, 1e-5f);
        EXPECT_EQ(marker->Color(), c.color);
    }
}

TEST_F(HudWidgetsTest, ShowAndHideSwitchTheMarkerOrElseTheFillsObject) {
    TimerElement* onMarker = Countdown(true, true);
    onMarker->Hide();
    EXPECT_FALSE(marker->Enabled());
    // With a marker, the widget's own object has to stay on; without one, as below, that object is
    // what gets switched.
    EXPECT_TRUE(onMarker->gameObject()->activeSelf());
    onMarker->Show();
    EXPECT_TRUE(marker->Enabled());

    TimerElement* onScreen = Countdown(true, false);
    onScreen->Hide();
    EXPECT_FALSE(onScreen->gameObject()->activeSelf());
    onScreen->Show();
    EXPECT_TRUE(onScreen->gameObject()->activeSelf());
}

class ChargeButtonTest : public HudWidgetsTest {
protected:
    ChargeButtonTest() {
        GameObject* go = Node("Charge");
        fill = go->AddComponent<Image>();
        group = go->AddComponent<CanvasGroup>();
        button = go->AddComponent<ChargeButton>();
        testsupport::SetFields(*button, {{"_canvasGroup", "Canvas/Charge:CanvasGroup"}, {"_fillImage", "Canvas/Charge:Image"}});
        button->OnDown.AddListener([this] { calls.push_back("down"); });
        button->OnHold.AddListener([this] { calls.push_back("hold"); });
        button->OnRelease.AddListener([this] { calls.push_back("release"); });
        // The button asks these two callbacks for its state, so a test sets usable or progress and
        // steps a frame instead of telling the button directly.
        button->Bind([this] { return usable; }, [this] { return progress; });
    }
    // The centre of the screen, where Node places the 100 by 100 button, so the pointer lands on
    // it.
    void Down() { UiInput::Instance()->PointerDown({960, 540}); }
    void Up() { UiInput::Instance()->PointerUp({960, 540}); }
    size_t Holds() const { return static_cast<size_t>(std::count(calls.begin(), calls.end(), "hold")); }

    ChargeButton* button;
    CanvasGroup* group;
    Image* fill;
    bool usable = true;
    float progress = 0.25f;
    std::vector<std::string> calls;
};

TEST_F(ChargeButtonTest, HoldingFiresEveryFrameBetweenDownAndRelease) {
    // One hold for each of the three frames stepped with the finger down. The press adds none of
    // its own, and the two frames after the release add nothing.
    Down();
    Step(3);
    Up();
    Step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "hold", "hold", "hold", "release"}));
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);
}

TEST_F(ChargeButtonTest, ANotUsableButtonGreysAndIgnoresPressAndRelease) {
    usable = false;
    // The grey look follows usable on the next frame, not at the moment the flag changes.
    Step();
    EXPECT_FALSE(group->interactable());
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    Down();
    Step();
    Up();
    EXPECT_TRUE(calls.empty());
    usable = true;
    Step();
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

TEST_F(ChargeButtonTest, LiftingTheFingerWhileNotUsableStillEndsTheHold) {
    Down();
    Step();
    usable = false;
    // Lifting the finger now must clear the hold even though no release is reported. If the button
    // ignored it altogether, the three frames stepped once it is usable again would bring the
    // count to four holds instead of one.
    Up();
    usable = true;
    Step(3);
    EXPECT_EQ(Holds(), 1u) << "no finger down, no hold";
    EXPECT_FALSE(button->Holding());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "release"), 0);
}

}  // namespace
