#pragma once

namespace game {

class InteractionType;

/// What the action button can show and press. Implemented by engine objects only (scene
/// behaviours and plain interactions), so holders can tell when one is gone.
class IInteraction {
public:
    virtual ~IInteraction() = default;
    virtual game::InteractionType* InteractionType() const = 0;
    /// Whether the button may be pressed now (it greys out at half opacity otherwise).
    virtual bool Interactable() const = 0;
    virtual void Action() = 0;
    virtual bool HasCooldown() const = 0;
    /// Elapsed share of the cooldown: the button's fill.
    virtual float CooldownProgress() const = 0;
    /// Advances the cooldown by one frame.
    virtual void HandleCooldown() = 0;
    virtual bool OnCooldown() const = 0;
};

}  // namespace game
