/*
 * Turns injected pointer and key events into handler calls at once, and into a per-frame snapshot
 * later. A press, for instance, updates its entry in _pointers, raycasts the UI, moves the hover
 * and notifies the handlers, leaving in the entry the objects that later moves and the release
 * will notify. The event is also appended to _raw, which Input drains to build _frame and its
 * touches. Handlers therefore run before the snapshot shows the event that caused them.
 */
#include "engine/input/UiInput.h"

#include "engine/Time.h"
#include "engine/core/Engine.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/input/PointerHandlers.h"
#include "engine/platform/Screen.h"
#include "engine/presentation/WindowPresenter.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiRaycaster.h"

#include <glm/gtx/norm.hpp>

namespace engine {

namespace {

// Two clicks on one object this close together count as a double click.
constexpr double kDoubleClickSeconds = 0.3;

bool IsFinger(int pointerId) { return pointerId >= 0; }
bool DrivesMouse(int pointerId) { return pointerId == UiInput::kMousePointerId || pointerId == 0; }

// Walks up from a to the first object that b shares, a and b included. Null means a missing object
// or separate hierarchies.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* ta = a->transform(); ta; ta = ta->parent()) {
        for (Transform* tb = b->transform(); tb; tb = tb->parent()) {
            if (ta == tb) return ta->gameObject();
        }
    }
    return nullptr;
}

}  // namespace

UiInput::UiInput() {
    // The window reports mouse pixels from its upper-left corner; the UI counts from the lower
    // left. The left button is the first finger, so on-screen sticks and buttons work by mouse.
    WindowPresenter::PointerButton = [](int x, int y, bool down) {
        if (UiInput* ui = Instance()) {
            glm::vec2 p(static_cast<float>(x), static_cast<float>(Screen::height - y));
            down ? ui->PointerDown(p, 0) : ui->PointerUp(p, 0);
        }
    };
    WindowPresenter::PointerMoved = [](int x, int y) {
        if (UiInput* ui = Instance()) ui->PointerMove({static_cast<float>(x), static_cast<float>(Screen::height - y)}, 0);
    };
    WindowPresenter::BackPressed = [] {
        if (UiInput* ui = Instance()) ui->Back();
    };
    WindowPresenter::KeyChanged = [](KeyCode key, bool down) {
        if (UiInput* ui = Instance()) down ? ui->KeyDown(key) : ui->KeyUp(key);
    };
    WindowPresenter::TextTyped = [](const std::string& text) {
        if (UiInput* ui = Instance()) ui->TypeText(text);
    };
}

UiInput::~UiInput() {
    WindowPresenter::PointerButton = nullptr;
    WindowPresenter::PointerMoved = nullptr;
    WindowPresenter::BackPressed = nullptr;
    WindowPresenter::KeyChanged = nullptr;
    WindowPresenter::TextTyped = nullptr;
}

UiInput* UiInput::Instance() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->GetModule<UiInput>() : nullptr;
}

// Creates the entry on first use. Entries are not erased, and std::map keeps references valid when
// others are inserted, so a caller may hold the result while handlers inject events for other
// pointers.
UiInput::Pointer& UiInput::PointerFor(int id) {
    Pointer& p = _pointers[id];
    p.id = id;
    return p;
}

// Copies the pointer's state at this moment. What a handler writes stays in the copy, and callers
// build it again after a step that changed the state.
PointerEventData UiInput::MakeData(Pointer& p, const RaycastResult& hit) const {
    PointerEventData data;
    data.pointerId = p.id;
    data.position = p.position;
    data.delta = p.delta;
    data.pressPosition = p.pressPosition;
    data.clickCount = p.clickCount;
    data.dragging = p.dragging;
    data.eligibleForClick = p.eligibleForClick;
    data.pointerCurrentRaycast = hit;
    data.pointerPressRaycast = p.pressRaycast;
    data.pointerEnter = p.enter.Get();
    data.pointerPress = p.press.Get();
    data.rawPointerPress = p.rawPress.Get();
    data.pointerDrag = p.drag.Get();
    return data;
}

// Leaves the old branch from the inside out, then enters the new one, stopping both walks at the
// shared ancestor. Going from one button to another in the same panel, the first exits and the
// second enters while the panel hears nothing. With no shared ancestor both walks run to the root.
void UiInput::UpdateHover(Pointer& p, GameObject* target, const RaycastResult& hit) {
    GameObject* old = p.enter.Get();
    if (old == target) return;
    GameObject* common = CommonRoot(old, target);
    PointerEventData data = MakeData(p, hit);
    for (Transform* t = old ? old->transform() : nullptr; t && t->gameObject() != common; t = t->parent()) {
        ExecuteEvents::Execute<IPointerExitHandler>(t->gameObject(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    p.enter = target;
    data.pointerEnter = target;
    for (Transform* t = target ? target->transform() : nullptr; t && t->gameObject() != common; t = t->parent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(t->gameObject(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
}

void UiInput::PointerDown(const glm::vec2& position, int pointerId) {
    Pointer& p = PointerFor(pointerId);
    // A second press without a release first ends the old one at its last position, so its
    // handlers get their up and end-drag calls.
    if (p.down) PointerUp(p.position, pointerId);
    _raw.push_back({RawKind::Down, pointerId, position});
    p.down = true;
    p.delta = position - p.position;
    p.position = position;
    p.pressPosition = position;
    p.dragging = false;
    p.movedBeyondThreshold = false;

    RaycastResult hit = UiRaycaster::Raycast(position);
    GameObject* hitObject = hit.gameObject;
    p.pressHitUi = hitObject != nullptr;
    p.pressRaycast = hit;
    p.eligibleForClick = true;
    UpdateHover(p, hitObject, hit);
    InputField::PointerPressed(hitObject);

    PointerEventData data = MakeData(p, hit);
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hitObject, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // An object that handles clicks but not presses must still be recorded here, because the
    // release only clicks the object stored as press.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hitObject);
    double now = Time::unscaledTime;
    // Each press is compared with the one before it, so presses on one object at 0.0, 0.2 and 0.4
    // s count 1, 2 and 3; a gap of 0.3 s or more starts again at 1.
    bool sameAsLast = pressed && p.lastClicked.Get() == pressed && now - p.lastClickTime < kDoubleClickSeconds;
    p.clickCount = sameAsLast ? p.clickCount + 1 : 1;
    p.lastClickTime = now;
    p.lastClicked = pressed;
    p.press = pressed;
    p.rawPress = hitObject;
    p.drag = ExecuteEvents::GetEventHandler<IDragHandler>(hitObject);
}

void UiInput::MoveWhileDown(Pointer& p, const RaycastResult& hit) {
    // At the default 10 pixels, an offset of (6, 8) gives 36 + 64 = 100 and just passes. The flag
    // then stays set for the rest of the press, even if the pointer comes back.
    if (!p.movedBeyondThreshold && glm::length2(p.position - p.pressPosition) >= _dragThreshold * _dragThreshold)
        p.movedBeyondThreshold = true;
    GameObject* drag = p.drag.Get();
    if (drag && !p.dragging && p.movedBeyondThreshold) {
        PointerEventData data = MakeData(p, hit);
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        p.dragging = true;
        // When the pressed object is also the dragged one it keeps its press and can still be
        // clicked on release. Otherwise it gets its up call here, and clearing press keeps
        // PointerUp from sending a second one.
        GameObject* press = p.press.Get();
        if (press && press != drag) {
            // Dragging something else (a list under its buttons) takes the press from the button.
            data = MakeData(p, hit);
            ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            p.eligibleForClick = false;
            p.press.Reset();
            p.rawPress.Reset();
        }
    }
    // The reference is read again because a handler above may have changed what it resolves to.
    // The move that begins a drag also delivers its first OnDrag.
    if (p.dragging && (drag = p.drag.Get())) {
        PointerEventData data = MakeData(p, hit);
        ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

void UiInput::PointerMove(const glm::vec2& position, int pointerId) {
    Pointer& p = PointerFor(pointerId);
    _raw.push_back({RawKind::Move, pointerId, position});
    p.delta = position - p.position;
    p.position = position;
    if (!p.down && IsFinger(pointerId)) return;
    RaycastResult hit = UiRaycaster::Raycast(position);
    UpdateHover(p, hit.gameObject, hit);
    if (p.down) MoveWhileDown(p, hit);
}

void UiInput::PointerUp(const glm::vec2& position, int pointerId) {
    Pointer& p = PointerFor(pointerId);
    if (!p.down) return;
    // A release elsewhere is played as a move first. Pressing at (100, 100) and releasing at (100,
    // 115) thus crosses the default threshold and begins the drag before ending it.
    if (position != p.position) PointerMove(position, pointerId);
    _raw.push_back({RawKind::Up, pointerId, position});
    p.delta = glm::vec2(0.0f);
    RaycastResult hit = UiRaycaster::Raycast(position);
    PointerEventData data = MakeData(p, hit);
    GameObject* press = p.press.Get();
    ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.gameObject);
    if (press && press == clickHandler && p.eligibleForClick) {
        data = MakeData(p, hit);
        ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (p.dragging) {
        data = MakeData(p, hit);
        ExecuteEvents::Execute<IEndDragHandler>(p.drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    bool tapped = !p.pressHitUi && !p.movedBeyondThreshold;
    p.down = false;
    p.dragging = false;
    p.eligibleForClick = false;
    p.press.Reset();
    p.rawPress.Reset();
    p.drag.Reset();
    if (IsFinger(pointerId)) UpdateHover(p, nullptr, hit);
    // Raised last, when the pointer is already released, so a subscriber that injects a new press
    // does not set off the forced release in PointerDown.
    if (tapped) ScreenTapped.Raise(position);
}

// The input field hears the key at once, while the frame shows it later. A repeat while held
// leaves _keysHeld as it is but appears in keysDown again.
void UiInput::KeyDown(KeyCode key) {
    _raw.push_back({RawKind::KeyDown, 0, {}, key});
    _keysHeld.insert(key);
    InputField::KeyPressed(key);
}

void UiInput::KeyUp(KeyCode key) {
    _raw.push_back({RawKind::KeyUp, 0, {}, key});
    _keysHeld.erase(key);
}

void UiInput::Back() {
    KeyDown(KeyCode::Escape);
    KeyUp(KeyCode::Escape);
    BackPressed.Raise();
}

void UiInput::TypeText(std::string_view text) { InputField::TextTyped(text); }

bool UiInput::IsPointerOverUi(int pointerId) const {
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end()) return false;
    const Pointer& p = it->second;
    return p.down ? p.pressHitUi : UiRaycaster::Raycast(p.position).isValid();
}

void UiInput::Input() { BuildFrame(); }

// Edges are rebuilt from _raw, held state from the live pointers and keys. A click between two
// frames sets mouseDown and mouseUp together, with mouseHeld false.
void UiInput::BuildFrame() {
    _frame.mouseDown = false;
    _frame.mouseUp = false;
    _frame.keysDown.clear();
    _frame.keysUp.clear();
    for (const RawEvent& e : _raw) {
        switch (e.kind) {
            case RawKind::Down:
            case RawKind::Up:
            case RawKind::Move:
                if (!DrivesMouse(e.pointerId)) break;
                _frame.mousePosition = e.position;
                if (e.kind == RawKind::Down) _frame.mouseDown = true;
                if (e.kind == RawKind::Up) _frame.mouseUp = true;
                break;
            case RawKind::KeyDown: _frame.keysDown.insert(e.key); break;
            case RawKind::KeyUp: _frame.keysUp.insert(e.key); break;
        }
    }
    auto held = [&](int id) {
        auto it = _pointers.find(id);
        return it != _pointers.end() && it->second.down;
    };
    _frame.mouseHeld = held(kMousePointerId) || held(0);
    _frame.keysHeld = _keysHeld;
    // Reads _raw, so it must run before the clear.
    BuildTouches();
    _raw.clear();
}

void UiInput::BuildTouches() {
    std::map<int, std::pair<bool, bool>> beganEnded;
    for (const RawEvent& e : _raw) {
        if (!IsFinger(e.pointerId)) continue;
        auto& be = beganEnded[e.pointerId];
        if (e.kind == RawKind::Down) be.first = true;
        if (e.kind == RawKind::Up) be.second = true;
    }
    _frame.touches.clear();
    for (auto& [id, p] : _pointers) {
        if (!IsFinger(id)) continue;
        auto be = beganEnded.count(id) ? beganEnded[id] : std::pair<bool, bool>{false, false};
        FingerTrack& track = _fingers[id];
        if (!p.down && !be.second) continue;
        Touch touch;
        touch.fingerId = id;
        touch.position = p.position;
        // A new finger has no previous frame position to compare with, so its delta is zero.
        // Otherwise it is the net shift: from (10, 10) to (14, 10) gives (4, 0), while moving out
        // and back gives zero and Stationary.
        bool fresh = be.first || !track.live;
        touch.deltaPosition = fresh ? glm::vec2(0.0f) : p.position - track.lastFramePosition;
        touch.tapCount = 1;
        if (!p.down) {
            touch.phase = TouchPhase::Ended;
        } else if (be.first) {
            touch.phase = TouchPhase::Began;
        } else {
            touch.phase = touch.deltaPosition != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        _frame.touches.push_back(touch);
        track.lastFramePosition = p.position;
        track.live = p.down;
    }
}

}  // namespace engine
