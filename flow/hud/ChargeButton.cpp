/*
 * Turns pointer events and a per-frame poll into OnDown, OnHold and OnRelease. Each is raised only
 * while the bound test passes, so a button that was never bound raises none of them.
 */
#include "flow/hud/ChargeButton.h"

#include "engine/serialization/Register.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace game {

ENGINE_COMPONENT(ChargeButton);

namespace {

constexpr float kGreyedAlpha = 0.5f;

}  // namespace

void ChargeButton::Bind(std::function<bool()> interactable, std::function<float()> currentProgress) {
    _interactable = std::move(interactable);
    _currentProgress = std::move(currentProgress);
}

void ChargeButton::OnPointerDown(engine::PointerEventData&) {
    if (!Interactable()) return;
    OnDown.Invoke();
    _hold = true;
}

void ChargeButton::OnPointerUp(engine::PointerEventData&) {
    // The hold ends with the finger, usable or not, so it cannot fire later with none down.
    bool held = _hold;
    _hold = false;
    if (held && Interactable()) OnRelease.Invoke();
}

void ChargeButton::Update() {
    engine::Image* fill = _fillImage.Get();
    if (fill && _currentProgress) fill->SetFillAmount(_currentProgress());
    bool usable = Interactable();
    if (engine::CanvasGroup* group = _canvasGroup.Get(); group && group->interactable() != usable) {
        group->SetInteractable(usable);
        group->SetAlpha(usable ? 1.0f : kGreyedAlpha);
    }
    // A hold outlasts a spell of being unusable: OnHold pauses and goes on if the test passes
    // again before the finger lifts.
    if (usable && _hold) OnHold.Invoke();
}

}  // namespace game
