/*
 * Runs a throw from aim to launch. The first Aim off cooldown starts the hold, and later ones
 * update the power and the drawn flight line. Release ends the hold, starts the cooldown and
 * launches the template. The flight line and the launch both take their impulse from
 * LaunchImpulse, so they agree as long as power and launch pose are unchanged.
 */
#include "world/throwing/Throw.h"

#include "core/audio/AudioManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "world/throwing/PreviewProjectileSpawn.h"
#include "world/throwing/ThrownObject.h"
#include "world/throwing/YawWindow.h"

namespace game {

ENGINE_COMPONENT(Throw);

namespace {

constexpr const char* kActionTrigger = "Action";
constexpr const char* kActionHold = "Action Hold";

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

}  // namespace

engine::Transform* Throw::Thrower() const {
    engine::Transform* parent = transform()->parent();
    return parent ? parent : transform();
}

void Throw::Awake() {
    engine::GameObject* thrower = Thrower()->gameObject();
    _animator = thrower->GetComponent<engine::Animator>();
    // The animator may sit on a child model rather than on the thrower itself.
    if (!_animator) _animator = thrower->GetComponentInChildren<engine::Animator>();
    FindPreviewHolder();
    if (TrajectoryDrawer* trajectory = _trajectory.Get()) trajectory->Hide();
}

// Prepares the in-hand preview once. Each missing piece ends the setup quietly, and throwing works
// without a preview.
void Throw::FindPreviewHolder() {
    auto* holder = Thrower()->gameObject()->GetComponentInChildren<PreviewProjectileSpawn>();
    if (!holder) return;
    _previewObjectContainer = holder->gameObject();
    // Hidden before the preview is placed under it, so the preview stays out of sight until
    // StartHold shows the container.
    holder->gameObject()->SetActive(false);
    const std::string previewKey = PreviewKeyOf(_templateThrownObj);
    if (previewKey.empty()) return;
    engine::GameObject* preview = engine::ContentStore::Instance().Instantiate(previewKey, holder->transform());
    if (!preview) return;
    preview->transform()->SetLocalPosition(glm::vec3(0.0f));
    preview->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    _previewObject = preview;
}

std::string Throw::PreviewKeyOf(const std::string& thrownTemplate) {
    // Read from the template's document, so nothing of the thrown object wakes to find it.
    if (thrownTemplate.empty()) return {};
    const nlohmann::json* doc = engine::ContentStore::Instance().PrefabDocument(thrownTemplate);
    if (!doc) return {};
    // An array document is read through its first element. An empty array is kept as it is, and
    // find on a non-object gives end(), so the result is an empty key.
    const nlohmann::json& root = doc->is_array() && !doc->empty() ? (*doc)[0] : *doc;
    auto components = root.find("components");
    if (components == root.end() || !components->is_array()) return {};
    for (const auto& component : *components) {
        // The key must be found before it is indexed, since operator[] on a const json requires it
        // to exist.
        if (!component.is_object() || component.find("type") == component.end() || component["type"] != "ThrownObject") continue;
        auto preview = component.find("PreiewObject");
        if (preview != component.end() && preview->is_string()) return preview->get<std::string>();
    }
    return {};
}

bool Throw::OnCooldown() const { return _cooldownTimer >= engine::Time::time; }

// With a unit forward, a _currentPower of 0.5 and a _power of 20 give an impulse of length 10.
glm::vec3 Throw::LaunchImpulse() const {
    engine::Transform* spawn = _projectileSpawn.Get();
    const glm::vec3 forward = spawn ? spawn->forward() : transform()->forward();
    return forward * _currentPower * _power;
}

void Throw::Aim(const glm::vec3& direction) {
    engine::Transform* thrower = Thrower();
    const glm::vec3 p = thrower->position();
    const glm::vec3 q = p + glm::vec3(direction.x * _modifier, 0.0f, direction.z * _modifier);
    // Turning comes before the cooldown check, so the thrower keeps facing the aim between throws,
    // and a launch point below it is read in its turned pose.
    TurnWithinYawWindow(*thrower, q, _limitAngle);
    if (OnCooldown()) return;
    if (!_throwing) StartHold();
    // Must be set before the simulation, because LaunchImpulse reads it. _modifier scales the
    // facing point only, not the power.
    _currentPower = glm::length(direction);
    TrajectoryDrawer* trajectory = _trajectory.Get();
    engine::Transform* spawn = _projectileSpawn.Get();
    if (trajectory && spawn)
        trajectory->SimulateTrajectory(_templateThrownObj, spawn->position(), spawn->rotation(), LaunchImpulse());
}

void Throw::StartHold() {
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger(kActionTrigger);
        animator->SetBool(kActionHold, true);
    }
    _throwing = true;
    SetShown(_previewObjectContainer, true);
    if (TrajectoryDrawer* trajectory = _trajectory.Get()) trajectory->Show();
}

void Throw::Release() {
    if (OnCooldown()) return;
    if (engine::Animator* animator = _animator.Get()) animator->SetBool(kActionHold, false);
    SetShown(_previewObjectContainer, false);
    _throwing = false;
    // The cooldown starts even when the template yields no thrown object.
    _cooldownTimer = engine::Time::time + _cooldown;
    engine::Transform* spawn = _projectileSpawn.Get();
    engine::GameObject* made = engine::ContentStore::Instance().Instantiate(_templateThrownObj);
    ThrownObject* thrown = made ? made->GetComponent<ThrownObject>() : nullptr;
    if (made && !thrown) engine::Log::Error("'{}' is thrown but has no ThrownObject", _templateThrownObj);
    if (thrown) {
        if (spawn) made->transform()->SetPositionAndRotation(spawn->position(), spawn->rotation());
        thrown->Init(LaunchImpulse(), false);
    }
    if (TrajectoryDrawer* trajectory = _trajectory.Get()) trajectory->Hide();
    if (_throwSFX) {
        if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(_throwSFX.Get(), 1.0f);
    }
    // Raised last, so listeners find the hold ended and the cooldown running.
    if (thrown) ObjectThrown.Raise(thrown);
}

}  // namespace game
