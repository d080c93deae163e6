#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "world/character/JoystickMovement.h"
#include "world/input/IJoystickMovement.h"
#include "world/input/MobileInputController.h"

namespace game {


/// The movement stick: while dragged it passes its value through the sensitivity curve to a
/// mover once per frame (the override mover when one is set, else its own mover). Switched
/// off (Active false) the knob still follows the finger, but nothing is passed on.
class MovementJoystick : public MobileInputController {
public:
    JoystickMovement* Mover() const { return _mover.Get(); }
    void SetMover(JoystickMovement* mover);
    /// A minigame's own mover takes the stick; none gives it back to the mover.
    void SetOverrideMovement(IJoystickMovement* overrideMovement);
    IJoystickMovement* OverrideMover() const;
    /// Where the input goes now.
    IJoystickMovement* Target() const;
    bool Active() const { return _active; }
    void SetActive(bool active) { _active = active; }
    /// The value passed on for a stick value: curve(|a|) with a's sign, -curve(0) for 0.
    float Shape(float axis) const;

    void Update() override;

    template <class F>
    void Fields(F& f) {
        MobileInputController::Fields(f);
        f("Mover", _mover);
        f("SensitivityCurve", _sensitivityCurve);
        f("Active", _active);
    }

protected:
    void BeginDragStep(engine::PointerEventData& eventData) override;
    void EndDragStep(engine::PointerEventData& eventData) override;

private:
    engine::Ref<JoystickMovement> _mover;
    engine::Ref<engine::Object> _overrideMover;
    engine::AnimationCurve _sensitivityCurve;
    bool _active = true;
};

}  // namespace game
