#include "flow/scenes/TransitionWorldUi.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"
#include "flow/scenes/SceneTransitionTrigger.h"
#include "world/markers/WaypointEntity.h"

namespace game {

ENGINE_COMPONENT(TransitionWorldUi);

bool TransitionWorldUi::Allowed() const {
    BoolGameFlag* requirement = _requirement.Get();
    return !requirement || requirement->Value();
}

bool TransitionWorldUi::Showing() const {
    engine::Animator* animator = _animator.Get();
    return animator && animator->GetBool(kShowParameter);
}

void TransitionWorldUi::Paint(const std::string& label, const engine::Color* outline) {
    for (const auto& text : _labels) {
        if (text) text->SetText(label);
    }
    if (!outline) return;
    for (const auto& image : _outlines) {
        if (image) image->SetColor(*outline);
    }
}

void TransitionWorldUi::Set() {
    auto* door = gameObject()->GetComponentInParent<SceneTransitionTrigger>();
    auto* marker = gameObject()->GetComponentInParent<WaypointEntity>();
    if (_override) {
        Paint(_labelOverride, &_colorOverride);
        return;
    }
    if (!door) return;
    SceneInfo* first = door->FirstTarget();
    _requirement = first ? first->RequirementMet() : nullptr;
    const bool zone = first && first->IsZone();
    Paint(zone ? "Travel" : "Play", marker ? &marker->Color() : nullptr);
}

void TransitionWorldUi::Show() {
    if (!Allowed()) return;
    if (engine::Animator* animator = _animator.Get()) animator->SetBool(kShowParameter, true);
}

void TransitionWorldUi::Hide() {
    if (engine::Animator* animator = _animator.Get()) animator->SetBool(kShowParameter, false);
}

void TransitionWorldUi::SetUi() {
    if (Allowed()) {
        Show();
    } else {
        Hide();
    }
}

void TransitionWorldUi::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag(kPlayerTag)) Show();
}

void TransitionWorldUi::OnTriggerStay(engine::Collider& other) {
    if (other.CompareTag(kPlayerTag) && _triggerOnStay && Allowed() && !Showing()) Show();
}

void TransitionWorldUi::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag(kPlayerTag) && Showing()) Hide();
}

}  // namespace game
