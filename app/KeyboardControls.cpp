/*
 * Turns held and pressed keys into simulated fingers on the touch controls. Each frame Input reads
 * the key state, drives the stick from the direction keys and then handles the two buttons. Each
 * control has its own finger number and Held record, so they can be held together. A Held
 * remembers where its finger is, so it can be lifted there even after the control has gone.
 */
#include "app/KeyboardControls.h"

#include "engine/core/GameObject.h"
#include "engine/input/UiInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "flow/hud/PlayerControlsView.h"

#include <array>

namespace app {

namespace {

using engine::KeyCode;

// Opposite keys cancel out. Diagonals are scaled back to length 1: D and W give (1, 1), which
// becomes about (0.71, 0.71).
glm::vec2 KeyDirection(const engine::InputFrame& frame) {
    auto held = [&](KeyCode a, KeyCode b) { return frame.keysHeld.contains(a) || frame.keysHeld.contains(b); };
    glm::vec2 d(static_cast<float>(held(KeyCode::D, KeyCode::RightArrow)) - static_cast<float>(held(KeyCode::A, KeyCode::LeftArrow)),
                static_cast<float>(held(KeyCode::W, KeyCode::UpArrow)) - static_cast<float>(held(KeyCode::S, KeyCode::DownArrow)));
    const float length = glm::length(d);
    return length > 1.0f ? d / length : d;
}

/// Where a finger presses a control: its centre on screen.
glm::vec2 CentreOf(const engine::GameObject& node) {
    auto* rect = node.GetComponent<engine::RectTransform>();
    if (!rect) return {0.0f, 0.0f};
    std::array<glm::vec3, 4> corners;
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre.
    return glm::vec2(corners[0] + corners[2]) * 0.5f;
}

}  // namespace

void KeyboardControls::Input() {
    engine::UiInput* ui = engine::UiInput::Instance();
    if (!ui) return;
    const engine::InputFrame& frame = ui->frame();
    game::PlayerControlsView* controls = game::PlayerControlsView::Instance.Get();
    DriveStick(KeyDirection(frame));
    auto pressed = [&](KeyCode key) { return frame.keysDown.contains(key); };
    auto released = [&](KeyCode key) { return frame.keysUp.contains(key); };
    game::InteractionButton* action = controls ? controls->PrimaryButton() : nullptr;
    game::InteractionButton* secondary = controls ? controls->SecondaryButton() : nullptr;
    HoldButton(action ? action->gameObject() : nullptr, pressed(KeyCode::Space), released(KeyCode::Space), kActionFinger, _action);
    HoldButton(secondary ? secondary->gameObject() : nullptr, pressed(KeyCode::LeftShift), released(KeyCode::LeftShift),
               kSecondaryFinger, _secondary);
}

void KeyboardControls::Lift(Held& held, int finger) {
    if (!held.down) return;
    if (engine::UiInput* ui = engine::UiInput::Instance()) ui->PointerUp(held.at, finger);
    held.down = false;
}

void KeyboardControls::DriveStick(const glm::vec2& direction) {
    engine::UiInput* ui = engine::UiInput::Instance();
    game::PlayerControlsView* controls = game::PlayerControlsView::Instance.Get();
    game::MovementJoystick* stick = controls ? controls->Joystick() : nullptr;
    // No direction and no stick are handled alike: the finger is lifted if it was down.
    if (direction == glm::vec2(0.0f) || !stick) {
        Lift(_stick, kStickFinger);
        _direction = direction;
        return;
    }
    if (!_stick.down) {
        engine::UiDriver driver;
        if (!driver.CanPress(stick->gameObject()->Path())) return;
        ui->PointerDown(stick->Centre(), kStickFinger);
        _stick.down = true;
        // Forgetting the old direction makes the check below send a move straight after the press,
        // which also fills in _stick.at for the later lift.
        _direction = glm::vec2(0.0f);
    }
    if (direction != _direction) {
        _stick.at = stick->PointerFor(direction);
        ui->PointerMove(_stick.at, kStickFinger);
        _direction = direction;
    }
}

// The press counts only in the frame the key goes down, so a key already held does not press a
// button that appears later. If the button disappears, its finger is lifted without waiting for
// the key.
void KeyboardControls::HoldButton(engine::GameObject* button, bool pressed, bool released, int finger, Held& held) {
    if (released || !button) Lift(held, finger);
    if (!pressed || !button || held.down) return;
    engine::UiDriver driver;
    if (!driver.CanPress(button->Path())) return;
    held.at = CentreOf(*button);
    engine::UiInput::Instance()->PointerDown(held.at, finger);
    held.down = true;
}

}  // namespace app
