#pragma once

#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "world/character/Movement.h"

namespace game {

/// The player's mover. This holds its scripted walk through doors: toward a target for at
/// least one second until within 0.25 units of it.
class BaseMovement : public Movement {
public:
    /// A scripted walk runs.
    bool Transition() const { return _transition; }

    void MoveTransition(engine::Transform* target) { MoveTransition(target, false); }
    /// Starts the scripted walk; with finishWhenDone the walk's end also finishes the transition.
    void MoveTransition(engine::Transform* target, bool finishWhenDone) override;
    /// Ends the scripted walk where the mover is.
    void FinishTransition() override;

    template <class M>
    static void Methods(M& m) {
        Movement::Methods(m);
        m("FinishTransition", &BaseMovement::FinishTransition);
    }

private:
    engine::Routine Walk(engine::Ref<engine::Transform> target, bool finishWhenDone);

    bool _transition = false;
    engine::Routine _walk;
};

}  // namespace game
