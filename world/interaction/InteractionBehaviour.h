#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "world/interaction/IInteraction.h"
#include "world/interaction/InteractionType.h"

namespace game {

/// Base of the scene pieces that take the action button (doors, openables, hiding spots, the
/// shout...): they offer themselves to the interaction manager when the player comes in reach
/// and withdraw when it leaves. The cooldown runs while the subclass advances it each frame;
/// a new behaviour starts with its cooldown just spent, so it is on cooldown until advanced.
class InteractionBehaviour : public engine::Component, public IInteraction {
public:
    game::InteractionType* InteractionType() const override { return _interactionType.Get(); }
    bool Interactable() const override { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    void Action() override = 0;
    bool HasCooldown() const override;
    /// 1 when there is no cooldown length to wait for.
    float CooldownProgress() const override;
    void HandleCooldown() override;
    bool OnCooldown() const override;
    virtual void StartCooldown() { _timer = 0.0f; }
    float Cooldown() const { return _cooldown; }

    /// Offers this behaviour to the interaction manager.
    void AddInteraction();
    /// Withdraws it.
    void RemoveInteraction();

    void Awake() override { _timer = _cooldown; }

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_interactionType", _interactionType);
        f("Cooldown", _cooldown);
        f("Interactable", _interactable);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("AddInteraction", &InteractionBehaviour::AddInteraction);
        m("RemoveInteraction", &InteractionBehaviour::RemoveInteraction);
        m("SetInteractable", &InteractionBehaviour::SetInteractable);
    }

protected:
    /// The cooldown's clock; openables time their hold on it too.
    float _timer = 0.0f;

private:
    engine::AssetRef<game::InteractionType> _interactionType;
    float _cooldown = 0.0f;
    bool _interactable = true;
};

}  // namespace game
