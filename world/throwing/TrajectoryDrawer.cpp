/*
 * Predicts a throw by flying a copy of it in a separate physics scene. Start makes that scene and
 * fills it with obstacle copies, and Update moves the copies of non-static obstacles along with
 * their sources. SimulateTrajectory then steps the scene many times within one call and writes one
 * line point per step, returning early unless the scene is loaded. OnDestroy unloads the scene.
 */
#include "world/throwing/TrajectoryDrawer.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/ColliderCopy.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Register.h"
#include "world/throwing/ThrownObject.h"

#include <cmath>

namespace game {

ENGINE_COMPONENT(TrajectoryDrawer);

void TrajectoryDrawer::Start() {
    CreatePhysicsScene();
    CopyObstacles();
}

void TrajectoryDrawer::CreatePhysicsScene() {
    _simulationScene = engine::SceneManager::Instance().CreateScene(kSceneName);
    _physicsScene = _simulationScene->GetPhysicsScene();
}

void TrajectoryDrawer::CopyObstacles() {
    engine::Transform* parent = _obstaclesParent.Get();
    if (!parent) return;
    for (engine::Transform* child : parent->Children()) {
        engine::GameObject* copy = engine::CopyColliders(*child->gameObject(), _simulationScene);
        // Obstacles that never move need no following.
        if (!child->gameObject()->isStatic()) _spawnedObjects.emplace_back(child, copy->transform());
    }
}

void TrajectoryDrawer::Update() {
    for (auto& [source, copy] : _spawnedObjects) {
        engine::Transform* from = source.Get();
        engine::Transform* to = copy.Get();
        // A pair with either side gone is skipped. Only position and rotation are followed, so a
        // later change of the source's scale does not reach its copy.
        if (from && to) to->SetPositionAndRotation(from->position(), from->rotation());
    }
}

void TrajectoryDrawer::OnDestroy() {
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    if (scenes.IsLoaded(_simulationScene)) scenes.UnloadScene(_simulationScene);
    _simulationScene = nullptr;
    _spawnedObjects.clear();
}

void TrajectoryDrawer::SimulateTrajectory(const std::string& thrownTemplate, const glm::vec3& position,
                                          const glm::vec3& impulse) {
    // glm::quat takes w first, so this is the identity: the ghost starts unturned.
    SimulateTrajectory(thrownTemplate, position, glm::quat(1, 0, 0, 0), impulse);
}

void TrajectoryDrawer::SimulateTrajectory(const std::string& thrownTemplate, const glm::vec3& position,
                                          const glm::quat& rotation, const glm::vec3& impulse) {
    if (!engine::SceneManager::Instance().IsLoaded(_simulationScene)) return;
    engine::GameObject* ghost = engine::ContentStore::Instance().Instantiate(thrownTemplate);
    if (!ghost) return;
    ghost->transform()->SetParent(nullptr);
    ghost->transform()->SetPositionAndRotation(position, rotation);
    engine::SceneManager::Instance().MoveGameObjectToScene(ghost, _simulationScene);
    ThrownObject* thrown = ghost->GetComponent<ThrownObject>();
    // The ghost flag makes OnCollisionEnter return at once, so a preview plays no hit, raises no
    // contact and leaves the streak alone.
    if (thrown) thrown->Init(impulse, true);
    // The real throw's collider is off for its protection time, so the ghost's is too, counted
    // in the steps that time spans.
    const int protectedSteps =
        thrown ? static_cast<int>(std::lround(thrown->SpawnInvincibilityTime() / engine::Time::fixedDeltaTime)) : 0;
    engine::LineRenderer* line = _line.Get();
    // The count is set before the loop so that each index written below already exists.
    if (line) line->SetPositionCount(_maxPhysicsFrameIterations);
    for (int i = 0; i < _maxPhysicsFrameIterations; ++i) {
        // With 0.1 seconds of protection and a 0.02 second step, protectedSteps is 5: steps 0 to 4
        // run with the collider off and it comes on just before step 5. The flight happens inside
        // one call, so the protection is counted rather than waited for. Zero steps need no ending
        // here.
        if (thrown && i == protectedSteps && protectedSteps > 0) thrown->EndSpawnProtection();
        _physicsScene.Simulate(engine::Time::fixedDeltaTime);
        // Read after the step, so point 0 lies one step into the flight, not at the throw
        // position.
        if (line) line->SetPosition(i, ghost->transform()->position());
    }
    // Off at once, so it leaves the world before anything else steps it this frame.
    ghost->SetActive(false);
    engine::Object::Destroy(ghost);
}

void TrajectoryDrawer::Show() {
    // Only the renderer is switched; SimulateTrajectory writes its points whether or not the line
    // is shown.
    if (engine::LineRenderer* line = _line.Get()) line->SetEnabled(true);
}

void TrajectoryDrawer::Hide() {
    if (engine::LineRenderer* line = _line.Get()) line->SetEnabled(false);
}

}  // namespace game
