/*
 * Fans each parameter write out to a list of animators gathered in Start, and answers reads from
 * the first entry. Writes go through Animators(), which drops refs that no longer resolve, so a
 * vanished animator is skipped. Before Start the list is empty: writes do nothing and reads give
 * false or zero.
 */
#include "core/utils/AnimatorSynchroniser.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(AnimatorSynchroniser);

void AnimatorSynchroniser::Start() {
    // Cleared first so that a second Start does not list the same animators twice.
    _animators.clear();
    for (engine::Animator* animator : gameObject()->GetComponentsInChildren<engine::Animator>(false)) {
        _animators.emplace_back(animator);
    }
}

std::vector<engine::Animator*> AnimatorSynchroniser::Animators() const {
    std::vector<engine::Animator*> out;
    for (const auto& ref : _animators) {
        if (engine::Animator* animator = ref.Get()) out.push_back(animator);
    }
    return out;
}

// Looks only at the front entry: once that ref stops resolving, reads give false or zero even
// while later animators still resolve.
engine::Animator* AnimatorSynchroniser::First() const { return _animators.empty() ? nullptr : _animators.front().Get(); }

void AnimatorSynchroniser::SetBool(std::string name, bool value) {
    for (engine::Animator* animator : Animators()) animator->SetBool(name, value);
}

void AnimatorSynchroniser::SetFloat(std::string name, float value) {
    for (engine::Animator* animator : Animators()) animator->SetFloat(name, value);
}

void AnimatorSynchroniser::SetInteger(std::string name, int value) {
    for (engine::Animator* animator : Animators()) animator->SetInteger(name, value);
}

void AnimatorSynchroniser::SetTrigger(std::string name) {
    for (engine::Animator* animator : Animators()) animator->SetTrigger(name);
}

bool AnimatorSynchroniser::GetBool(const std::string& name) const {
    engine::Animator* first = First();
    return first && first->GetBool(name);
}

float AnimatorSynchroniser::GetFloat(const std::string& name) const {
    engine::Animator* first = First();
    return first ? first->GetFloat(name) : 0.0f;
}

int AnimatorSynchroniser::GetInteger(const std::string& name) const {
    engine::Animator* first = First();
    return first ? first->GetInteger(name) : 0;
}

}  // namespace game
