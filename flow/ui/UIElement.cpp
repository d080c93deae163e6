/*
 * Plays an element in and out: Show and Hide set a trigger and a pending flag, and Update polls
 * animator layer 0 until the matching rest state is reached, then raises the completion event.
 * With no animator the flag stays set and no event comes.
 */
#include "flow/ui/UIElement.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(UIElement);

void UIElement::Awake() {
    _animator = gameObject()->GetComponent<engine::Animator>();
    _entering = _exiting = false;
}

bool UIElement::InState(const char* state) const {
    engine::Animator* animator = _animator.Get();
    return animator && animator->GetCurrentAnimatorStateInfo(0).IsName(state);
}

void UIElement::Show() {
    if (engine::Animator* animator = _animator.Get()) {
        // An Exit trigger not yet consumed would send the element out again after it enters.
        animator->ResetTrigger(Exit);
        animator->SetTrigger(Enter);
    }
    _entering = true;
}

void UIElement::Hide() {
    _exiting = true;
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(Exit);
}

void UIElement::Ping() {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(PingTrigger);
}

void UIElement::Update() {
    if (_entering && InState("Idle")) {
        // Cleared before the event, so a handler that calls Show again keeps its new request.
        _entering = false;
        OnTransitionInComplete.Raise();
    }
    if (_exiting && InState("Init")) {
        _exiting = false;
        OnTransitionOutComplete.Raise();
    }
}

}  // namespace game
