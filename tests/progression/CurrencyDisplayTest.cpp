/*
 * Changes the coin balance, steps simulated time and reads what the counter shows: the counted-up
 * text, the signed pop-up, its fade and position, and the number of particles. The widget tree is
 * built from JSON, and its nodes are then looked up by name. The point where a pop-up appears is
 * static state of CurrencyDisplay, shared across instances, so it is reset before the widget is
 * built.
 */
#include "QuestViewFixture.h"

#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "progression/currency/CurrencyDisplay.h"

#include <gtest/gtest.h>

using namespace game;

namespace questtest {
namespace {

constexpr float kDt = 0.05f;

// Puts a RectTransform in front of the given components. An argument of empty braces arrives as
// null, which passes neither the object nor the array test, so such a node gets no further
// components or children.
Json Rect(const std::string& name, Json components = Json::array(), Json children = Json::array()) {
    Json list = Json::array({Json::object({{"type", "RectTransform"}})});
    // Nested braces around one component can turn into a plain object. Wrapping it makes the
    // insertion below add it as one entry.
    if (components.is_object()) components = Json::array({components});
    if (components.is_array()) list.insert(list.end(), components.begin(), components.end());
    Json node = {{"name", name}, {"components", list}};
    if (children.is_array() && !children.empty()) node["children"] = children;
    return node;
}

/// The coin counter with its pop-up (under a parent of its own) and its particle burst.
class CurrencyDisplayTest : public QuestViewTest {
protected:
    CurrencyDisplayTest() {
        Flags();
        CurrencyDisplay::ResetLabelPosition();
        // The burst does not play on awake, loop or emit over time, and its authored count is 1,
        // so larger counts seen in the tests come from the display. Particles live 3 seconds,
        // longer than the tests wait before counting them.
        display = testsupport::BuildFromJson<CurrencyDisplay>(Rect(
            "CoinCounter",
            {{{"type", "CurrencyDisplay"}, {"_currency", "Coins"}, {"_label", "./Amount:Text"}, {"_updateLabel", "./PopUps/PopUp:Text"},
              {"_updateGroup", "./PopUps/PopUp:CanvasGroup"}, {"_updateParticles", "./Burst:ParticleSystem"},
              {"_uiUpdateParticles", "./Burst:UiParticles"}, {"_defaultUpdatePosition", "./PopUps/Default:RectTransform"}}},
            Json::array({Rect("Amount", {{{"type", "Text"}}}),
                         Rect("PopUps", {}, Json::array({Rect("PopUp", {{{"type", "CanvasGroup"}}, {{"type", "Text"}}}),
                                                         Rect("Default", {}, {})})),
                         {{"name", "Burst"},
                          {"components",
                           {{{"type", "ParticleSystem"}, {"_playOnAwake", false}, {"_looping", false}, {"_duration", 0.5},
                             {"_rateOverTime", 0}, {"_startLifetime", 3}, {"_bursts", {{{"time", 0}, {"count", 1}}}}},
                            {{"type", "UiParticles"}}}}}})));
        // Moves the default point off the origin, so that a pop-up which ends there can be told
        // from one that never moved.
        Named("Default")->transform()->SetLocalPosition({0.0f, 50.0f, 0.0f});
        Step();
    }
    std::string Balance() { return TextOf(Named("Amount")); }
    std::string PopUp() { return TextOf(Named("PopUp")); }
    // The position is relative to PopUps, which is also the parent of Default, so the two can be
    // compared directly.
    glm::vec3 PopUpPosition() { return Named("PopUp")->transform()->localPosition(); }
    int Particles() { return Named("Burst")->GetComponent<engine::ParticleSystem>()->particleCount(); }
    void Seconds(double s) { StepSeconds(s, kDt); }

    CurrencyDisplay* display = nullptr;
};

TEST_F(CurrencyDisplayTest, TheFirstChangeCountsUpFromZeroAndLaterOnesPopUpTheSignedDifference) {
    coins->Set(1200);
    EXPECT_EQ(PopUp(), "") << "no pop-up for the first change";
    Seconds(0.25);
    // After 0.25 s the count is still running; at 0.6 s in total it has arrived.
    EXPECT_NE(Balance(), "1,200");
    Seconds(0.35);
    EXPECT_EQ(Balance(), "1,200");
    coins->Modify(25);
    EXPECT_EQ(PopUp(), "+25");
    Seconds(0.6);
    EXPECT_EQ(Balance(), "1,225");
    coins->Modify(-100);
    EXPECT_EQ(PopUp(), "-100");
    Seconds(0.6);
    coins->Set(coins->Value());  // a write that changes nothing
    // Zero does not count as a gain, so it takes the minus sign, and the new text replaces the
    // earlier "-100".
    EXPECT_EQ(PopUp(), "-0");
    Seconds(1.2);
    EXPECT_EQ(Balance(), "1,125");
    EXPECT_FLOAT_EQ(Named("PopUp")->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f) << "faded out again";
    EXPECT_EQ(PopUpPosition(), glm::vec3(0.0f, 50.0f, 0.0f)) << "it ends at the default point";
}

TEST_F(CurrencyDisplayTest, AGainBurstsItsAmountOrHalfOfItTwiceFromSixOn) {
    struct Case {
        int change;
        int particles;
    };
    // The first change is handled differently, so it is used up here. Nothing clears the particles
    // before the first case, so its expected 5 also shows that this change emitted none.
    coins->Set(100);
    Seconds(0.6);
    // From six on, the half is rounded up and emitted twice: 7 gives 4 + 4 = 8 and 11 gives 6 + 6
    // = 12, while 5 stays 5. A loss emits nothing.
    for (const Case& c : {Case{5, 5}, Case{7, 8}, Case{6, 6}, Case{11, 12}, Case{-20, 0}, Case{1, 1}}) {
        coins->Modify(c.change);
        Seconds(0.2);
        EXPECT_EQ(Particles(), c.particles) << "a change of " << c.change;
        // A case lasts 0.8 s and a particle 3 s, so without this the next count would include
        // leftovers.
        Named("Burst")->GetComponent<engine::ParticleSystem>()->Clear();
        Seconds(0.6);
    }
}

TEST_F(CurrencyDisplayTest, ACallersPointServesEveryChangeWithinHalfASecondThenTheDefaultReturns) {
    coins->Set(10);
    Seconds(0.6);
    engine::Transform* parent = Named("PopUps")->transform();
    // Moving the parent makes world and local positions differ. With ancestors at the origin,
    // unrotated and unscaled, the point (300, 200, 0) becomes (200, 200, 0) under PopUps.
    parent->SetLocalPosition({100.0f, 0.0f, 0.0f});
    const glm::vec3 chip{300.0f, 200.0f, 0.0f};
    const glm::vec3 expected = parent->InverseTransformPoint(chip);
    CurrencyDisplay::SetLabelPosition(chip, LabelPositionType::Screen);
    coins->Modify(10);
    Seconds(0.3);
    EXPECT_EQ(CurrencyDisplay::CurrentLabelPositionType(), LabelPositionType::Screen);
    coins->Modify(10);  // within the half second: the same point
    // By now the half second is over, so the type is back to Default, yet the pop-up stays at the
    // point it was given when it started.
    Seconds(1.1);
    EXPECT_NEAR(PopUpPosition().x, expected.x, 1e-3f);
    EXPECT_NEAR(PopUpPosition().y, expected.y, 1e-3f);
    EXPECT_EQ(CurrencyDisplay::CurrentLabelPositionType(), LabelPositionType::Default);
    coins->Modify(10);
    Seconds(1.1);
    EXPECT_EQ(PopUpPosition(), glm::vec3(0.0f, 50.0f, 0.0f));
}

}  // namespace
}  // namespace questtest
