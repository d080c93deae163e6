#pragma once

#include "core/singletons/Singleton.h"
#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"
#include "engine/routines/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "flow/hud/InteractionButton.h"
#include "world/character/JoystickMovement.h"
#include "world/input/MovementJoystick.h"

namespace game {

class Movement;

/// The touch controls of a scene: the movement stick, the action button following the
/// interaction manager, and the secondary-move button with its energy bar. It binds to each
/// player that starts (Player.RebindMovement) and hides while that player's scripted walks
/// run (the mover's Transitioning).
class PlayerControlsView : public Singleton<PlayerControlsView> {
public:
    /// Takes the player's mover: the stick drives it, the secondary button dashes it.
    void Bind(Movement* movement);
    void OnInteractionChanged(IInteraction* interaction);
    /// A minigame's own mover takes the stick; none gives it back to the player.
    void UpdateJoystickOverride(IJoystickMovement* overrideMovement);
    void Enable();
    void Disable();
    bool Active() const { return _active; }
    /// Shows or hides the whole HUD, input included.
    void OnTransition(bool show);

    JoystickMovement* PlayerMovement() const { return _playerMovement.Get(); }
    MovementJoystick* Joystick() const { return _movementJoystick.Get(); }
    InteractionButton* PrimaryButton() const { return _primaryButton.Get(); }
    InteractionButton* SecondaryButton() const { return _secondaryButton.Get(); }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    template <class F>
    void Fields(F& f) {
        Singleton::Fields(f);
        f("_movementJoystick", _movementJoystick);
        f("_primaryButton", _primaryButton);
        f("_secondaryButton", _secondaryButton);
        f("_energyBar", _energyBar);
        f("CanvasGroup", _canvasGroup);
    }
    template <class M>
    static void Methods(M& m) {
        Singleton::Methods(m);
        m("Enable", &PlayerControlsView::Enable);
        m("Disable", &PlayerControlsView::Disable);
        m("OnTransition", &PlayerControlsView::OnTransition);
    }

private:
    engine::Routine HideWithoutPlayer();
    void SetActive(bool active);

    engine::Ref<MovementJoystick> _movementJoystick;
    engine::Ref<InteractionButton> _primaryButton;
    engine::Ref<InteractionButton> _secondaryButton;
    engine::Ref<JoystickMovement> _playerMovement;
    engine::Ref<engine::Image> _energyBar;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    bool _active = true;
    engine::Subscription _rebindSubscription;
    engine::Subscription _interactionSubscription;
    engine::Subscription _transitionSubscription;
};

}  // namespace game
