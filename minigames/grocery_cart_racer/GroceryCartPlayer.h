#pragma once

#include "core/audio/SFXDefinition.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Event.h"
#include "minigames/grocery_cart_racer/GroceryCartGolden.h"
#include "world/character/JoystickMovement.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {
class CharacterDriver;
}

namespace game {

/// The player pushing a shopping cart up the aisle: it rolls on along its facing whenever the
/// run ticks it, the stick steers inside the lane band, and golden carts picked up hook on
/// behind in a chain that swings after the cart. Every crash costs points and drops the chain,
/// even one during a stun already running.
class GroceryCartPlayer : public JoystickMovement {
public:
    static constexpr float kPunchSeconds = 0.3f;

    /// Raised on every stun.
    engine::Event<> Crash;
    /// Set while the run is in gameplay.
    bool Go = false;
    /// The lane band on the world x axis: (left, right).
    glm::vec2 Bounds{-5.0f, 5.0f};
    /// How far ahead along world forward the steering point lies.
    float TurnModifier = 1.5f;

    const std::vector<engine::Ref<GroceryCartGolden>>& AttachedCarts() const { return _attachedCarts; }
    engine::Transform* CartAnchor() const { return _anchor.Get(); }
    bool Processing() const { return _processing; }
    bool PlayingCartSFX() const { return _playingCartSFX; }
    /// Where the chain's last cart hangs its next one (the player's anchor when none).
    engine::Transform* ChainEnd() const;

    /// Hooks a new golden cart on at the chain's end, and scores it in a run.
    void AttachCart();
    /// Turns one cart from the facing of what it hangs on toward the target, a step at most.
    void RotateCartTowardsTarget(engine::Transform* cart, engine::Transform* previousCart, const glm::vec3& targetPosition);

    void Tick() override;
    void Stun(float duration) override;
    void StopAgent() override;
    void ProcessStart() override { _processing = true; }
    void ProcessMove(const glm::vec3& direction) override;
    void ProcessEnd() override { _processing = false; }

    void Awake() override;
    void Update() override;

    template <class F>
    void Fields(F& f) {
        JoystickMovement::Fields(f);
        f("Go", Go);
        f("Bounds", Bounds);
        f("DebugOrb", _debugOrb);
        f("TurnModifier", TurnModifier);
        f("_anchor", _anchor);
        f("_goldenCartPrefab", _goldenCartPrefab);
        f("_cartRollingSFX", _cartRollingSFX);
        f("_crashSFX", _crashSFX);
    }
    template <class M>
    static void Methods(M& m) {
        JoystickMovement::Methods(m);
        m("AttachCart", &GroceryCartPlayer::AttachCart);
    }

private:
    engine::Transform* CartAt(size_t index) const;
    /// What cart i hangs on: the player's anchor for the first, else the cart before it.
    engine::Transform* PreviousOf(size_t index) const;
    void UpdateRollingSound();
    void DriveForward();

    engine::Ref<engine::Transform> _debugOrb;
    engine::Ref<engine::Transform> _anchor;
    std::string _goldenCartPrefab;
    engine::AssetRef<SFXDefinition> _cartRollingSFX;
    engine::AssetRef<SFXDefinition> _crashSFX;

    bool _processing = false;
    bool _playingCartSFX = false;
    std::vector<engine::Ref<GroceryCartGolden>> _attachedCarts;
    engine::Ref<engine::CharacterDriver> _thirdPersonCharacter;
};

}  // namespace game
