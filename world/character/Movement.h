#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

/// The mover of every walking person: steers the object's navigation agent and feeds its
/// animator. This holds what scene loads need of it: stopping, teleporting and placing.
class Movement : public engine::Component {
public:
    engine::NavMeshAgent* Agent() const { return _agent.Get(); }
    bool Stunned() const { return _stunned; }

    /// Stops the agent where it stands and zeroes the animator's forward and turn amounts.
    virtual void StopAgent();
    virtual void FinishTransition();
    /// Stops the agent, moves the object with the agent off, and turns the agent back on.
    void Teleport(const glm::vec3& position, const glm::quat& rotation);
    /// Teleports onto the target's pose, ends a stun's hold and finishes any walk.
    void Teleport(engine::Transform* target);
    /// Puts the object at the target's position and rotation at once.
    virtual void MoveTransition(engine::Transform* target, bool finished);

    void Awake() override;

    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("StopAgent", &Movement::StopAgent);
    }

protected:
    bool AgentActive() const;
    engine::Animator* AnimatorOf() const { return _animator.Get(); }

private:
    engine::Ref<engine::NavMeshAgent> _agent;
    engine::Ref<engine::Animator> _animator;
    bool _stunned = false;
};

}  // namespace game
