/*
 * Drives a car along an endlessly repeating path tween and halts it while something blocks the
 * way. Awake finds the starting point's place in the shared loop, and StartRoute turns the points
 * into fixed positions and starts the tween. The tween moves the car and reports waypoints through
 * Action, while Update turns the car toward the current one. Trigger events keep the _inFront
 * list, which decides when the tween pauses and plays.
 */
#include "world/traffic/CarController.h"

#include "core/game/PlayerTag.h"
#include "engine/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"
#include "engine/tween/Tweening.h"
#include "engine/util/VectorMath.h"
#include "world/traffic/CarPathController.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(CarController);

namespace {

constexpr const char* kNpcTag = "NPC";

}  // namespace

void CarController::Awake() {
    _currentIndex = -1;
    if (CarPathController* loop = _controller.Get()) {
        const auto& points = loop->Pathpoints();
        auto found = std::find_if(points.begin(), points.end(),
                                  [&](const auto& point) { return point.Get() == _firstPathpoint.Get(); });
        // Without the check on _firstPathpoint, an unset reference would match an empty entry in
        // the list, as both give null. When nothing is found the index stays -1 and the loop keeps
        // its authored order.
        if (_firstPathpoint && found != points.end()) _currentIndex = static_cast<int>(found - points.begin());
    }
    StartRoute();
}

void CarController::StartRoute() {
    std::vector<engine::Ref<engine::Transform>> points;
    // Copied, because the rotation below must not reorder the list other cars may share.
    if (CarPathController* loop = _controller.Get()) points = loop->Pathpoints();
    if (!points.empty() && _currentIndex > 0) {
        // With points A, B, C, D and index 2 the order becomes C, D, A, B.
        std::rotate(points.begin(), points.begin() + (_currentIndex % static_cast<int>(points.size())), points.end());
    }
    _route.clear();
    for (const auto& point : points) {
        // Positions are stored, so a path point moved later does not change the route until
        // StartRoute runs again. Empty points are left out.
        if (engine::Transform* t = point.Get()) _route.push_back(t->position());
    }
    // The route now starts at the first path point, and the car drives to it first.
    _currentIndex = 0;
    // The old tween is ended first, or a restarted route would have two tweens moving one car.
    if (_pathTween) _pathTween->Kill();
    // The callback holds a Ref instead of a bare pointer, so a waypoint reported after the car is
    // gone does nothing.
    _pathTween = engine::Tweening::PathAtSpeed(transform(), _route, kSpeed, [ref = engine::Ref<CarController>(this)](int index) {
        if (CarController* car = ref.Get()) car->Action(index);
    });
    _pathTween->SetLoops(-1, engine::LoopType::Restart);
}

void CarController::Update() {
    // Resumes only when the list has just emptied, so a Pause called from elsewhere is not undone
    // every frame.
    if (!_inFront.empty() && !StillBlocked()) Resume();
    if (_currentIndex >= 0 && _currentIndex < static_cast<int>(_route.size())) {
        RotateTowardsTarget(_route[static_cast<size_t>(_currentIndex)]);
    }
}

void CarController::RotateTowardsTarget(const glm::vec3& lookTargetPosition) {
    engine::Transform* t = transform();
    glm::vec3 turned = engine::RotateTowards(t->forward(), lookTargetPosition - t->position(),
                                             kTurnRate * engine::Time::deltaTime);
    glm::vec3 flat = engine::Horizontal(turned);
    // A direction pointing straight up or down has no horizontal part to look along, so the car
    // keeps its heading.
    if (engine::SafeNormalize(flat) == glm::vec3(0.0f)) return;
    t->LookAt(t->position() + flat);
}

void CarController::Pause() {
    if (_pathTween) _pathTween->Pause();
}

void CarController::Resume() {
    if (_pathTween) _pathTween->Play();
}

void CarController::OnDestroy() {
    if (_pathTween) _pathTween->Kill();
}

bool CarController::Blocks(const engine::Collider& other) const {
    return other.CompareTag(kPlayerTag) || (_honkAtNPCs && other.CompareTag(kNpcTag));
}

bool CarController::StillBlocked() {
    std::erase_if(_inFront, [](const engine::Ref<engine::Collider>& ref) {
        engine::Collider* c = ref.Get();
        return !c || c->IsDestroyPending() || !c->enabled() || !c->gameObject()->activeInHierarchy();
    });
    return !_inFront.empty();
}

void CarController::OnTriggerEnter(engine::Collider& other) {
    if (!Blocks(other)) return;
    // Each collider is listed once, so a single exit clears it. The sounds and the pause still
    // happen on a repeated entry.
    if (std::none_of(_inFront.begin(), _inFront.end(), [&](const auto& ref) { return ref.Get() == &other; })) {
        _inFront.emplace_back(&other);
    }
    if (SFXDefinition* brakes = _breaks.Get()) brakes->Play();
    if (SFXDefinition* horn = _horn.Get()) horn->Play();
    Pause();
}

void CarController::OnTriggerExit(engine::Collider& other) {
    if (!Blocks(other)) return;
    std::erase_if(_inFront, [&](const auto& ref) { return ref.Get() == &other; });
    if (!StillBlocked()) Resume();
}

}  // namespace game
