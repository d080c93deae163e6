#pragma once

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/input/InputFrame.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PointerEventData.h"

#include <glm/glm.hpp>

#include <map>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

/// The UI's event system. The windowed backend, the headless script and tests inject pointer,
/// key and back-button events (screen pixels, origin lower-left); each is routed at once to the
/// top-most UI hit (see UiRaycaster) as the platform's event system does: enter/exit as the
/// hovered object changes, down to the nearest down handler (else click handler) above the hit,
/// a click on release over the same object, and begin-drag/drag/end-drag to the nearest drag
/// handler once the pointer has moved dragThreshold pixels from where it went down (a drag of
/// another object than the pressed one cancels the click). Fingers (pointer id 0 and up) leave
/// their hovered object on release; the mouse (kMousePointerId) keeps hovering. Components
/// implement the handler interfaces of engine/input/PointerHandlers.h; interactability is theirs
/// to check. The raw state every frame sees (Input) is taken at the start of the next frame.
class UiInput : public EngineModule {
public:
    static constexpr int kMousePointerId = -1;

    UiInput();
    ~UiInput() override;

    /// The running engine's router, or null.
    static UiInput* Instance();

    /// A tap (down and up without a drag) whose press hit no UI, with its screen position.
    static inline Event<glm::vec2> ScreenTapped;
    /// The platform's back button (Escape on a keyboard).
    static inline Event<> BackPressed;

    void PointerDown(const glm::vec2& position, int pointerId = 0);
    void PointerMove(const glm::vec2& position, int pointerId = 0);
    void PointerUp(const glm::vec2& position, int pointerId = 0);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    /// The back button: raises BackPressed and shows as an Escape press in the next frame.
    void Back();
    /// Text typed on the keyboard, for the focused input field.
    void TypeText(std::string_view text);

    /// Whether a pointer that is down went down over UI (the platform's "pointer over game object").
    bool IsPointerOverUi(int pointerId = 0) const;
    float dragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float pixels) { _dragThreshold = pixels; }

    /// The raw input of the current frame.
    const InputFrame& frame() const { return _frame; }
    void Input() override;

private:
    struct Pointer {
        int id = 0;
        bool down = false;
        glm::vec2 position{0.0f};
        glm::vec2 delta{0.0f};
        glm::vec2 pressPosition{0.0f};
        Ref<GameObject> enter;
        Ref<GameObject> press;
        Ref<GameObject> rawPress;
        Ref<GameObject> drag;
        RaycastResult pressRaycast;
        bool dragging = false;
        bool eligibleForClick = false;
        bool pressHitUi = false;
        bool movedBeyondThreshold = false;
        int clickCount = 0;
        double lastClickTime = -1.0;
        Ref<GameObject> lastClicked;
    };
    enum class RawKind { Down, Move, Up, KeyDown, KeyUp };
    struct RawEvent {
        RawKind kind;
        int pointerId = 0;
        glm::vec2 position{0.0f};
        KeyCode key = KeyCode::None;
    };
    struct FingerTrack {
        glm::vec2 lastFramePosition{0.0f};
        bool live = false;
    };

    Pointer& PointerFor(int id);
    PointerEventData MakeData(Pointer& p, const RaycastResult& hit) const;
    void UpdateHover(Pointer& p, GameObject* target, const RaycastResult& hit);
    void MoveWhileDown(Pointer& p, const RaycastResult& hit);
    void BuildFrame();
    void BuildTouches();

    std::map<int, Pointer> _pointers;
    std::vector<RawEvent> _raw;
    std::map<int, FingerTrack> _fingers;
    InputFrame _frame;
    std::set<KeyCode> _keysHeld;
    float _dragThreshold = 10.0f;
};

}  // namespace engine
