/*
 * Drives a guard's awareness meter by hand and watches the HUD widget follow it through fades,
 * ring fill, colours and icon. The fixture builds both from JSON, and the widget finds the meter
 * by object name. Tests change the meter first and then step the engine, because the widget shows
 * a new level only as frames run.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "flow/hud/AwarenessUi.h"
#include "support/ContentSnippet.h"
#include "support/EngineFixture.h"
#include "world/stealth/AwarenessController.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

// These must match the hex colours given to the widget's states in the fixture below.
const Color kBlue{0, 0, 1, 1};
const Color kYellow{1, 1, 0, 1};
const Color kRed{1, 0, 0, 1};

/// A guard's meter (no senses: only alerts move it) and the HUD widget that shows it, with a
/// colour for each state.
class AwarenessUiTest : public testsupport::EngineTest {
protected:
    AwarenessUiTest() {
        // Built before the widget, whose JSON refers to this object as Guard:AwarenessController.
        // With no delay and a large amount, one later tick empties the meter.
        meter = testsupport::BuildWith<AwarenessController>("Guard", {{"_depleteDelay", 0.0}, {"_depleteAmount", 6000.0}});
        nlohmann::json ui = {
            {"type", "AwarenessUi"},
            {"_awareness", "Guard:AwarenessController"},
            {"_canvasGroup", "./:CanvasGroup"},
            {"_meter", "./Ring:Image"},
            {"_icon", "./Icon:Image"},
            {"_eyes", "eyes"},
            {"_ears", "ears"},
            {"_awareIcon", "aware"},
            {"_states", {{{"state", "UNAWARE"}, {"color", "#0000FF"}}, {{"state", "ALERT"}, {"color", "#FFFF00"}},
                         {{"state", "AWARE"}, {"color", "#FF0000"}}}}};
        nlohmann::json image = {{"type", "Image"}};
        // The widget sits on Meter, a child of the canvas object Hud. Paths that begin with "./"
        // start from Meter, so the names Ring and Icon here must agree with the references above
        // and with the lookups below.
        widget = testsupport::BuildFromJson<AwarenessUi>(
            {{"name", "Hud"},
             {"components", nlohmann::json::array({{{"type", "RectTransform"}}, {{"type", "Canvas"}}})},
             {"children",
              nlohmann::json::array(
                  {{{"name", "Meter"},
                    {"components", nlohmann::json::array({{{"type", "RectTransform"}}, {{"type", "CanvasGroup"}}, ui})},
                    {"children",
                     nlohmann::json::array(
                         {{{"name", "Ring"}, {"components", nlohmann::json::array({{{"type", "RectTransform"}}, image})}},
                          {{"name", "Icon"}, {"components", nlohmann::json::array({{{"type", "RectTransform"}}, image})}}})}}})}});
        group = widget->gameObject()->GetComponent<CanvasGroup>();
        ring = widget->transform()->Find("Ring")->gameObject()->GetComponent<Image>();
        icon = widget->transform()->Find("Icon")->gameObject()->GetComponent<Image>();
        Step();
    }
    // Raises the meter and ticks it once by hand. Stepping the engine does not drain it, so the
    // level holds until a test calls Tick, and a second Raise adds to the first.
    void Raise(float amount) {
        meter->Alert(amount);
        meter->Tick();
    }

    AwarenessController* meter;
    AwarenessUi* widget;
    CanvasGroup* group;
    Image* ring;
    Image* icon;
};

TEST_F(AwarenessUiTest, ItStaysInvisibleAtZeroAndFadesInWithinHalfASecond) {
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_EQ(ring->color(), kBlue);
    Raise(30.0f);
    Step();
    EXPECT_GT(group->alpha(), 0.0f);
    // A level of 30 fills 0.3 of the ring, which puts a full meter at 100.
    EXPECT_FLOAT_EQ(ring->fillAmount(), 0.3f);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

TEST_F(AwarenessUiTest, ItFadesAllTheWayOutOnceTheMeterIsEmpty) {
    Raise(30.0f);
    StepSeconds(0.6);
    meter->Tick();  // no hold and a steep decay: empty at once
    ASSERT_FLOAT_EQ(meter->CurrentAwareness(), 0.0f);
    // Just longer than one half-second fade, so a fade that began anew each frame would still be
    // visible.
    StepSeconds(0.55);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f) << "one fade, not one restarted every frame";
}

TEST_F(AwarenessUiTest, TheRingTakesTheColourOfTheStateAndAwareShowsItsPicture) {
    struct Case {
        float raise;
        Color color;
        const char* picture;
    };
    // The raises add up, so the order matters: 50 reaches ALERT with no picture, and 50 more make
    // 100, which is AWARE.
    const Case cases[] = {{50.0f, kYellow, ""}, {50.0f, kRed, "aware"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raise);
        Raise(c.raise);
        Step();
        EXPECT_EQ(ring->color(), c.color);
        EXPECT_EQ(icon->sprite(), c.picture);
    }
}

}  // namespace
