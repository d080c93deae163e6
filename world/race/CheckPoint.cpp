/*
 * Detects the player passing a ring and shows the verdict. The trigger handler only records the
 * pass and raises OnCrossed; the listener answers with Success, Fail or ClearComplete. A recorded
 * pass blocks further ones until Reset or ClearComplete removes it.
 */
#include "world/race/CheckPoint.h"

#include "core/effects/VFXManager.h"
#include "core/game/PlayerTag.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"
#include "engine/serialization/Register.h"

#include <glm/glm.hpp>

namespace game {

ENGINE_COMPONENT(CheckPoint);

void CheckPoint::Awake() {
    _collider = gameObject()->GetComponent<engine::Collider>();
    Reset();
}

void CheckPoint::Reset() {
    SetMesh(_baseFilter, _defaultBaseMesh);
    SetMesh(_ringFilter, _defaultRingMesh);
    _crossed = false;
    _complete = false;
    OnReset.Invoke();
}

void CheckPoint::OnTriggerEnter(engine::Collider& other) {
    if (_complete || !other.CompareTag(kPlayerTag)) return;
    if (!_anyDirection && !FromBehind(other.transform()->position())) return;
    // Set before the event because a listener may read Complete or clear it during the call;
    // setting it afterwards would undo that clear.
    _complete = true;
    OnCrossed.Raise(this);
}

bool CheckPoint::FromBehind(const glm::vec3& playerPosition) const {
    // A player 2 units behind the ring along its forward axis gives -2 and passes, one 2 units in
    // front gives 2 and does not; a position in the ring's own plane gives 0 and counts as behind.
    return glm::dot(playerPosition - transform()->position(), transform()->forward()) <= 0.0f;
}

void CheckPoint::Success() {
    SetMesh(_baseFilter, _completeBaseMesh);
    SetMesh(_ringFilter, _completeRingMesh);
    if (!_completeEffect.empty()) {
        if (VFXManager* effects = VFXManager::Instance.Get()) effects->SpawnParticles(transform(), _completeEffect);
    }
    if (SFXDefinition* sound = _completeSFX.Get()) sound->Play();
    _crossed = true;
    OnComplete.Invoke();
}

void CheckPoint::Fail() {
    _crossed = true;
    OnFailedToComplete.Invoke();
}

void CheckPoint::SetFinishline(bool show) {
    if (engine::GameObject* finish = _finishline.Get()) finish->SetActive(show);
}

void CheckPoint::SetMesh(const engine::Ref<engine::MeshFilter>& filter, const engine::AssetRef<engine::Mesh>& mesh) {
    // A ring without meshes of its own keeps whatever its filter draws.
    if (engine::MeshFilter* holder = filter.Get(); holder && mesh) holder->SetMesh(mesh.Get());
}

}  // namespace game
