#pragma once

#include "core/statemachine/IState.h"
#include "core/statemachine/StateMachine.h"
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"
#include "engine/physics/Collision.h"
#include "engine/serialization/EnumNames.h"
#include "world/character/Character.h"
#include "world/character/Player.h"
#include "world/npc/IStateMachineController.h"
#include "world/npc/states/IdleState.h"
#include "world/throwing/Throw.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class ThrownObject;

/// Makes an NPC throw at a target (the player unless told otherwise) with its throw ability:
/// it idles while the target is out of range, aims at a random point near the target for a
/// random time, releases, waits out the ability's cooldown and throws again; while the player
/// is stunned it waits, facing the target. It runs as a component with its own machine or as
/// one state of a minigame controller's machine, and reports each throw and each contact of
/// what it threw.
class ThrowerAiController : public engine::Component,
                            public qvtools::statemachine::IState,
                            public IStateMachineController {
public:
    enum class TargetSpace { Target = 0, World = 1 };

    static constexpr float kNavMeshSnapDistance = 10.0f;
    static constexpr float kDefaultPower = 24.0f;
    static constexpr float kMinPower = 0.1f;
    static constexpr float kMarkerLift = 0.01f;

    /// Aims, then releases: one throw.
    class ThrowingState : public qvtools::statemachine::IState {
    public:
        explicit ThrowingState(ThrowerAiController& owner);
        void OnEnter() override;
        void Tick() override;
        void OnExit() override;

        bool Threw = false;
        float Power() const { return _power; }
        float AimTime() const { return _aimTime; }
        const glm::vec3& ForwardOffset() const { return _forwardOffset; }
        /// Where the thrower aims this frame: the offset point near the target, on the mesh.
        glm::vec3 AimPoint() const;
        std::string ToString() const override { return "Throwing"; }

    private:
        ThrowerAiController& _owner;
        engine::Ref<game::Throw> _throwAbility;
        float _aimTime = 0.0f;
        float _power = 1.0f;
        glm::vec3 _forwardOffset{0.0f};
        float _defaultPower = kDefaultPower;
        int _navMeshAreaMask = -1;
    };

    /// Waits out the throw's cooldown.
    class CooldownState : public qvtools::statemachine::IState {
    public:
        explicit CooldownState(ThrowerAiController& owner) : _owner(owner) {}
        void OnEnter() override {}
        void Tick() override;
        void OnExit() override { _timer = 0.0f; }
        bool OffCooldown() const;
        std::string ToString() const override { return "Cooldown"; }

    private:
        ThrowerAiController& _owner;
        float _timer = 0.0f;
    };

    /// Raised once per released throw.
    engine::Event<> Thrown;
    /// Forwarded from the contact of everything it throws.
    engine::Event<ThrownObject*, const engine::Collision&> OnContact;

    // As one state of another machine: nothing on entry or exit; each tick runs its own machine.
    void OnEnter() override {}
    void OnExit() override {}
    /// Advances its machine one frame (a machine must have been built by Init).
    void Tick() override;
    /// Builds a fresh machine, starting idle.
    void Init() override;
    void Init(engine::Animator* animator);
    void SetTarget(engine::Transform* target) { _target = target; }

    float CooldownDuration() const;
    float Range() const;
    bool OnCooldown() const;
    qvtools::statemachine::IState* CurrentState() const;
    bool InRange() const;
    int NavMeshAreaMask() const { return _navMeshAreaMask; }
    engine::Transform* Target() const { return _target.Get(); }
    engine::GameObject* AimTarget() const { return _aimTarget.Get(); }
    game::Throw* ThrowAbility() const { return _throwAbility.Get(); }
    IdleState* Idle() const { return _idle.get(); }
    ThrowingState* Throwing() const { return _throwing.get(); }
    CooldownState* Cooldown() const { return _cooldown.get(); }
    std::string ToString() const override { return "ThrowerAiController"; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Target", _target);
        f("AimDuration", _aimDuration);
        f("AimForwardOffset", _aimForwardOffset);
        f("AimSideOffset", _aimSideOffset);
        f("AimTarget", _aimTarget);
        f("_navMeshAreaName", _navMeshAreaName);
        f("_navMeshAreaMask", _navMeshAreaMask);
        f("ThrowTargetSpace", _throwTargetSpace);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Init", static_cast<void (ThrowerAiController::*)()>(&ThrowerAiController::Init));
    }

private:
    friend class ThrowingState;
    friend class CooldownState;

    engine::Transform* ThrowerTransform() const;
    bool PlayerStunned() const;
    void ResolveAreaMask();
    void ShowAimTarget(bool shown);
    void HandleThrown(ThrownObject* thrown);

    engine::Ref<engine::Transform> _target;
    glm::vec2 _aimDuration{0.0f};
    glm::vec2 _aimForwardOffset{0.0f};
    glm::vec2 _aimSideOffset{0.0f};
    engine::Ref<engine::GameObject> _aimTarget;
    std::string _navMeshAreaName;
    int _navMeshAreaMask = -1;
    TargetSpace _throwTargetSpace = TargetSpace::Target;

    engine::Ref<game::Player> _player;
    engine::Ref<game::Throw> _throwAbility;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<game::Character> _character;
    std::unique_ptr<IdleState> _idle;
    std::unique_ptr<ThrowingState> _throwing;
    std::unique_ptr<CooldownState> _cooldown;
    std::unique_ptr<qvtools::statemachine::StateMachine> _stateMachine;
    engine::Subscription _thrownSubscription;
    std::vector<engine::Subscription> _contactSubscriptions;
};

}  // namespace game

template <>
inline constexpr auto engine::kEnumNames<game::ThrowerAiController::TargetSpace> =
    std::array<std::string_view, 2>{"Target", "World"};
