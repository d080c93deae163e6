#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

/// Drives the UI as a finger would, for tests and the headless script. Paths are
/// "Root/Child/Node" from a scene root, searched in every loaded scene (active, then
/// persistent). A press is refused (false, with a reason, logged) unless the node is active,
/// has something to press (a control or a pointer handler), its control is interactable, every
/// canvas group above it is interactable and blocks raycasts, its alpha is above zero, its
/// centre is on screen, and the top-most raycast target there is the node or inside it. A press
/// then goes through UiInput (down, up, click) at the node's centre, so handlers see what a
/// finger does. Helpers that span frames take a callback that runs one frame.
class UiDriver {
public:
    struct Outcome {
        bool ok = true;
        std::string reason;
        explicit operator bool() const { return ok; }
    };
    using StepFrame = std::function<void()>;
    /// Asked once per frame until it returns true (the headless script's task form).
    using Task = std::function<bool()>;

    GameObject* Find(std::string_view path) const;
    bool IsActive(std::string_view path) const;
    /// The node's Text (as set, markup included); empty, with a logged error, when it has none.
    std::string Text(std::string_view path) const;

    /// Whether a press would land, without pressing.
    Outcome CanPress(std::string_view path) const;
    Outcome Press(std::string_view path);
    /// The same for a node in hand: of several nodes with one path, the one meant.
    Outcome CanPress(GameObject* node) const;
    Outcome Press(GameObject* node);
    /// Presses the first visible, pressable button whose label (a Text in it) reads the text.
    Outcome PressText(std::string_view text);
    /// Holds a finger on the node for the given game time, then lifts it.
    Outcome Hold(std::string_view path, float seconds, const StepFrame& stepFrame);
    /// Puts a finger on the node, moves it by (dx, dy) pixels evenly over the given game time
    /// (one move per frame), and lifts it; then runs one more frame.
    Outcome Drag(std::string_view path, float dx, float dy, float seconds, const StepFrame& stepFrame);
    /// The same two as tasks: the finger goes down now; the task, asked once per frame, moves
    /// it and lifts it when the time is up (and then returns true).
    Outcome StartHold(std::string_view path, float seconds, Task& task);
    Outcome StartDrag(std::string_view path, float dx, float dy, float seconds, Task& task);
    /// A drag from the node at the path onto the centre of the target's node (where it is when
    /// the finger goes down); refused when the target is inactive or off screen.
    Outcome StartDragTo(std::string_view path, std::string_view target, float seconds, Task& task);
    /// Presses an input field, types the text and ends the edit with Return.
    Outcome Type(std::string_view path, std::string_view text);
    /// A tap on a spot of the screen that no UI covers (refused when the UI covers it all).
    Outcome Tap();
    /// A tap at a screen point, whatever is there.
    void Tap(const glm::vec2& position);
    void Back();

    /// The visible UI: one node a line, indented two spaces a level, under every live root
    /// canvas in scene order. Inactive nodes and nodes faded to alpha 0 are left out with
    /// their subtrees. A line is the node's name, then what it shows:
    ///   Panel (alpha 0.5)       a canvas group below full alpha
    ///   Title "Hello"           a text, as the player reads it
    ///   Play [Button]           a button; [Button disabled] when not interactable
    ///   Sound [Toggle on]       a toggle: on or off
    ///   Volume [Slider 0.75]    a slider's value
    ///   Name [InputField "Al"]  an input field's text
    ///   Mode [Dropdown 1]       a dropdown's value
    ///   Bar [Image fill 0.25]   a filled image's fill amount
    std::string DumpTree() const;

    int pointerId() const { return _pointerId; }
    void SetPointerId(int id) { _pointerId = id; }

private:
    Outcome Check(GameObject* node, std::string_view path, bool needsControl, glm::vec2& position) const;
    Outcome PressAt(GameObject* node, std::string_view path);
    /// The node's centre on screen; refused when it is not on a canvas or off screen.
    Outcome Locate(GameObject* node, const std::string& name, glm::vec2& position) const;
    Outcome Refuse(std::string reason) const;
    Outcome Logged(Outcome outcome) const;
    Outcome RunFrames(std::string_view what, Task& task, const StepFrame& stepFrame) const;

    int _pointerId = 0;
};

}  // namespace engine
