#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "world/interaction/IInteraction.h"
#include "world/interaction/InteractionType.h"

#include <functional>

namespace game {

/// An interaction made in code around a callback (the timing meter, the kayak paddles). Its
/// owner keeps it alive and advances its cooldown; it is on cooldown from creation until
/// advanced past its length, and pressing it restarts the cooldown.
class Interaction : public engine::Object, public IInteraction {
public:
    Interaction(game::InteractionType* type, std::function<void()> action, float cooldown);

    game::InteractionType* InteractionType() const override { return _interactionType.Get(); }
    bool Interactable() const override { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    void Action() override;
    bool HasCooldown() const override;
    /// 1 when there is no cooldown length to wait for.
    float CooldownProgress() const override;
    void HandleCooldown() override;
    bool OnCooldown() const override;
    void StartCooldown() { _timer = 0.0f; }
    float Cooldown() const { return _cooldown; }

private:
    engine::Ref<game::InteractionType> _interactionType;
    float _cooldown;
    bool _interactable = true;
    std::function<void()> _action;
    float _timer = 0.0f;
};

}  // namespace game
