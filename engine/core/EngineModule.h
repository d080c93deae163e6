#pragma once

namespace engine {

class Scene;

/// A piece of the platform that takes part in the frame (physics, navigation, animation,
/// tweens, input, presentation, network pumps). Modules run in the order they were added.
class EngineModule {
public:
    virtual ~EngineModule() = default;

    virtual void Input() {}
    /// After FixedUpdate, once per fixed step.
    virtual void PhysicsStep(float /*fixedDeltaTime*/) {}
    /// After routines.
    virtual void Navigation(float /*deltaTime*/) {}
    virtual void Animation(float /*deltaTime*/) {}
    /// After LateUpdate.
    virtual void Tweens(float /*deltaTime*/) {}
    virtual void Presentation() {}
    virtual void SceneUnloading(Scene& /*scene*/) {}
    virtual void SceneLoaded(Scene& /*scene*/) {}
    /// The quit sequence's last step: finish work in flight within a bounded time.
    virtual void Quitting() {}
};

}  // namespace engine
