/*
 * Drives the timing meter inside a running minigame scene: a test binds a meter with a sweep time
 * and two zone widths in percent, steps simulated time, then taps through SendResults or by
 * pressing the on-screen action button. Two subscriptions write into one list, so a test sees
 * which events fired and in what order, the placement before "finish". Time has to be stepped
 * between Bind and a check of the screen, because the meter is not up at once. The zones land at a
 * random place, so marker values are taken from the ranges the meter reports.
 */
#include "MinigameFixture.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/util/Random.h"
#include "flow/minigame/TimingMeterController.h"
#include "world/interaction/InteractionManager.h"

#include <gtest/gtest.h>

namespace game {
namespace {

/// The shipped meter screen under the UI root ("views/TimingMeter") in the fixture minigame,
/// over the tutorial that the run opened (the previous screen the meter returns to).
class TimingMeterTest : public flowtest::MinigameTest {
protected:
    static constexpr const char* kScreen = "UI MANAGER/Canvas/TimingMeter/";

    // The half second lets the opened tutorial settle before a test binds a meter, so there is a
    // screen to return to. The subscriptions are members because they must live as long as the
    // test body that reads the list.
    TimingMeterTest() {
        Open();
        StepSeconds(0.5);
        results = Meter().MeterResult.Subscribe([this](PLACEMENT p) { seen.push_back(PlacementName(p)); });
        finishes = TimingMeterController::MeterFinish.Subscribe([this] { seen.push_back("finish"); });
    }
    TimingMeterController& Meter() { return *TimingMeterController::Instance; }
    engine::Slider& Marker() { return *Meter().Marker(); }
    /// A tap with the marker at the value.
    void TapAt(float value) {
        // No time is stepped between placing the marker and judging it, so the sweep cannot move
        // it off the value first.
        Marker().SetValue(value);
        Meter().SendResults();
    }
    // Compares by pointer, so another interaction on offer, such as the run's own tap, does not
    // count.
    bool Offered() {
        for (IInteraction* i : InteractionManager::Instance->Interactions())
            if (i == Meter().GetInteraction()) return true;
        return false;
    }

    std::vector<std::string> seen;
    engine::Subscription results, finishes;
};

TEST_F(TimingMeterTest, ATapIsJudgedAgainstTheZonesWithATolerance) {
    // Okay 30 % with great 10 % centred in it: with the okay zone at s, [s, s+0.3] and [s+0.1, s+0.2].
    struct Case {
        float fromOkayStart;
        const char* result;
    };
    // The offsets bracket the tolerance: 0.095 is 0.005 short of the great zone and 0.209 is 0.009
    // past it, yet both are great, while 0.32 is 0.02 past the okay zone and misses. The tolerance
    // therefore lies between 0.009 and 0.02.
    const std::vector<Case> cases = {{0.095f, "GREAT"}, {0.15f, "GREAT"}, {0.209f, "GREAT"}, {0.305f, "OKAY"},
                                     {-0.009f, "OKAY"},  {0.32f, "MISS"},  {-0.02f, "MISS"}};
    // The zone start is random, so several seeds check that judging depends only on the distance
    // from it.
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        engine::Random::Seed(seed);
        Meter().Bind({2.0f, 30, 10});
        const float s = Meter().OkayRange().x;
        EXPECT_GE(s, 0.03f);
        // The bar's free stretch ends at 0.97, and 0.97 less the zone's width of 0.3 leaves 0.67
        // as the latest start.
        EXPECT_LE(s, 0.67f);
        EXPECT_NEAR(Meter().OkayRange().y - s, 0.3f, 1e-5);
        EXPECT_NEAR(Meter().GreatRange().x - s, 0.1f, 1e-5);
        for (const Case& c : cases) EXPECT_EQ(PlacementName(Meter().Judge(s + c.fromOkayStart)), c.result) << c.fromOkayStart;
        Meter().Stop();
    }
}

TEST_F(TimingMeterTest, TheTapOpensAfterItsCooldownAndItsResultShowsThenTheMeterClosesHalfASecondLater) {
    Meter().Bind({2.0f, 30, 10});
    StepSeconds(0.2);
    EXPECT_TRUE(Visible("TimingMeter"));
    EXPECT_TRUE(Offered());
    EXPECT_TRUE(Meter().GetInteraction()->OnCooldown()) << "no tap in the first 0.3 s";
    // Brings the time since Bind to 0.4 s, past the 0.3 s cooldown that the first 0.2 s was still
    // inside.
    StepSeconds(0.2);
    EXPECT_FALSE(Meter().GetInteraction()->OnCooldown());
    TapAt((Meter().GreatRange().x + Meter().GreatRange().y) / 2);
    EXPECT_EQ(Text(std::string(kScreen) + "Hit"), "GREAT!");
    EXPECT_EQ(driver.Find(std::string(kScreen) + "Hit")->GetComponent<engine::Text>()->color(), engine::Color::FromRgb(0, 255, 0));
    EXPECT_FALSE(Offered()) << "the tap is withdrawn";
    // 0.45 s after the tap is just short of the half second, so only the placement is in the list;
    // the next 0.3 s crosses it.
    StepSeconds(0.45);
    EXPECT_EQ(seen, (std::vector<std::string>{"GREAT"}));
    StepSeconds(0.3);
    EXPECT_EQ(seen, (std::vector<std::string>{"GREAT", "finish"}));
    StepSeconds(0.3);
    EXPECT_TRUE(Visible("TutorialView")) << "the previous screen returns";
    EXPECT_FALSE(Visible("TimingMeter"));
}

TEST_F(TimingMeterTest, InARunTheScreenShowsOverTheGameplayAndTheActionButtonsTapIsJudged) {
    PlayThroughIntro();
    Meter().Bind({2.0f, 30, 10});
    StepSeconds(0.4);
    EXPECT_TRUE(Visible("TimingMeter"));
    EXPECT_TRUE(Visible("MinigameGameplay")) << "the run's screen stays under the meter";
    EXPECT_TRUE(Visible("GameTimer"));
    const std::string button = "UI MANAGER/Canvas/PlayerControls/Controls/Action";
    // 0.02 into the okay zone is well before the great zone, which starts 0.1 in, so the result
    // can only be okay.
    Marker().SetValue(Meter().OkayRange().x + 0.02f);
    ASSERT_TRUE(driver.Press(button)) << "the meter covers no part of the action button";
    EXPECT_EQ(Text(std::string(kScreen) + "Hit"), "OKAY!");
    StepSeconds(0.8);
    EXPECT_EQ(seen, (std::vector<std::string>{"OKAY", "finish"}));
    EXPECT_FALSE(Visible("TimingMeter"));
    EXPECT_TRUE(Visible("MinigameGameplay"));
    EXPECT_TRUE(Visible("PlayerControls"));
    // The same button now has to reach the run's own interaction; the score of 10 shows that the
    // meter gave the button back.
    ASSERT_TRUE(driver.Press(button));
    EXPECT_EQ(Manager().TotalScore(), 10) << "the run's own tap is on the button again";
}

TEST_F(TimingMeterTest, APressOfTheActionButtonInTheFirstTenthsIsNotTakenAndTheTapStaysOpenForTheNext) {
    PlayThroughIntro();
    Meter().Bind({2.0f, 30, 10});
    StepSeconds(0.1);
    const std::string button = "UI MANAGER/Canvas/PlayerControls/Controls/Action";
    ASSERT_TRUE(Visible("TimingMeter"));
    ASSERT_TRUE(driver.Press(button)) << "a finger can press it";
    StepSeconds(0.1);
    EXPECT_TRUE(seen.empty()) << "inside the cooldown the press settles nothing";
    EXPECT_TRUE(Offered());
    EXPECT_FALSE(driver.Find(std::string(kScreen) + "Hit")->activeSelf());
    // This makes 0.35 s since Bind. Had the early press at 0.1 s restarted the 0.3 s cooldown, it
    // would last until 0.4 s and the next press would be refused too.
    StepSeconds(0.15);
    ASSERT_TRUE(driver.Press(button));
    EXPECT_EQ(seen.size(), 1u) << "the cooldown was not pushed back by the early press";
}

TEST_F(TimingMeterTest, AMeterStoppedBeforeItsScreenIsUpNeverShowsIt) {
    Meter().Bind({2.0f, 30, 10});
    // Stopped before a single frame has run, so a show that is still pending must be dropped as
    // well.
    Meter().Stop();
    StepSeconds(1.0);
    EXPECT_FALSE(Visible("TimingMeter"));
    EXPECT_FALSE(Meter().Visible());
    EXPECT_TRUE(Visible("TutorialView")) << "the screen below stays";
    EXPECT_FALSE(Offered());
    EXPECT_TRUE(seen.empty());
    Meter().Bind({2.0f, 30, 10});
    StepSeconds(0.2);
    EXPECT_TRUE(Visible("TimingMeter")) << "the next meter shows as usual";
}

TEST_F(TimingMeterTest, TheMarkerSweepsAcrossInItsSpeedAndComesBack) {
    engine::Random::Seed(2);
    Meter().Bind({2.0f, 30, 10});
    float highest = 0.0f, lowest = 1.0f;
    std::vector<float> values;
    // Samples 240 frames, enough for one crossing of the bar and the way back.
    for (int i = 0; i < 240; ++i) {
        Step();
        values.push_back(Marker().value());
    }
    // One way takes 2 s (120 frames); the next sweep runs the other way.
    const bool rising = values[10] > values[0];
    for (int i = 1; i < 120; ++i) EXPECT_EQ(values[i] > values[i - 1], rising) << i;
    // Starts at 122 rather than 120 because steps next to the turn may still go either way.
    for (int i = 122; i < 240; ++i) EXPECT_EQ(values[i] > values[i - 1], !rising) << i;
    for (float v : values) highest = std::max(highest, v), lowest = std::min(lowest, v);
    EXPECT_FLOAT_EQ(highest, 1.0f);
    // A frame covers about 1/120 of the bar, or 0.008, so the samples may stop that far short of
    // the low end.
    EXPECT_NEAR(lowest, 0.0f, 0.01f);
}

TEST_F(TimingMeterTest, AStoppedMeterClosesWithoutAResultAndLeavesNoTapBehind) {
    Meter().Bind({2.0f, 30, 10});
    StepSeconds(0.5);
    Meter().Stop();
    EXPECT_FALSE(Offered()) << "a later press of the action button must not report a stale result";
    StepSeconds(1.0);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(Visible("TimingMeter"));
}

TEST_F(TimingMeterTest, BindingAgainStopsTheSweepStillRunningSoOneTapFinishesOnce) {
    Meter().Bind({2.0f, 30, 10});
    StepSeconds(0.2);
    Meter().Bind({1.0f, 20, 5});
    StepSeconds(0.4);
    // The okay zone starts no earlier than 0.03, which is more than the tolerance away from 0, so
    // this misses wherever the zone landed.
    TapAt(0.0f);
    // Longer than the half-second close, so a second "finish" from the first sweep would have
    // shown up in the list.
    StepSeconds(1.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"MISS", "finish"}));
}

TEST_F(TimingMeterTest, AnOkayZoneWiderThanTheBarsFreeStretchIsKeptInsideIt) {
    // 94 % fills the stretch from 0.03 to 0.97 exactly, and 100 and 130 would overrun it. In each
    // case the zone starts at 0.03 and must still end by 0.97.
    for (int okay : {94, 100, 130}) {
        Meter().Bind({2.0f, okay, 10});
        EXPECT_NEAR(Meter().OkayRange().x, 0.03f, 1e-6f) << okay;
        EXPECT_LE(Meter().OkayRange().y, 0.97f + 1e-6f) << okay;
        Meter().Stop();
    }
}

}  // namespace
}  // namespace game
