#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/events/AuthoredEvent.h"
#include "world/input/MobileInputController.h"

#include <glm/glm.hpp>

namespace game {

/// A stick for minigame objects that have no mover: it reports the drag through authored
/// lists, the drag one with (curve(|h|), 0, curve(|v|)) signed as the stick is.
class EventInputJoystick : public MobileInputController {
public:
    engine::AuthoredEvent<> StartDragHandler;
    engine::AuthoredEvent<glm::vec3> DragHandler;
    engine::AuthoredEvent<> EndDragHanlder;

    template <class F>
    void Fields(F& f) {
        MobileInputController::Fields(f);
        f("StartDragHandler", StartDragHandler);
        f("DragHandler", DragHandler);
        f("EndDragHanlder", EndDragHanlder);
        f("SensitivityCurve", _sensitivityCurve);
    }

protected:
    void BeginDragStep(engine::PointerEventData& eventData) override;
    void DragStep(engine::PointerEventData& eventData) override;
    void EndDragStep(engine::PointerEventData& eventData) override;

private:
    float Shape(float axis) const;

    engine::AnimationCurve _sensitivityCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
};

}  // namespace game
