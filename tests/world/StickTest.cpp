/*
 * Sends pointer events to on-screen sticks and checks the value they compute, where the knob is
 * drawn and what they pass on. The fixture builds a canvas with a background, knob, dot and line,
 * adds the stick and points its fields at them. Pointer events update the value at once, whereas
 * feeding the mover, drawing and easing back happen as frames pass, so tests differ in whether
 * they step before checking. One stick drives a mover through an interface, here a log; the other
 * raises events. Returns use timers from a pool shared by all sticks.
 */
#include "core/utils/Timer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/UiInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"
#include "support/SetFields.h"
#include "world/input/EventInputJoystick.h"
#include "world/input/MovementJoystick.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using namespace game;

namespace {

/// Writes what the stick tells it: "start", "move x z", "end".
class StickLog : public Component, public IJoystickMovement {
public:
    // Holds the names in the order they came; the vectors go to moves, one for each "move".
    std::vector<std::string> calls;
    std::vector<glm::vec3> moves;
    void ProcessStart() override { calls.push_back("start"); }
    void ProcessMove(const glm::vec3& v) override {
        calls.push_back("move");
        moves.push_back(v);
    }
    void ProcessEnd() override { calls.push_back("end"); }
    size_t Count(const std::string& call) const { return static_cast<size_t>(std::count(calls.begin(), calls.end(), call)); }
};

/// Records the event stick's authored lists through run-time listeners.
struct EventLog {
    std::vector<std::string> calls;
    std::vector<glm::vec3> drags;
};

// The background is placed at (-660, -240) from the canvas centre, which lies at (960, 540), and
// so ends up at this point.
constexpr glm::vec2 kCentre{300, 300};

/// A 200 x 200 stick at screen (300, 300) with a 50 x 50 knob, sensitivity 0.5: the knob
/// travels 150 px, so 75 px from the centre reads as 0.25.
class StickTest : public testsupport::EngineTest {
protected:
    template <class Stick>
    Stick* MakeStick() {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        RectTransform* background = Rect("Stick", canvas, {-660, -240}, {200, 200});
        // The background has an image for the finger to hit. The line's image has ray casts
        // switched off, so it does not catch the press where it lies over the background.
        background->gameObject()->AddComponent<Image>();
        Rect("Knob", background->gameObject(), {0, 0}, {50, 50});
        Rect("Dot", background->gameObject(), {0, 0}, {10, 10});
        Rect("Line", background->gameObject(), {0, 0}, {100, 10})->gameObject()->AddComponent<Image>()->SetRaycastTarget(false);
        auto* stick = background->gameObject()->template AddComponent<Stick>();
        // The fields refer to the rectangles by their path from the canvas, so these are created
        // and named first.
        testsupport::SetFields(*stick, {{"Background", "Canvas/Stick:RectTransform"},
                                        {"Knob", "Canvas/Stick/Knob:RectTransform"},
                                        {"Dot", "Canvas/Stick/Dot:RectTransform"},
                                        {"Line", "Canvas/Stick/Line:Image"}});
        return stick;
    }
    MovementJoystick* MoveStick() {
        MovementJoystick* stick = MakeStick<MovementJoystick>();
        log = GameObject::Create("Mover")->AddComponent<StickLog>();
        // The log takes the place of a real character, so a test can count exactly what the stick
        // sends.
        stick->SetOverrideMovement(log);
        return stick;
    }
    RectTransform* Rect(const std::string& name, GameObject* parent, glm::vec2 at, glm::vec2 size) {
        GameObject* go = GameObject::Create(name);
        // Parented before it is sized and placed, since the anchored position is measured within
        // the parent.
        go->transform()->SetParent(parent->transform(), false);
        auto* rect = go->AddComponent<RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(at);
        return rect;
    }
    UiInput& Input() { return *UiInput::Instance(); }
    /// Finger down at the centre, dragged to the point, held there for a frame.
    void DragTo(glm::vec2 to) {
        // The press at the centre gives a value of zero; the move that follows turns it into a
        // drag. The closing step lets the mover be fed once.
        Input().PointerDown(kCentre);
        Input().PointerMove(to);
        Step();
    }

    StickLog* log = nullptr;
};

TEST_F(StickTest, TheValueIsTheOffsetOverTheKnobsTravelTimesTheSensitivityWithinTheUnitCircle) {
    struct Case {
        const char* name;
        glm::vec2 pointer;
        glm::vec2 value;
    };
    // The value is offset / 150 x 0.5. At 300 px down from 450 this would be -1, while 150 px down
    // gives -0.5. Beyond the edge 600 px would give 2 and is cut to 1; beyond the corner (2, 2) is
    // scaled back to length 1, leaving the square root of 0.5 on both axes.
    const Case cases[] = {
        {"a quarter right", {375, 300}, {0.25f, 0.0f}},
        {"half down", {300, 150}, {0.0f, -0.5f}},
        {"beyond the edge", {900, 300}, {1.0f, 0.0f}},
        {"beyond a corner", {900, 900}, {std::sqrt(0.5f), std::sqrt(0.5f)}},
    };
    MovementJoystick* stick = MoveStick();
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input().PointerDown(kCentre);
        Input().PointerMove(c.pointer);
        // Read without a step in between: the pointer move itself sets the value.
        EXPECT_NEAR(stick->PointPosition().x, c.value.x, 1e-5f);
        EXPECT_NEAR(stick->PointPosition().y, c.value.y, 1e-5f);
        Input().PointerUp(c.pointer);
        // Leaves time for the knob to ease home before the next press.
        Step(30);
    }
    Input().PointerDown({375, 300});
    EXPECT_NEAR(stick->PointPosition().x, 0.25f, 1e-5f) << "a press moves the knob at once";
    Step();
    glm::vec3 knob = stick->transform()->Find("Knob")->position();
    // The knob is drawn at value x travel x 0.5 from the centre, 0.25 x 150 x 0.5 = 18.75 px, and
    // not under the finger, which is 75 px out.
    EXPECT_NEAR(knob.x, 300.0f + 0.25f * 150.0f * 0.5f, 1e-3f);
    EXPECT_NEAR(knob.y, 300.0f, 1e-3f);
}

TEST_F(StickTest, AStickHeldStillIsNotRedrawnUntilARectangleItIsDrawnFromChanges) {
    MovementJoystick* stick = MoveStick();
    Step();
    DragTo({375, 300});  // 0.25 right
    Step(3);             // the line follows the knob a frame late, then all is still
    Transform* knob = stick->transform()->Find("Knob");
    Transform* line = stick->transform()->Find("Line");
    // A transform's version changes when it is written to, so equal numbers after ten frames mean
    // that nothing was redrawn, not merely that it was redrawn in the same place.
    const uint64_t knobVersion = knob->Version(), lineVersion = line->Version();
    Step(10);
    EXPECT_EQ(knob->Version(), knobVersion) << "an idle stick leaves its knob alone";
    EXPECT_EQ(line->Version(), lineVersion);

    // No pointer event follows, so the value stays 0.25 and just the drawing changes: the knob
    // sits 0.25 x 250 x 0.5 = 31.25 px out, and the line fills 31.25 / 300 of its image.
    stick->gameObject()->GetComponent<RectTransform>()->SetSizeDelta({300, 300});  // the knob now travels 250 px
    Step(3);
    EXPECT_NEAR(knob->position().x, 300.0f + 0.25f * 250.0f * 0.5f, 1e-3f);
    EXPECT_NEAR(line->gameObject()->GetComponent<Image>()->fillAmount(), 0.25f * 250.0f * 0.5f / 300.0f, 1e-4f);
}

TEST_F(StickTest, WhileDraggedTheMoverIsFedEveryFrameAndAReleaseEndsItOnceWhileTheKnobEasesBack) {
    MovementJoystick* stick = MoveStick();
    Step();
    DragTo({450, 300});
    // DragTo has already stepped once, so these two frames bring the moves to three, one per
    // frame, after a single start.
    Step(2);
    EXPECT_EQ(log->Count("start"), 1u);
    EXPECT_EQ(log->Count("move"), 3u);
    EXPECT_FLOAT_EQ(log->moves.back().x, 0.5f);
    // Negative zero compares equal to zero, so the sign bit is what shows the negation.
    EXPECT_TRUE(std::signbit(log->moves.back().z)) << "an axis at exactly 0 passes -curve(0)";

    Input().PointerUp({450, 300});
    EXPECT_EQ(log->Count("end"), 1u) << "pointer-up and end-drag make one end";
    EXPECT_TRUE(stick->Returning());
    // Halfway through the return the value has dropped from 0.5 to about 0.25; the tolerance
    // allows for the frame it lands on. After 0.35 s in all it is exactly zero.
    StepSeconds(0.15);
    EXPECT_NEAR(stick->PointPosition().x, 0.25f, 0.03f);
    StepSeconds(0.2);
    EXPECT_EQ(stick->PointPosition(), glm::vec2(0.0f));
    EXPECT_EQ(log->Count("move"), 3u) << "nothing is fed after the release";
    EXPECT_EQ(log->Count("end"), 1u);
}

TEST_F(StickTest, ANewDragDuringTheReturnStopsItAtOnce) {
    MovementJoystick* stick = MoveStick();
    Step();
    DragTo({450, 300});
    Input().PointerUp({450, 300});
    // Catches the knob partway home, so the new drag has a running return to cancel.
    Step(3);
    DragTo({375, 300});
    EXPECT_FALSE(stick->Returning());
    // A return still running would have brought the value to zero by now.
    Step(30);
    EXPECT_NEAR(stick->PointPosition().x, 0.25f, 1e-5f) << "no leftover return pulls the knob away";
    EXPECT_EQ(log->Count("start"), 2u);
    EXPECT_EQ(log->Count("end"), 1u);
}

TEST_F(StickTest, EachReturnBorrowsAPooledTimerAndGivesItBackWhenItEndsOrIsCut) {
    using qvtools::utils::Timer;
    // The pool is static and may hold timers from earlier tests, so it is emptied before counting.
    Timer::ClearPool();
    MoveStick();
    Step();
    DragTo({450, 300});
    Input().PointerUp({450, 300});
    // The pool counts idle timers. One that is driving a return has been taken out, so the count
    // is 0 until the knob is home.
    EXPECT_EQ(Timer::PooledCount(), 0u);
    StepSeconds(0.4);
    EXPECT_EQ(Timer::PooledCount(), 1u) << "back once the knob is home";

    DragTo({450, 300});
    Input().PointerUp({450, 300});
    EXPECT_EQ(Timer::PooledCount(), 0u) << "the next release takes it again";
    DragTo({375, 300});
    EXPECT_EQ(Timer::PooledCount(), 1u) << "a return cut short by a new drag gives it back";
}

TEST_F(StickTest, ASwitchedOffStickFollowsTheFingerButPassesNothingOn) {
    MovementJoystick* stick = MoveStick();
    stick->SetActive(false);
    Step();
    DragTo({450, 300});
    EXPECT_FLOAT_EQ(stick->PointPosition().x, 0.5f);
    Input().PointerUp({450, 300});
    // A press and release without a move, so that a tap is covered as well as a drag.
    Input().PointerDown(kCentre);
    Input().PointerUp(kCentre);
    Step(20);
    EXPECT_TRUE(log->calls.empty());

    stick->SetActive(true);
    Input().PointerDown({375, 300});
    Input().PointerUp({375, 300});
    // The start belongs to a drag and the end to the release, so a tap gives an end on its own.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"end"})) << "a tap ends without starting";
}

TEST_F(StickTest, TheEventStickReportsTheDragWithTheValueTheLastFrameCopied) {
    auto* stick = MakeStick<EventInputJoystick>();
    EventLog events;
    stick->StartDragHandler.AddListener([&] { events.calls.push_back("start"); });
    stick->DragHandler.AddListener([&](glm::vec3 v) { events.drags.push_back(v); });
    stick->EndDragHanlder.AddListener([&] { events.calls.push_back("end"); });
    Step();
    // The drag event fires during the pointer move and carries the value copied by the previous
    // frame, here 0. The step at the end of DragTo then copies 0.5.
    DragTo({450, 300});
    ASSERT_FALSE(events.drags.empty());
    EXPECT_FLOAT_EQ(events.drags.back().x, 0.0f) << "the frame had not copied the new value yet";
    Input().PointerMove({451, 300});
    // The new point alone would give 151 / 150 x 0.5, about 0.503. Exactly 0.5 shows that the
    // event still carries the earlier copy.
    EXPECT_FLOAT_EQ(events.drags.back().x, 0.5f);
    Input().PointerUp({451, 300});
    EXPECT_EQ(events.calls, (std::vector<std::string>{"start", "end"}));
}

}  // namespace
