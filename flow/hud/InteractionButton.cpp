/*
 * Ties one HUD button to one interaction at a time. Bind sets up the click, icon, colour and,
 * where it applies, a cooldown routine; Update then keeps the greying in step with the
 * interaction's own Interactable(). The interaction is held through an InteractionHandle and
 * fetched again at each use, with a null check, because it may be gone by then.
 */
#include "flow/hud/InteractionButton.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "world/interaction/InteractionBehaviour.h"
#include "world/interaction/InteractionType.h"

namespace game {

ENGINE_COMPONENT(InteractionButton);

namespace {

constexpr float kGreyedAlpha = 0.5f;

}  // namespace

void InteractionButton::SetInteractable(bool interactable) {
    engine::CanvasGroup* group = _canvasGroup.Get();
    if (!group) return;
    group->SetInteractable(interactable);
    group->SetAlpha(interactable ? 1.0f : kGreyedAlpha);
}

bool InteractionButton::IsInteractable() const {
    engine::CanvasGroup* group = _canvasGroup.Get();
    return group && group->interactable();
}

void InteractionButton::Bind(IInteraction* interaction) {
    // The old routine reads _currentInteraction afresh each frame, so left running it would carry
    // on with the new interaction, even one without a cooldown.
    StopCooldownDisplay();
    _currentInteraction = interaction;
    if (engine::Button* button = _button.Get()) button->onClick.RemoveAllListeners();
    engine::Image* icon = _icon.Get();
    if (!interaction) {
        if (icon) {
            icon->gameObject()->SetActive(false);
            icon->SetSprite("");
        }
        ShowBackground(_defaultColor);
        SetInteractable(false);
        return;
    }
    if (engine::Button* button = _button.Get()) {
        // The click holds its own handle and does nothing once that handle is empty.
        InteractionHandle handle(interaction);
        button->onClick.AddListener(this, [handle] {
            if (IInteraction* bound = handle.Get()) bound->Action();
        });
    }
    game::InteractionType* type = interaction->InteractionType();
    if (icon) {
        icon->gameObject()->SetActive(true);
        icon->SetSprite(type ? type->InteractionIcon() : "");
    }
    ShowBackground(type ? type->ButtonColor() : _defaultColor);
    SetInteractable(true);
    // Only scene behaviours count their cooldown down by themselves each frame.
    if (type && type->HasCooldown() && dynamic_cast<InteractionBehaviour*>(interaction)) {
        _cooldownRoutine = StartRoutine(CooldownDisplay());
    }
}

// Replaces the click alone: the icon, the colour and the bound interaction stay, so Update still
// greys the button by that interaction. An empty callback leaves the button with no click action.
void InteractionButton::BindButton(std::function<void()> callback) {
    engine::Button* button = _button.Get();
    if (!button) return;
    button->onClick.RemoveAllListeners();
    if (callback) button->onClick.AddListener(this, std::move(callback));
}

void InteractionButton::ShowBackground(const engine::Color& color) {
    engine::Image* background = _background.Get();
    if (!background) return;
    // A stopped cooldown routine can leave the background partly filled, so each new binding
    // starts from full.
    background->SetFillAmount(1.0f);
    background->SetColor(color);
}

// Needs _currentInteraction set before it starts, and ends by itself once the handle is empty. It
// writes the same canvas group as Update, so a change to one must take the other into account.
engine::Routine InteractionButton::CooldownDisplay() {
    for (;;) {
        IInteraction* interaction = _currentInteraction.Get();
        if (!interaction) co_return;
        SetInteractable(!interaction->OnCooldown());
        if (engine::Image* background = _background.Get()) background->SetFillAmount(interaction->CooldownProgress());
        co_await engine::Wait::Frame();
    }
}

void InteractionButton::StopCooldownDisplay() {
    if (_cooldownRoutine.IsRunning()) StopRoutine(_cooldownRoutine);
}

// While an interaction is bound, its Interactable() overrides whatever a caller passed to
// SetInteractable. With none bound, nothing is touched here.
void InteractionButton::Update() {
    IInteraction* interaction = _currentInteraction.Get();
    if (interaction && interaction->Interactable() != IsInteractable()) SetInteractable(interaction->Interactable());
}

}  // namespace game
