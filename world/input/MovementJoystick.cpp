/*
 * Turns a dragged stick into calls on a mover: ProcessStart when a drag begins, ProcessMove from
 * Update while it lasts, ProcessEnd when it ends. The target is looked up anew for each call, so
 * an override that is set or lost in mid-drag counts from the next call on.
 */
#include "world/input/MovementJoystick.h"

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "world/character/JoystickMovement.h"

#include <cmath>

namespace game {

ENGINE_COMPONENT(MovementJoystick);

void MovementJoystick::SetMover(JoystickMovement* mover) { _mover = mover; }

void MovementJoystick::SetOverrideMovement(IJoystickMovement* overrideMovement) {
    // The override is kept as an engine object reference, which reads null once the object is
    // gone; a bare interface pointer could not tell. Null clears the override, while a refused
    // mover leaves the previous one in place.
    auto* object = dynamic_cast<engine::Object*>(overrideMovement);
    if (overrideMovement && !object) {
        engine::Log::Error("The stick on '{}' can only drive movers that are engine objects", gameObject()->Path());
        return;
    }
    _overrideMover = object;
}

IJoystickMovement* MovementJoystick::OverrideMover() const {
    return dynamic_cast<IJoystickMovement*>(_overrideMover.Get());
}

IJoystickMovement* MovementJoystick::Target() const {
    if (IJoystickMovement* overrideMover = OverrideMover()) return overrideMover;
    return _mover.Get();
}

float MovementJoystick::Shape(float axis) const {
    float magnitude = std::abs(axis);
    // Content sets a curve on every stick; without one the value passes unchanged.
    float shaped = _sensitivityCurve.empty() ? magnitude : _sensitivityCurve.Evaluate(magnitude);
    // If the curve gives 0.25 at 0.5, an axis of -0.5 yields -0.25.
    return axis > 0.0f ? shaped : -shaped;
}

void MovementJoystick::Update() {
    if (!_active) return;
    MobileInputController::Update();
    if (!Dragging()) return;
    // The stick's vertical axis drives z, and y stays 0.
    if (IJoystickMovement* target = Target()) target->ProcessMove({Shape(Horizontal()), 0.0f, Shape(Vertical())});
}

void MovementJoystick::BeginDragStep(engine::PointerEventData&) {
    if (!_active) return;
    StopReturn();
    SetDragging(true);
    if (IJoystickMovement* target = Target()) target->ProcessStart();
}

void MovementJoystick::EndDragStep(engine::PointerEventData& eventData) {
    if (!_active) return;
    MobileInputController::EndDragStep(eventData);
    if (IJoystickMovement* target = Target()) target->ProcessEnd();
}

}  // namespace game
