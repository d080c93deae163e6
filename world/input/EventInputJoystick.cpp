#include "world/input/EventInputJoystick.h"

#include "engine/serialization/Register.h"

#include <cmath>

namespace game {

ENGINE_COMPONENT(EventInputJoystick);

float EventInputJoystick::Shape(float axis) const {
    float shaped = _sensitivityCurve.Evaluate(std::abs(axis));
    return axis > 0.0f ? shaped : -shaped;
}

void EventInputJoystick::BeginDragStep(engine::PointerEventData& eventData) {
    MobileInputController::BeginDragStep(eventData);
    StartDragHandler.Invoke();
}

void EventInputJoystick::DragStep(engine::PointerEventData& eventData) {
    MobileInputController::DragStep(eventData);
    // The value the last frame copied, not the one this drag step has just worked out.
    DragHandler.Invoke({Shape(Horizontal()), 0.0f, Shape(Vertical())});
}

void EventInputJoystick::EndDragStep(engine::PointerEventData& eventData) {
    MobileInputController::EndDragStep(eventData);
    EndDragHanlder.Invoke();
}

}  // namespace game
