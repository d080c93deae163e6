#pragma once

#include "core/statemachine/IState.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Event.h"
#include "minigames/mower/Mole.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace game {

/// Out of the ground: the mole drops a unit below where it stands and jumps back up over
/// 1.5 s, its agent off meanwhile.
class Mole::SpawnState : public qvtools::statemachine::IState {
public:
    static constexpr float kDepth = 1.0f;
    static constexpr float kJumpHeight = 2.0f;
    static constexpr float kJumpSeconds = 1.5f;

    explicit SpawnState(Mole& mole) : _mole(mole) {}
    void OnEnter() override;
    void Tick() override {}
    void OnExit() override { IsDone = false; }
    std::string ToString() const override { return "Spawn"; }

    bool IsDone = false;

private:
    Mole& _mole;
};

/// Runs at the mower while it is far; near it, picks a spot up to 8 units from where it last
/// saw the mower, on the mower's side, and goes there.
class Mole::MoveState : public qvtools::statemachine::IState {
public:
    static constexpr float kNearDistance = 8.0f;
    static constexpr float kSpotSpread = 8.0f;
    static constexpr float kEffectLift = 0.1f;

    explicit MoveState(Mole& mole) : _mole(mole) {}
    void OnEnter() override { _targetSet = false; }
    void Tick() override;
    void OnExit() override;
    std::string ToString() const override { return "Move"; }

    const glm::vec3& PlayerPosition() const { return _playerPosition; }
    const glm::vec3& Offset() const { return _target; }
    bool TargetSet() const { return _targetSet; }

private:
    void DrawOffset(const glm::vec3& position);

    Mole& _mole;
    glm::vec3 _target{0.0f};
    /// Where the mower was last seen from afar: the origin at the start of each life.
    glm::vec3 _playerPosition{0.0f};
    bool _targetSet = false;
    /// The spot on the mesh, worked out once for each place the mower was seen at.
    std::optional<glm::vec3> _snappedFor;
    glm::vec3 _snapped{0.0f};
};

/// Pees: the puddle grows for a second while the mole stands still.
class Mole::ActionState : public qvtools::statemachine::IState {
public:
    explicit ActionState(Mole& mole) : _mole(mole) {}
    void OnEnter() override;
    void Tick() override {}
    void OnExit() override;
    std::string ToString() const override { return "Action"; }

private:
    Mole& _mole;
};

/// Runs for the nearest hole on its faster move, away from the mower while the hole is far.
class Mole::FleeState : public qvtools::statemachine::IState {
public:
    static constexpr float kExitDistance = 1.0f;
    static constexpr float kHoleNear = 5.0f;
    static constexpr float kTooClose = 2.5f;

    FleeState(Mole& mole, engine::Transform* tormentor, const std::vector<engine::Ref<engine::Transform>>& exits)
        : _mole(mole), _tormentor(tormentor), _exits(exits) {}
    void OnEnter() override;
    void Tick() override;
    void OnExit() override;
    std::string ToString() const override { return "Flee"; }

    engine::Event<> Flee;
    bool AtExit = false;

private:
    engine::Transform* NearestHole(const glm::vec3& from) const;

    Mole& _mole;
    engine::Ref<engine::Transform> _tormentor;
    std::vector<engine::Ref<engine::Transform>> _exits;
};

/// Down the hole.
class Mole::ExitState : public qvtools::statemachine::IState {
public:
    explicit ExitState(Mole& mole) : _mole(mole) {}
    void OnEnter() override;
    void Tick() override {}
    void OnExit() override {}
    std::string ToString() const override { return "Exit"; }

    engine::Event<> Exited;

private:
    Mole& _mole;
};

}  // namespace game
