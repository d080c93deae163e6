#pragma once

#include "engine/animation/CharacterDriver.h"
#include "engine/core/Ref.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/events/Event.h"
#include "engine/routines/Routine.h"
#include "world/character/JoystickMovement.h"
#include "world/character/MoveTransition.h"

#include <optional>

namespace game {

/// The player's mover (and that of NPCs walking paths): the stick steers it one unit ahead in
/// the stick's direction, a target behind the body slows that frame to a tenth while it turns,
/// the character driver turns the body and feeds the animator, and scripted walks take it to
/// doors and spots. Transitioning(false) hides the touch controls, (true) brings them back.
class BaseMovement : public JoystickMovement {
public:
    static constexpr float kTurnBackSlowdown = 0.1f;

    engine::Event<bool> Transitioning;
    /// Raised when the secondary style (the dash) takes over from the base one; a minigame
    /// binds it to notice the player running.
    engine::AuthoredEvent<> SecondaryMovementStarted;

    void ProcessStart() override;
    void ProcessMove(const glm::vec3& targetPosition) override;
    void ProcessEnd() override;

    void FinishTransition() override;
    void UseSecondaryMovement(bool useSecondary) override;

    /// Starts the scripted walk to the target; a walk already under way gives way to it.
    void MoveTransition(engine::Transform* target) { MoveTransition(target, false); }
    void MoveTransition(engine::Transform* target, bool finishWhenDone) override;
    /// The body keeps facing the target while it is set (animator bool "Block").
    void SetBlockTarget(engine::Transform* target);
    engine::Transform* BlockTarget() const { return _blockTarget.Get(); }
    bool Transition() const { return _transition; }
    MovementConfig* CurrentConfig() const { return GetMovementConfig(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    template <class F>
    void Fields(F& f) {
        JoystickMovement::Fields(f);
        f("_maxTurnRate", _maxTurnRate);
        f("SecondaryMovementStarted", SecondaryMovementStarted);
    }
    template <class M>
    static void Methods(M& m) {
        JoystickMovement::Methods(m);
        m("FinishTransition", &BaseMovement::FinishTransition);
    }

private:
    void UpdateMovement(glm::vec3 target);
    void DriveCharacter();
    engine::Routine Walk();
    void EndWalk(const game::MoveTransition& walk);

    float _maxTurnRate = 360.0f;
    bool _transition = false;
    engine::Ref<engine::Transform> _blockTarget;
    engine::Ref<engine::CharacterDriver> _driver;
    std::optional<game::MoveTransition> _walk;
    engine::Routine _walkRoutine;
};

}  // namespace game
