#include "flow/kits/golf/GolfBall.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/serialization/Register.h"
#include "flow/kits/golf/GolfGreen.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(GolfBall);

void GolfBall::Awake() { _rigidbody = gameObject()->GetComponent<engine::Rigidbody>(); }

void GolfBall::Update() {
    if (transform()->position().y < kFallHeight) ComeBackOntoTheCourse();
    if (engine::LineRenderer* line = _lineRender.Get(); line && !_aiming) line->SetEnabled(false);
}

void GolfBall::ComeBackOntoTheCourse() {
    glm::vec3 at = transform()->position();
    if (engine::Rigidbody* body = _rigidbody.Get()) body->SetVelocity(glm::vec3(0.0f));
    transform()->SetPosition({at.x, kRespawnHeight, at.z});
    Enable();
}

void GolfBall::EnterGreen(GolfGreen* green) {
    if (!green) return;
    if (std::none_of(_greens.begin(), _greens.end(), [&](const auto& g) { return g.Get() == green; })) {
        _greens.emplace_back(green);
    }
}

void GolfBall::LeaveGreen(GolfGreen* green) {
    std::erase_if(_greens, [&](const auto& g) { return !g || g.Get() == green; });
}

float GolfBall::MaxPower() const { return OnGreen() ? _maxPuttPower : 2.0f * _maxDrivePower; }

float GolfBall::Speed() const {
    engine::Rigidbody* body = _rigidbody.Get();
    return body ? glm::length(body->velocity()) : 0.0f;
}

void GolfBall::Enable() {
    if (_ballInHole) return;
    SetInteractionVolume(true);
    _active = true;
}

void GolfBall::Disable() {
    _active = false;
    SetInteractionVolume(false);
}

void GolfBall::SetInteractionVolume(bool on) {
    if (engine::Collider* volume = _interactionCollider.Get()) volume->SetEnabled(on);
}

}  // namespace game
