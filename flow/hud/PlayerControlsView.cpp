#include "flow/hud/PlayerControlsView.h"

#include "engine/serialization/Register.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "flow/hud/InteractionButton.h"
#include "world/character/BaseMovement.h"
#include "world/character/Player.h"
#include "world/input/MovementJoystick.h"
#include "world/interaction/InteractionManager.h"

namespace game {

ENGINE_COMPONENT(PlayerControlsView);

void PlayerControlsView::OnEnable() {
    _rebindSubscription = Player::RebindMovement.Subscribe(this, [this](Movement* movement) { Bind(movement); });
    if (InteractionManager* manager = InteractionManager::Instance.Get()) {
        _interactionSubscription =
            manager->ChangedInteraction.Subscribe(this, [this](IInteraction* interaction) { OnInteractionChanged(interaction); });
    }
}

void PlayerControlsView::OnDisable() {
    _rebindSubscription.Reset();
    _interactionSubscription.Reset();
}

void PlayerControlsView::Start() { StartRoutine(HideWithoutPlayer()); }

engine::Routine PlayerControlsView::HideWithoutPlayer() {
    co_await engine::Wait::Frame();
    JoystickMovement* mover = _playerMovement.Get();
    if (!mover || !mover->isActiveAndEnabled()) OnTransition(false);
}

void PlayerControlsView::Bind(Movement* movement) {
    // A runner scene's player has its own stick mover in place of the walking one.
    if (auto* mover = dynamic_cast<JoystickMovement*>(movement)) {
        _playerMovement = mover;
        if (MovementJoystick* stick = _movementJoystick.Get()) stick->SetMover(mover);
        _transitionSubscription.Reset();
        // The HUD lives across loads: hidden in a scene without a player, it comes back with
        // the next one (unless that player is already on a scripted walk).
        if (auto* walker = dynamic_cast<BaseMovement*>(mover)) {
            // The scripted walks of doors and conversations hide the controls while they run.
            _transitionSubscription = walker->Transitioning.Subscribe(this, [this](bool show) { OnTransition(show); });
            OnTransition(!walker->Transition());
        } else {
            OnTransition(true);
        }
    }
    if (InteractionButton* primary = _primaryButton.Get()) primary->Bind(nullptr);
    if (InteractionButton* secondary = _secondaryButton.Get()) {
        engine::Ref<JoystickMovement> target = _playerMovement;
        secondary->BindButton([target] {
            if (JoystickMovement* mover = target.Get()) mover->UseSecondaryMovement(true);
        });
    }
}

void PlayerControlsView::OnInteractionChanged(IInteraction* interaction) {
    if (InteractionButton* primary = _primaryButton.Get()) primary->Bind(interaction);
}

void PlayerControlsView::UpdateJoystickOverride(IJoystickMovement* overrideMovement) {
    if (MovementJoystick* stick = _movementJoystick.Get()) stick->SetOverrideMovement(overrideMovement);
}

void PlayerControlsView::Enable() { SetActive(true); }

void PlayerControlsView::Disable() { SetActive(false); }

void PlayerControlsView::SetActive(bool active) {
    _active = active;
    if (MovementJoystick* stick = _movementJoystick.Get()) stick->SetActive(active);
}

void PlayerControlsView::OnTransition(bool show) {
    engine::CanvasGroup* group = _canvasGroup.Get();
    if (!group) return;
    group->SetAlpha(show ? 1.0f : 0.0f);
    group->SetInteractable(show);
    group->SetBlocksRaycasts(show);
}

void PlayerControlsView::Update() {
    JoystickMovement* mover = _playerMovement.Get();
    if (!mover) return;
    if (engine::Image* bar = _energyBar.Get()) {
        // A mover without an energy store shows an empty bar rather than dividing by zero.
        bar->SetFillAmount(mover->MaxEnergy() > 0.0f ? mover->Energy() / mover->MaxEnergy() : 0.0f);
    }
    InteractionButton* secondary = _secondaryButton.Get();
    if (secondary && secondary->IsInteractable() != !mover->Cooldown()) secondary->SetInteractable(!mover->Cooldown());
}

}  // namespace game
