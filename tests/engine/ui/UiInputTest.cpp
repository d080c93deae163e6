/*
 * Follows pointer events from the router to the objects under them, and into the per-frame input
 * state. A raycast picks the object, then handlers on it or above it get enter, down, drag, up,
 * click and exit in a fixed order. Small components log those calls to one shared list, and Take
 * hands the list over and empties it between steps. Handlers are called as soon as the router gets
 * an event, while touches, mouse buttons and keys change when Step begins the next frame.
 */
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/PointerHandlers.h"
#include "engine/input/UiInput.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiRaycaster.h"
#include "UiTestWorld.h"

#include <gtest/gtest.h>
#include <fmt/format.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Shared by all the logging components, so the order between different objects can be compared
// too. The fixture clears it, since it outlives each test.
std::vector<std::string> g_events;

/// Logs every pointer notification it gets, with the pointer's position.
class PointerLog : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    // Whole coordinates print without decimals, as in "Button down 960,540", and the expected
    // strings rely on that.
    void Log(const char* what, const PointerEventData& e) {
        g_events.push_back(fmt::format("{} {} {},{}", gameObject()->name(), what, e.position.x, e.position.y));
    }
    void OnPointerDown(PointerEventData& e) override { Log("down", e); }
    void OnPointerUp(PointerEventData& e) override { Log("up", e); }
    void OnPointerClick(PointerEventData& e) override { Log("click", e); }
    void OnPointerEnter(PointerEventData& e) override { Log("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Log("exit", e); }
    void OnBeginDrag(PointerEventData& e) override { Log("begin-drag", e); }
    // Adds the delta, the move since the previous pointer position, which the other notifications
    // leave out.
    void OnDrag(PointerEventData& e) override {
        g_events.push_back(fmt::format("{} drag {},{} by {},{}", gameObject()->name(), e.position.x, e.position.y, e.delta.x, e.delta.y));
    }
    void OnEndDrag(PointerEventData& e) override { Log("end-drag", e); }
};

// Handles no press, enter or drag. It shows that an object can receive up and click without a down
// handler, and that a drag starting on it has to find its handler higher up.
class ClickOnly : public Component, public IPointerClickHandler, public IPointerUpHandler {
public:
    void OnPointerClick(PointerEventData&) override { g_events.push_back(gameObject()->name() + " click"); }
    void OnPointerUp(PointerEventData&) override { g_events.push_back(gameObject()->name() + " up"); }
};

// Logs the vertical delta alone, as its test moves the pointer straight up and down.
class DragOnly : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override { g_events.push_back(gameObject()->name() + " begin-drag"); }
    void OnDrag(PointerEventData& e) override { g_events.push_back(fmt::format("{} drag by {}", gameObject()->name(), e.delta.y)); }
    void OnEndDrag(PointerEventData&) override { g_events.push_back(gameObject()->name() + " end-drag"); }
};

class UiInputTest : public uitest::UiTest {
protected:
    UiInputTest() {
        g_events.clear();
        canvas = MakeCanvas();
    }
    UiInput& Router() { return *UiInput::Instance(); }
    // Leaves the list empty, so the next check sees just what came after this call.
    std::vector<std::string> Take() { return std::exchange(g_events, {}); }
    GameObject* Hit(glm::vec2 p) { return UiRaycaster::Raycast(p).gameObject; }

    Canvas* canvas;
};

TEST_F(UiInputTest, TheTopMostRaycastTargetTakesTheHit) {
    Image* back = MakeImage("Back", canvas, {0, 0}, {400, 400});
    Image* front = MakeImage("Front", canvas, {0, 0}, {200, 200});
    glm::vec2 centre(960, 540);
    EXPECT_EQ(Hit(centre), front->gameObject());  // the later sibling is on top
    EXPECT_EQ(Hit({960 + 150, 540}), back->gameObject());
    EXPECT_EQ(Hit({10, 10}), nullptr);

    front->SetRaycastTarget(false);
    EXPECT_EQ(Hit(centre), back->gameObject());
    // Switched back on, so that the group added next is the one reason for the miss.
    front->SetRaycastTarget(true);
    front->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    EXPECT_EQ(Hit(centre), back->gameObject());

    Canvas* overlay = MakeCanvas("Overlay", 5);
    Image* popup = MakeImage("Popup", overlay, {0, 0}, {50, 50});
    // Created last and so later in the tree, but its order of 0 loses to the overlay's 5.
    Canvas* later = MakeCanvas("Later", 0);
    MakeImage("LaterImage", later, {0, 0}, {50, 50});
    EXPECT_EQ(Hit(centre), popup->gameObject());  // sorting order beats tree order

    RectTransform* viewport = MakeRect("Viewport", overlay, {300, 0}, {100, 100});
    viewport->gameObject()->AddComponent<RectMask2D>();
    Image* item = MakeImage("Item", viewport, {0, 80}, {100, 100});  // half outside the mask
    // The mask spans 490 to 590 in height and the item 570 to 670. 580 lies in both; 640 is on the
    // item but cut off by the mask.
    EXPECT_EQ(Hit({1260, 540 + 40}), item->gameObject());
    EXPECT_NE(Hit({1260, 540 + 100}), item->gameObject());
}

TEST_F(UiInputTest, WorldSpaceCanvasesAreHitThroughTheMainCameraAndUnderScreenOnes) {
    auto* cameraObject = GameObject::Create("Camera");
    // The raycast for world canvases goes through the camera found by this tag.
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    Canvas* world = MakeCanvas("Sign");
    world->SetRenderMode(RenderMode::WorldSpace);
    // Straight ahead of the camera, which stands at the origin and looks along +z; the sizes below
    // are world units.
    world->transform()->SetPosition({0, 0, 10});
    world->rectTransform()->SetSizeDelta({4, 2});
    Image* board = MakeImage("Board", world, {0, 0}, {2, 2});
    EXPECT_EQ(Hit({960, 540}), board->gameObject());
    EXPECT_EQ(Hit({960, 1000}), nullptr);  // above the board
    cameraObject->transform()->SetPosition({0, 0, 20});  // behind the camera now
    EXPECT_EQ(Hit({960, 540}), nullptr);
    // With the camera back, the board is under the pointer again, so the last check is a real
    // contest between the two canvases.
    cameraObject->transform()->SetPosition({0, 0, 0});
    Image* hud = MakeImage("Hud", canvas, {0, 0}, {50, 50});
    EXPECT_EQ(Hit({960, 540}), hud->gameObject());
}

TEST_F(UiInputTest, APressSendsEnterDownUpClickExitAtThePointer) {
    Image* button = MakeImage("Button", canvas, {0, 0}, {200, 100});
    button->gameObject()->AddComponent<PointerLog>();
    MakeImage("Label", button, {0, 0}, {50, 20});  // hits on the label go up to the button

    Router().PointerDown({960, 540});
    // The finger slips by about 7 pixels, less than the drag threshold, and stays on the button.
    // The exit comes last because a lifted finger is over nothing.
    Router().PointerUp({965, 545});

    EXPECT_EQ(Take(), (std::vector<std::string>{"Button enter 960,540", "Button down 960,540", "Button up 965,545",
                                                "Button click 965,545", "Button exit 965,545"}));
}

TEST_F(UiInputTest, AReleaseOutsideThePressedObjectIsNoClick) {
    Image* button = MakeImage("Button", canvas, {0, 0}, {200, 100});
    button->gameObject()->AddComponent<ClickOnly>();
    Router().PointerDown({960, 540});
    // The button ends at x = 1060. The pressed object still gets its up, so it can drop its
    // pressed state, but no click follows.
    Router().PointerUp({1500, 540});
    EXPECT_EQ(Take(), (std::vector<std::string>{"Button up"}));
}

TEST_F(UiInputTest, DragsStartPastTheThresholdAndReportPositionsAndDeltas) {
    Image* stick = MakeImage("Stick", canvas, {0, 0}, {300, 300});
    stick->gameObject()->AddComponent<PointerLog>();
    Router().PointerDown({960, 540});
    // Drops the enter and down entries, which are not the subject here.
    Take();
    Router().PointerMove({965, 540});  // below the 10 pixel threshold
    EXPECT_TRUE(Take().empty());
    // Now 20 pixels from the press, past the threshold. The first drag reports 15, counted from
    // the previous position at 965 and not from the press at 960.
    Router().PointerMove({980, 540});
    Router().PointerMove({990, 530});
    Router().PointerUp({990, 530});
    // The pressed object is also the one being dragged, so it keeps its press and still gets a
    // click when the finger lifts on it. Up and click come before end-drag.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Stick begin-drag 980,540", "Stick drag 980,540 by 15,0",
                                                "Stick drag 990,530 by 10,-10", "Stick up 990,530", "Stick click 990,530",
                                                "Stick end-drag 990,530", "Stick exit 990,530"}));
}

TEST_F(UiInputTest, DraggingAListUnderAButtonTakesThePressFromTheButton) {
    Image* list = MakeImage("List", canvas, {0, 0}, {400, 400});
    list->gameObject()->AddComponent<DragOnly>();
    Image* item = MakeImage("Item", list, {0, 0}, {200, 100});
    item->gameObject()->AddComponent<ClickOnly>();
    Router().PointerDown({960, 540});
    // The item handles no drag, so the list above it takes over. The item gets its up at once,
    // which ends its press.
    Router().PointerMove({960, 600});
    // The release is still on the item, which spans 490 to 590, so the missing click comes from
    // the drag and not from the place. The last stretch, 600 to 560, is sent as one more drag
    // before the end.
    Router().PointerUp({960, 560});
    std::vector<std::string> events = Take();
    std::vector<std::string> expected{"List begin-drag", "Item up", "List drag by 60", "List drag by -40", "List end-drag"};
    EXPECT_EQ(events, expected);
}

TEST_F(UiInputTest, ATapOnNoUiIsReportedAndTheBackButtonToo) {
    MakeImage("Panel", canvas, {0, 0}, {200, 200});
    std::vector<glm::vec2> taps;
    int backs = 0;
    // Both handlers write to locals by reference. The subscriptions are declared after those
    // locals, so they are destroyed first.
    auto tapped = UiInput::ScreenTapped.Subscribe([&](glm::vec2 p) { taps.push_back(p); });
    auto back = UiInput::BackPressed.Subscribe([&] { ++backs; });

    Router().PointerDown({100, 100});
    Router().PointerUp({103, 100});
    Router().PointerDown({960, 540});  // on the panel
    Router().PointerUp({960, 540});
    Router().PointerDown({100, 100});  // a swipe, not a tap
    Router().PointerUp({300, 100});
    // One of the three counts, and it is reported where the finger lifted, 103, not where it
    // landed.
    EXPECT_EQ(taps, (std::vector<glm::vec2>{{103, 100}}));

    Router().Back();
    EXPECT_EQ(backs, 1);
    // The event fired inside Back itself; the key shows in the next frame and is down for that one
    // frame.
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(UiInputTest, EachFrameSeesTheFingersOfTheEventsBeforeIt) {
    Router().PointerDown({100, 200});
    EXPECT_EQ(Input::touchCount(), 0);  // not before the next frame
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 200));
    // No event came in between, so the touch rests and the button is held without being newly
    // pressed.
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Router().PointerMove({110, 200});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(10, 0));
    Router().PointerUp({110, 200});
    // A lifted finger stays in the list for one frame, as ended, so code that polls can see the
    // release; the frame after has none.
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);

    // A finger down and up between two frames shows once, as ended.
    Router().PointerDown({5, 5});
    Router().PointerUp({5, 5});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Both edges show in the same frame, so a quick tap is not lost on code that polls for either
    // one.
    EXPECT_TRUE(Input::GetMouseButtonDown(0) && Input::GetMouseButtonUp(0));
}

}  // namespace
