#include "minigames/mower/MoleObstacle.h"

#include "engine/core/GameObject.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "engine/util/Random.h"
#include "minigames/mower/Mole.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

ENGINE_COMPONENT(MoleObstacle);

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

}  // namespace

void MoleObstacle::Set(Mole* mole) {
    if (engine::Transform* visual = _rectTransform.Get()) {
        // A turn about the vertical, over however the visual is laid flat.
        const float heading = static_cast<float>(engine::Random::Range(0, 360));
        visual->SetLocalRotation(glm::angleAxis(glm::radians(heading), kUp) * _visualRotation);
    }
    _mole = mole;
    // Hiding shrank it to nothing at the mole's feet: it must show at its own size there.
    engine::Transform* self = transform();
    if (mole && self->parent() == mole->transform()) {
        self->SetLocalPosition(glm::vec3(0.0f));
        self->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    self->SetLocalScale(glm::vec3(1.0f));
    self->SetParent(nullptr, true);
}

void MoleObstacle::Awake() {
    if (engine::Transform* visual = _rectTransform.Get()) _visualRotation = visual->localRotation();
}

void MoleObstacle::Scale(float radius) {
    if (engine::SphereCollider* collider = _sphereCollider.Get()) collider->SetRadius(radius);
    if (engine::Transform* visual = _rectTransform.Get()) {
        const glm::vec3 size = visual->localScale();
        visual->SetLocalScale({2.0f * radius, 2.0f * radius, size.z});
    }
}

void MoleObstacle::StartTimer() {
    if (_timer.IsValid()) StopRoutine(_timer);
    _timerStarted = true;
    _timer = StartRoutine(TimerRoutine());
}

engine::Routine MoleObstacle::TimerRoutine() {
    co_await engine::Wait::Seconds(_duration);
    End();
}

void MoleObstacle::End() {
    if (_initOnSpawn) {
        gameObject()->SetActive(false);
        engine::Object::Destroy(gameObject());
        return;
    }
    // Back under the mole first: hiding then lays it at the mole's feet, shrunk to nothing.
    if (Mole* mole = _mole.Get()) transform()->SetParent(mole->transform(), false);
    gameObject()->SetActive(false);
}

void MoleObstacle::OnEnable() {
    if (_initOnSpawn) StartTimer();
}

void MoleObstacle::OnDisable() {
    if (_timer.IsValid()) StopRoutine(_timer);
    _timer = engine::Routine();
    engine::Transform* self = transform();
    self->SetLocalScale(glm::vec3(0.0f));
    self->SetLocalPosition(glm::vec3(0.0f));
    self->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    _timerStarted = false;
}

}  // namespace game
