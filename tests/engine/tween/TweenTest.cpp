/*
 * Runs tweens frame by frame on game time and compares the driven values with numbers worked out
 * by hand. A test builds objects, starts tweens on them through static factory functions, then
 * steps the engine, which advances them; the returned handles set easing, loops and delays, and
 * pause, kill or complete. Some rules recur: a start value is read when a tween begins to run,
 * finished tweens drop out, and destroying a target ends its tween without completion. The easing
 * formulas are also checked alone.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/routines/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenModule.h"
#include "engine/tween/TweenSequence.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/Log.h"
#include "engine/util/NumberText.h"
#include "engine/util/Random.h"
#include "support/EngineFixture.h"
#include "support/ExpectNear.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Frames of 1/8 s keep the sums exact.
constexpr float kDt = 0.125f;

class TweenTest : public testsupport::EngineTest {
protected:
    // Eight frames make one second, so Frame(4) is half of a one-second tween.
    void Frame(int n = 1) { Step(n, kDt); }
    CanvasGroup* Group(const char* name = "Panel") { return GameObject::Create(name)->AddComponent<CanvasGroup>(); }
};

TEST_F(TweenTest, AFadeRunsOnGameTimeWithItsEase) {
    CanvasGroup* group = Group();
    auto fade = Tweening::Fade(group, 0, 1)->SetEase(Ease::InQuad);
    int completions = 0;
    fade->OnComplete([&] { ++completions; });
    Frame(4);
    EXPECT_FLOAT_EQ(group->alpha(), 0.75f);  // 1 - 0.5 squared
    Frame(4);
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    EXPECT_TRUE(fade->IsComplete());
    // Half a second past the end: a tween still being updated would count another completion or
    // stay in the module's active list.
    Frame(4);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(TweenModule::Instance()->ActiveCount(), 0u);

    Image* image = GameObject::Create("Icon")->AddComponent<Image>();
    Tweening::Fade(image, 0.5f, 0.5f)->SetEase(Ease::Linear)->SetDelay(0.25f);
    Frame(2);
    EXPECT_FLOAT_EQ(image->color().a, 1);  // still waiting
    Frame(2);
    EXPECT_FLOAT_EQ(image->color().a, 0.75f);
}

TEST_F(TweenTest, CountersRoundAndCurvesShapeThem) {
    std::vector<int> shown;
    // The exact values go up by 12.5 and halves round up: 12.5 gives 13 and 62.5 gives 63, where
    // rounding to even would give 12 and 62.
    Tweening::Value(0, 100, 1, [&](int v) { shown.push_back(v); })->SetEase(Ease::Linear);
    Frame(8);
    EXPECT_EQ(shown, (std::vector<int>{13, 25, 38, 50, 63, 75, 88, 100}));

    float value = 0;
    Tweening::Value(0.0f, 10.0f, 1, [&](float v) { value = v; })->SetEase(AnimationCurve::Linear(0, 0, 1, 2));
    Frame(2);
    EXPECT_FLOAT_EQ(value, 5);  // the curve doubles the progress
}

TEST_F(TweenTest, LoopsYoyoRestartAndIncrement) {
    struct Case {
        LoopType type;
        std::vector<float> expected;  // after each half second
    };
    // Two one-second passes, read every half second. A moment on the boundary belongs to the next
    // pass, so Restart reads 0 after one second, but the last pass holds its end value. The fifth
    // reading comes after the end and must not move. Incremental starts its second pass from 10
    // and so reaches 20.
    const Case cases[] = {
        {LoopType::Restart, {5, 0, 5, 10, 10}},
        {LoopType::Yoyo, {5, 10, 5, 0, 0}},
        {LoopType::Incremental, {5, 10, 15, 20, 20}},
    };
    for (const auto& c : cases) {
        float value = -1;
        Tweening::Value(0.0f, 10.0f, 1, [&](float v) { value = v; })->SetEase(Ease::Linear)->SetLoops(2, c.type);
        std::vector<float> seen;
        for (int i = 0; i < 5; ++i) {
            Frame(4);
            seen.push_back(value);
        }
        EXPECT_EQ(seen, c.expected) << static_cast<int>(c.type);
    }
}

TEST_F(TweenTest, KillByTargetCompleteAndDyingWithTheTarget) {
    CanvasGroup* a = Group("A");
    CanvasGroup* b = Group("B");
    int completions = 0;
    Tweening::Fade(a, 0, 1)->OnComplete([&] { ++completions; });
    Tweening::Fade(a, 0, 2);
    auto onB = Tweening::Fade(b, 0, 1)->SetEase(Ease::Linear);
    Frame(2);
    // A killed tween leaves its target at the value it had reached: no jump to the end and no
    // completion call.
    float left = a->alpha();
    EXPECT_EQ(Tweening::Kill(a), 2);
    EXPECT_FALSE(Tweening::IsTweening(a));
    Frame(2);
    EXPECT_FLOAT_EQ(a->alpha(), left);
    EXPECT_FLOAT_EQ(b->alpha(), 0.5f);
    EXPECT_EQ(completions, 0);

    EXPECT_EQ(Tweening::Complete(b), 1);
    EXPECT_FLOAT_EQ(b->alpha(), 0);
    EXPECT_TRUE(onB->IsComplete());

    Transform* t = GameObject::Create("Mover")->transform();
    auto move = Tweening::Move(t, {10, 0, 0}, 1)->OnComplete([&] { ++completions; });
    Frame();
    // With its target gone the tween is done but not complete, so the completion callback stays
    // silent, even when Complete is called on the handle later.
    Object::Destroy(t->gameObject());
    Frame(10);
    EXPECT_TRUE(move->IsDone());
    EXPECT_FALSE(move->IsComplete());
    EXPECT_EQ(completions, 0);
    move->Complete();  // nothing left to drive
    EXPECT_EQ(completions, 0);
}

// Waits for a tween inside a routine and records when it got control back. The handle is passed by
// value, so the suspended routine holds its own copy for as long as it waits.
class AwaitsATween : public Component {
public:
    bool done = false;
    double doneAt = -1;
    Routine Run(TweenPtr tween) {
        co_await tween;
        done = true;
        doneAt = Time::time;
    }
};

TEST_F(TweenTest, RoutinesCanAwaitATween) {
    auto* waiter = GameObject::Create("Waiter")->AddComponent<AwaitsATween>();
    CanvasGroup* group = Group();
    waiter->StartRoutine(waiter->Run(Tweening::Fade(group, 0, 0.5f)));
    Frame(3);
    EXPECT_FALSE(waiter->done);
    Frame(2);  // the tween ends in the fourth frame; the routine resumes in the next
    EXPECT_TRUE(waiter->done);
    EXPECT_DOUBLE_EQ(waiter->doneAt, 0.625);

    auto* killed = GameObject::Create("Waiter2")->AddComponent<AwaitsATween>();
    // A loop count of -1 repeats without end, and 20 frames cover two and a half passes. It takes
    // the kill to release the routine, so a wait ends when the tween is over, whether or not it
    // completed.
    auto forever = Tweening::Fade(group, 1, 1)->SetLoops(-1, LoopType::Yoyo);
    killed->StartRoutine(killed->Run(forever));
    Frame(20);
    EXPECT_FALSE(killed->done);
    forever->Kill();
    Frame();
    EXPECT_TRUE(killed->done);
}

TEST_F(TweenTest, TransformsPunchMoveAlongPathsAndRects) {
    Transform* t = GameObject::Create("Thing")->transform();
    t->SetLocalScale(glm::vec3(1));
    // 0.4 s is not a whole number of frames: the fourth frame ends at 0.5 s, past the end, and the
    // scale still has to be exactly the start value.
    auto punch = Tweening::PunchScale(t, glm::vec3(0.5f), 0.4f);
    Frame();
    EXPECT_NE(t->localScale(), glm::vec3(1));
    Frame(3);
    EXPECT_TRUE(punch->IsComplete());
    EXPECT_EQ(t->localScale(), glm::vec3(1));  // a punch ends where it started

    t->SetPosition({0, 0, 0});
    // The path starts from the current position, so it is 10 + 10 = 20 units long and 2 s cover 10
    // units a second. Eight frames reach the corner and twelve are halfway up the second leg.
    Tweening::Path(t, {{10, 0, 0}, {10, 10, 0}}, 2)->SetEase(Ease::Linear);
    Frame(8);
    EXPECT_EQ(t->position(), glm::vec3(10, 0, 0));  // half the length at half the time
    Frame(4);
    EXPECT_EQ(t->position(), glm::vec3(10, 5, 0));
    Frame(4);
    EXPECT_EQ(t->position(), glm::vec3(10, 10, 0));

    Tweening::Path(t, {{0, 10, 0}, {0, 0, 0}}, 1, PathType::CatmullRom);
    Frame(8);
    EXPECT_NEAR(glm::length(t->position()), 0, 1e-5f);

    auto* rect = GameObject::Create("Rect")->AddComponent<RectTransform>();
    Tweening::AnchorPosX(rect, 100, 0.5f)->SetEase(Ease::Linear);
    Tweening::Size(rect, {200, 50}, 0.5f)->SetEase(Ease::Linear);
    Frame(2);
    EXPECT_EQ(rect->anchoredPosition(), glm::vec2(50, 0));
    EXPECT_EQ(rect->sizeDelta(), glm::vec2(150, 75));
}

TEST_F(TweenTest, APathAtASpeedTakesItsTimeFromItsLengthAndNamesEveryPointInTurnEachLoop) {
    Transform* t = GameObject::Create("Car")->transform();
    t->SetPosition({0, 0, 0});
    std::vector<int> heard;
    // Point 0 is the place where the object stands at the start, so the two listed points are
    // heard as 1 and 2.
    auto tween = Tweening::PathAtSpeed(t, {{4, 0, 0}, {4, 0, 4}}, 4.0f, [&](int point) { heard.push_back(point); });
    tween->SetLoops(-1);
    Frame(4);
    EXPECT_EQ(t->position(), glm::vec3(2, 0, 0));
    EXPECT_FLOAT_EQ(tween->Duration(), 2.0f) << "8 units at 4 a second";
    EXPECT_EQ(heard, (std::vector<int>{0}));
    Frame(6);
    EXPECT_EQ(t->position(), glm::vec3(4, 0, 1));
    EXPECT_EQ(heard, (std::vector<int>{0, 1}));
    // The second loop begins at the start again, after the last point was heard.
    Frame(7);
    EXPECT_EQ(t->position(), glm::vec3(0.5f, 0, 0));
    EXPECT_EQ(heard, (std::vector<int>{0, 1, 2, 0}));
    tween->Pause();
    Frame(4);
    EXPECT_EQ(t->position(), glm::vec3(0.5f, 0, 0));
    tween->Play();
    Frame(4);
    EXPECT_EQ(t->position(), glm::vec3(2.5f, 0, 0));
}

TEST_F(TweenTest, AJumpRisesItsPowerAboveTheLineAtEveryHopsMiddleAndLandsOnTheEnd) {
    struct Case {
        const char* name;
        bool local;
        float power;
        int jumps;
        float duration;
        float delay;
    };
    // The times are chosen so that delays, hop middles and landings fall on whole frames: half of
    // the 0.75 s hop is 0.375 s, or three frames. A time between frames would be read at the wrong
    // height.
    const Case cases[] = {
        {"one high hop", false, 2.0f, 1, 1.5f, 0.0f},
        {"three hops after a delay", false, 1.0f, 3, 1.5f, 0.25f},
        {"in the parent's space", true, 2.0f, 1, 0.75f, 0.0f},
        {"no jumps still hops once", false, 0.5f, 0, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The parent stands away from the origin so that local and world positions differ; a jump
        // in the wrong space would be off by (10, 5, 0).
        Transform* parent = GameObject::Create("Crate")->transform();
        parent->SetPosition({10, 5, 0});
        Transform* t = GameObject::Create("Egg")->transform();
        t->SetParent(parent, false);
        const glm::vec3 start(0, 0, 0);
        const glm::vec3 end(4, 2, 0);
        auto position = [&] { return c.local ? t->localPosition() : t->position(); };
        if (c.local) {
            t->SetLocalPosition(start);
        } else {
            t->SetPosition(start);
        }
        auto jump = (c.local ? Tweening::JumpLocal(t, end, c.power, c.jumps, c.duration)
                             : Tweening::Jump(t, end, c.power, c.jumps, c.duration))
                        ->SetEase(Ease::Linear)
                        ->SetDelay(c.delay);
        StepSeconds(c.delay, kDt);
        EXPECT_EQ(position(), start) << "still during the delay";

        const int hops = std::max(1, c.jumps);
        const float hop = c.duration / static_cast<float>(hops);
        float elapsed = 0.0f;
        // Steps just the time left since the previous reading, so the times asked for must rise.
        auto at = [&](float time) {
            StepSeconds(time - elapsed, kDt);
            elapsed = time;
            return position();
        };
        for (int h = 0; h < hops; ++h) {
            const float middle = (static_cast<float>(h) + 0.5f) * hop;
            // The straight line gives the base and the power is added on y. The first case has its
            // middle at 0.75 of 1.5 s: the line is at (2, 1, 0) and the jump at (2, 3, 0).
            const glm::vec3 line = start + (end - start) * (middle / c.duration);
            testsupport::ExpectNear(at(middle), line + glm::vec3(0, c.power, 0));
            if (h + 1 < hops) {
                const float landing = static_cast<float>(h + 1) * hop;
                testsupport::ExpectNear(at(landing), start + (end - start) * (landing / c.duration));
            }
        }
        EXPECT_FALSE(jump->IsComplete());
        EXPECT_EQ(at(c.duration), end);
        EXPECT_TRUE(jump->IsComplete());
        Object::Destroy(parent->gameObject());
        Frame();
    }
}

TEST_F(TweenTest, ARotationShakeStaysWithinItsStrengthFadesAndEndsWhereItStarted) {
    struct Case {
        const char* name;
        glm::vec3 strength;
        float duration;
        int vibrato;
        float randomness;
        float limit;  // the largest turn away from the start, in degrees
    };
    const Case cases[] = {
        {"about every axis", glm::vec3(35.0f), 0.25f, 10, 90.0f, 35.0f},
        {"about the depth axis only", {0.0f, 0.0f, 15.0f}, 3.0f, 15, 20.0f, 15.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fixed seed gives the same swings in each run, so the limits below cannot pass one time
        // and fail the next.
        Random::Seed(42);
        Transform* t = GameObject::Create("Trash")->transform();
        const glm::quat start = Transform::FromEuler({0, 30, 0});
        t->SetLocalRotation(start);
        auto shake = Tweening::ShakeRotation(t, c.strength, c.duration, c.vibrato, c.randomness);
        std::vector<float> angles;
        // Samples at the fixture's default step. Frames of kDt would give the 0.25 s case two
        // samples, and a fifth of two is no samples to compare.
        while (shake->IsActive()) {
            Step();
            // The turn from the start in the object's own axes: the start orientation times this
            // offset is the current one.
            const glm::quat offset = glm::inverse(start) * t->localRotation();
            angles.push_back(glm::degrees(glm::angle(offset)));
            if (c.strength.x == 0.0f) {
                // Turned about its own depth axis and nothing else.
                EXPECT_NEAR(offset.x, 0.0f, 1e-6f);
                EXPECT_NEAR(offset.y, 0.0f, 1e-6f);
            }
        }
        EXPECT_LE(*std::max_element(angles.begin(), angles.end()), c.limit + 1e-3f);
        EXPECT_GT(*std::max_element(angles.begin(), angles.end()), 0.5f * c.limit) << "it does shake";
        const size_t fifth = angles.size() / 5;
        EXPECT_LT(*std::max_element(angles.end() - static_cast<long>(fifth), angles.end()),
                  *std::max_element(angles.begin(), angles.begin() + static_cast<long>(fifth)))
            << "the swings fade out";
        EXPECT_TRUE(shake->IsComplete());
        EXPECT_EQ(t->localRotation(), start);
    }
}

TEST_F(TweenTest, AShakeDrawsItsSwingsFromTheGamesRandomness) {
    // Reseeds, starts a shake on a new object and reads it after one frame. Shakes from earlier
    // calls are still running by then, so equal results also need them not to disturb the new
    // one's draws.
    auto rotationAfter = [&](uint64_t seed) {
        Random::Seed(seed);
        Transform* t = GameObject::Create("Sink")->transform();
        Tweening::ShakeRotation(t, 35.0f, 1.0f, 10, 90.0f, false);
        Frame();
        return t->localRotation();
    };
    EXPECT_EQ(rotationAfter(7), rotationAfter(7));
    EXPECT_NE(rotationAfter(7), rotationAfter(8));
}

TEST_F(TweenTest, APathAtASpeedCanFaceAPointAShareOfThePathAhead) {
    Transform* t = GameObject::Create("Car")->transform();
    t->SetPosition({0, 0, 0});
    // 10 units along x, then 10 up a ramp; 4 a second, looking a fifth of the 20 ahead.
    auto tween = Tweening::PathAtSpeedLookingAhead(t, {{10, 0, 0}, {16, 8, 0}}, 4.0f, 0.2f);
    auto facing = [&] { return t->forward(); };
    StepSeconds(0.5, kDt);
    testsupport::ExpectNear(t->position(), {2, 0, 0});
    testsupport::ExpectNear(facing(), {1, 0, 0});
    // The point ahead is at 12 of 20. Going 2 up the ramp, whose direction is (0.6, 0.8), adds
    // (1.2, 1.6) to the corner at x = 10.
    StepSeconds(1.5, kDt);
    // At 8 along; 4 ahead is 2 past the corner, up the ramp.
    testsupport::ExpectNear(t->position(), {8, 0, 0});
    testsupport::ExpectNear(facing(), glm::normalize(glm::vec3(11.2f, 1.6f, 0) - glm::vec3(8, 0, 0)));
    // Now at 18, the point 4 ahead would lie past the end at 20, so the end itself is used.
    StepSeconds(2.5, kDt);
    // Near the end it faces the last point, full 3D.
    testsupport::ExpectNear(facing(), glm::normalize(glm::vec3(6, 8, 0)));
    // At the end no distance is left to face along, so the last direction has to be kept.
    StepSeconds(1.0, kDt);
    EXPECT_TRUE(tween->IsComplete());
    testsupport::ExpectNear(t->position(), {16, 8, 0});
    testsupport::ExpectNear(facing(), glm::normalize(glm::vec3(6, 8, 0)));
    EXPECT_FLOAT_EQ(tween->Duration(), 5.0f);
}

TEST_F(TweenTest, AMoveAtASpeedTakesTheDistanceOverTheSpeedAndPausesAndDiesAsAnyTween) {
    Transform* t = GameObject::Create("Car")->transform();
    t->SetPosition({0, 0, 0});
    int completions = 0;
    auto drive = Tweening::MoveAtSpeed(t, {0, 0, 6}, 4.0f)->OnComplete([&] { ++completions; });
    Frame(4);
    EXPECT_FLOAT_EQ(drive->Duration(), 1.5f);
    EXPECT_EQ(t->position(), glm::vec3(0, 0, 2)) << "linear";
    drive->Pause();
    Frame(4);
    EXPECT_EQ(t->position(), glm::vec3(0, 0, 2));
    drive->Play();
    Frame(4);
    EXPECT_EQ(t->position(), glm::vec3(0, 0, 4));
    EXPECT_EQ(Tweening::Kill(t), 1);
    Frame(8);
    EXPECT_EQ(t->position(), glm::vec3(0, 0, 4));
    EXPECT_EQ(completions, 0);

    // Measured from where it is once its delay is over.
    auto late = Tweening::MoveAtSpeed(t, {0, 0, 0}, 4.0f)->SetDelay(0.25f);
    // Moved after the tween was made but before its delay ends. Measuring from the old z of 4
    // would give 1 s; from 2 it is 0.5 s.
    t->SetPosition({0, 0, 2});
    Frame(2);
    EXPECT_FLOAT_EQ(late->Duration(), 0.5f);
    Frame(4);
    EXPECT_TRUE(late->IsComplete());
    EXPECT_EQ(t->position(), glm::vec3(0, 0, 0));

    // Distance over a speed of 0 gives no usable duration. The move logs an error during the call,
    // so the capture must exist before it, and then reaches its target and completes on the next
    // frame.
    LogCapture log;
    auto stuck = Tweening::MoveAtSpeed(t, {0, 0, 3}, 0.0f)->OnComplete([&] { ++completions; });
    EXPECT_TRUE(log.Contains("A move at a speed of 0 was asked for", spdlog::level::err));
    Frame();
    EXPECT_TRUE(stuck->IsComplete()) << "callers waiting on it go on";
    EXPECT_EQ(t->position(), glm::vec3(0, 0, 3));
    EXPECT_EQ(completions, 1);
}

TEST(EasingTest, EveryEaseRunsFromZeroToOne) {
    // Walks the enum by number from 0 to InOutBounce. An ease added after that one would not be
    // checked unless this bound moves too.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        SCOPED_TRACE(e);
        EXPECT_FLOAT_EQ(Easing::Evaluate(static_cast<Ease>(e), 0), 0);
        EXPECT_FLOAT_EQ(Easing::Evaluate(static_cast<Ease>(e), 1), 1);
    }
    const std::pair<Ease, float> halfway[] = {{Ease::Linear, 0.5f},  {Ease::InQuad, 0.25f},  {Ease::OutQuad, 0.75f},
                                              {Ease::InOutQuad, 0.5f}, {Ease::InCubic, 0.125f}, {Ease::OutCubic, 0.875f},
                                              {Ease::InOutSine, 0.5f}};
    for (const auto& [ease, value] : halfway) EXPECT_NEAR(Easing::Evaluate(ease, 0.5f), value, 1e-6f);
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f), 1);  // overshoots
    EXPECT_NEAR(Easing::Evaluate(Ease::InOutQuad, 0.25f), 0.125f, 1e-6f);
}

TEST_F(TweenTest, ACounterWritesItsGroupedValueIntoATextAndASliderTweensItsValue) {
    Text* label = GameObject::Create("Score")->AddComponent<Text>();
    auto count = Tweening::Count(label, 0, 1500, 1)->SetEase(Ease::Linear);
    Frame(4);
    EXPECT_EQ(label->text(), "750");
    Frame(4);
    EXPECT_EQ(label->text(), "1,500");
    EXPECT_EQ(Tweening::Kill(label), 0) << "done";
    Tweening::Count(label, -1234567, 0, 1)->Kill();
    EXPECT_EQ(NumberText::Grouped(-1234567), "-1,234,567");
    EXPECT_EQ(NumberText::Grouped(999), "999");
    EXPECT_EQ(NumberText::Grouped(1000), "1,000");

    Slider* bar = GameObject::Create("Bar")->AddComponent<Slider>();
    bar->SetMaxValue(100);
    bar->SetValue(20);
    Tweening::SliderValue(bar, 60, 1)->SetEase(Ease::Linear);
    Frame(4);
    EXPECT_FLOAT_EQ(bar->value(), 40);
    Frame(4);
    EXPECT_FLOAT_EQ(bar->value(), 60);
}

TEST_F(TweenTest, ASequenceStartsEachTweenAtItsTimeAndDiesAsAWhole) {
    CanvasGroup* group = Group();
    group->SetAlpha(0.0f);
    int killed = 0;
    TweenSequencePtr sequence = TweenSequence::Create();
    // Both fades are made while alpha is 0, and the second goes to 0. It can show a fade from 1 to
    // 0 only if its start value is read when it begins at 0.5 s, not when it is made.
    sequence->Insert(0.0f, Tweening::Fade(group, 1.0f, 0.25f)->SetEase(Ease::Linear))
        ->Insert(0.5f, Tweening::Fade(group, 0.0f, 0.25f)->SetEase(Ease::Linear))
        ->OnKill([&] { ++killed; });
    Frame(2);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    Frame(2);  // the fade out has only just started
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    Frame();
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    // The sequence stops its running fade with it, and the second call changes nothing: OnKill is
    // heard once.
    sequence->Kill();
    sequence->Kill();
    Frame(4);
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(sequence->IsActive());
}

}  // namespace
