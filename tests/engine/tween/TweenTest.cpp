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
#include "engine/util/NumberText.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// Frames of 1/8 s keep the sums exact.
constexpr float kDt = 0.125f;

class TweenTest : public testsupport::EngineTest {
protected:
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
    Object::Destroy(t->gameObject());
    Frame(10);
    EXPECT_TRUE(move->IsDone());
    EXPECT_FALSE(move->IsComplete());
    EXPECT_EQ(completions, 0);
    move->Complete();  // nothing left to drive
    EXPECT_EQ(completions, 0);
}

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
    auto punch = Tweening::PunchScale(t, glm::vec3(0.5f), 0.4f);
    Frame();
    EXPECT_NE(t->localScale(), glm::vec3(1));
    Frame(3);
    EXPECT_TRUE(punch->IsComplete());
    EXPECT_EQ(t->localScale(), glm::vec3(1));  // a punch ends where it started

    t->SetPosition({0, 0, 0});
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

TEST(EasingTest, EveryEaseRunsFromZeroToOne) {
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
    sequence->Insert(0.0f, Tweening::Fade(group, 1.0f, 0.25f)->SetEase(Ease::Linear))
        ->Insert(0.5f, Tweening::Fade(group, 0.0f, 0.25f)->SetEase(Ease::Linear))
        ->OnKill([&] { ++killed; });
    Frame(2);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    Frame(2);  // the fade out has only just started
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    Frame();
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    sequence->Kill();
    sequence->Kill();
    Frame(4);
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(sequence->IsActive());
}

}  // namespace
