#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/LineRenderer.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Scene;
}

namespace game {

/// The flight preview of a throw: a world of its own ("Simulation") holds static copies of the
/// level's obstacles, a ghost of the thrown object flies through it step by step inside one
/// frame, and its positions are drawn as a line. The world goes with the drawer.
class TrajectoryDrawer : public engine::Component {
public:
    static constexpr int kDefaultIterations = 100;
    static constexpr const char* kSceneName = "Simulation";

    /// Flies a ghost of the template from the position with the impulse and draws its path.
    void SimulateTrajectory(const std::string& thrownTemplate, const glm::vec3& position, const glm::vec3& impulse);
    /// The same, the ghost starting turned as the real throw is.
    void SimulateTrajectory(const std::string& thrownTemplate, const glm::vec3& position, const glm::quat& rotation,
                            const glm::vec3& impulse);
    void Show();
    void Hide();

    engine::LineRenderer* Line() const { return _line.Get(); }
    engine::Scene* SimulationScene() const { return _simulationScene; }
    engine::PhysicsScene GetPhysicsScene() const { return _physicsScene; }
    int MaxPhysicsFrameIterations() const { return _maxPhysicsFrameIterations; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_line", _line);
        f("_maxPhysicsFrameIterations", _maxPhysicsFrameIterations);
        f("_obstaclesParent", _obstaclesParent);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Show", &TrajectoryDrawer::Show);
        m("Hide", &TrajectoryDrawer::Hide);
    }

private:
    void CreatePhysicsScene();
    void CopyObstacles();

    engine::Ref<engine::LineRenderer> _line;
    int _maxPhysicsFrameIterations = kDefaultIterations;
    engine::Ref<engine::Transform> _obstaclesParent;

    engine::Scene* _simulationScene = nullptr;
    engine::PhysicsScene _physicsScene;
    std::vector<std::pair<engine::Ref<engine::Transform>, engine::Ref<engine::Transform>>> _spawnedObjects;
};

}  // namespace game
