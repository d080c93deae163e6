/*
 * Runs a door label in three strands: Start fills in its text, colour and requirement through Set,
 * the trigger callbacks call Show and Hide for the player, and LateUpdate turns the animator's
 * progress into the canvas group's alpha. Show and Hide record only what is wanted, in _shown and
 * in the animator's bool; Visibility works out how much is drawn.
 */
#include "flow/scenes/TransitionWorldUi.h"

#include "engine/animation/AnimatorStateInfo.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"
#include "flow/scenes/SceneTransitionTrigger.h"
#include "world/markers/WaypointEntity.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(TransitionWorldUi);

bool TransitionWorldUi::Allowed() const {
    BoolGameFlag* requirement = _requirement.Get();
    return !requirement || requirement->Value();
}

namespace {

// The states of the show/hide graph the label's animator plays.
constexpr const char* kDownState = "Init";
constexpr const char* kShowingState = "Showing";
constexpr const char* kHidingState = "Hiding";

}  // namespace

// The animator's bool takes precedence when there is an animator, so a change made directly on it
// counts as well.
bool TransitionWorldUi::Showing() const {
    engine::Animator* animator = _animator.Get();
    return animator ? animator->GetBool(kShowParameter) : _shown;
}

float TransitionWorldUi::Visibility() const {
    engine::Animator* animator = _animator.Get();
    // A disabled animator plays no fade, so the label jumps straight to the last requested state.
    if (!animator || !animator->isActiveAndEnabled()) return _shown ? 1.0f : 0.0f;
    const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    // The time can pass 1 once a state has finished, so the clamp holds a finished Showing at 1
    // and a finished Hiding at 0; a quarter of the way through Hiding gives 0.75.
    const float t = std::clamp(state.normalizedTime, 0.0f, 1.0f);
    if (state.IsName(kShowingState)) return t;
    if (state.IsName(kHidingState)) return 1.0f - t;
    if (state.IsName(kDownState)) return 0.0f;
    // A graph of other states: up while asked to be.
    return Showing() ? 1.0f : 0.0f;
}

void TransitionWorldUi::Awake() {
    engine::Animator* animator = _animator.Get();
    engine::GameObject* label = animator ? animator->gameObject() : gameObject();
    engine::CanvasGroup* group = label->GetComponent<engine::CanvasGroup>();
    _group = group ? group : label->AddComponent<engine::CanvasGroup>();
    // Sets the alpha now instead of waiting for the first LateUpdate.
    Fade();
}

void TransitionWorldUi::Fade() {
    if (engine::CanvasGroup* group = _group.Get()) group->SetAlpha(Visibility());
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
    // The override leaves _requirement as authored and needs no door.
    if (_override) {
        Paint(_labelOverride, &_colorOverride);
        return;
    }
    if (!door) return;
    SceneInfo* first = door->FirstTarget();
    // The door's first target replaces the authored requirement, even with none: a door without
    // targets clears it.
    _requirement = first ? first->RequirementMet() : nullptr;
    const bool zone = first && first->IsZone();
    Paint(zone ? "Travel" : "Play", marker ? &marker->Color() : nullptr);
}

void TransitionWorldUi::Show() {
    // A refused Show changes nothing and does not take down a label that is already up; SetUi does
    // that.
    if (!Allowed()) return;
    _shown = true;
    if (engine::Animator* animator = _animator.Get()) animator->SetBool(kShowParameter, true);
}

void TransitionWorldUi::Hide() {
    _shown = false;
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
    // Catches a requirement that turns true while the player is already inside, when no new enter
    // event comes.
    if (other.CompareTag(kPlayerTag) && _triggerOnStay && Allowed() && !Showing()) Show();
}

void TransitionWorldUi::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag(kPlayerTag) && Showing()) Hide();
}

}  // namespace game
