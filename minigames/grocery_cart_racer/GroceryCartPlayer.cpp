/*
 * Drives the player forward and trails the picked-up carts behind. Tick moves the agent along its
 * facing and, while the stick is free, turns player and carts back toward world forward; between
 * ProcessStart and ProcessEnd that turning is left to ProcessMove. The carts stand in
 * _attachedCarts from nearest to farthest, and each new one is made under ChainEnd. Stun gives up
 * the whole list, so the next pickup starts again at the player's anchor.
 */
#include "minigames/grocery_cart_racer/GroceryCartPlayer.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/animation/CharacterDriver.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/serialization/Register.h"
#include "engine/tween/Tweening.h"
#include "engine/util/VectorMath.h"
#include "flow/minigame/MinigameManager.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

ENGINE_COMPONENT(GroceryCartPlayer);

namespace {

constexpr glm::vec3 kWorldForward{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kWorldRight{1.0f, 0.0f, 0.0f};

}  // namespace

void GroceryCartPlayer::Awake() {
    JoystickMovement::Awake();
    _thirdPersonCharacter = gameObject()->GetComponent<engine::CharacterDriver>();
}

void GroceryCartPlayer::Update() {
    JoystickMovement::Update();
    UpdateRollingSound();
}

void GroceryCartPlayer::UpdateRollingSound() {
    const bool rolling = Go && !Stunned();
    // Update asks this every frame; comparing with the last state keeps Play and Stop to the
    // moments when rolling begins or ends.
    if (rolling == _playingCartSFX) return;
    if (SFXDefinition* sound = _cartRollingSFX.Get()) {
        if (rolling) {
            sound->Play();
            engine::Log::Info("Play Cart");
        } else {
            sound->Stop();
        }
    }
    _playingCartSFX = rolling;
}

engine::Transform* GroceryCartPlayer::CartAt(size_t index) const {
    GroceryCartGolden* cart = index < _attachedCarts.size() ? _attachedCarts[index].Get() : nullptr;
    return cart ? cart->transform() : nullptr;
}

// Index 0 has to be caught first: index - 1 on an unsigned zero would wrap to a huge number, and
// CartAt would answer null.
engine::Transform* GroceryCartPlayer::PreviousOf(size_t index) const { return index == 0 ? _anchor.Get() : CartAt(index - 1); }

engine::Transform* GroceryCartPlayer::ChainEnd() const {
    // Searches from the far end and passes over carts that are gone or have no anchor, so one bad
    // link doesn't stop further pickups from hooking on.
    for (auto it = _attachedCarts.rbegin(); it != _attachedCarts.rend(); ++it) {
        if (GroceryCartGolden* cart = it->Get(); cart && cart->Anchor()) return cart->Anchor();
    }
    return _anchor.Get();
}

void GroceryCartPlayer::Tick() {
    // Comes before the early return, so energy is managed during a stun too.
    ManageEnergy();
    engine::NavMeshAgent* agent = Agent();
    if (Stunned() || !agent || !agent->enabled()) return;
    engine::Transform* t = transform();
    if (!_processing) {
        // The point shares the player's own x, so with the stick free the player straightens up
        // without drifting back to the middle of the lane.
        const glm::vec3 ahead = t->position() + kWorldForward * TurnModifier;
        if (engine::Transform* orb = _debugOrb.Get()) orb->SetPosition(ahead);
        RotateTowardsTarget(ahead);
        // Let go, each cart lines up behind what it hangs on, the first behind the player.
        for (size_t i = 0; i < _attachedCarts.size(); ++i) {
            engine::Transform* cart = CartAt(i);
            engine::Transform* hangsOn = i == 0 ? t : CartAt(i - 1);
            if (cart && hangsOn) RotateCartTowardsTarget(cart, PreviousOf(i), hangsOn->position() + kWorldForward * TurnModifier);
        }
    }
    // Move takes a distance, not a speed: at speed 6 and a frame of 0.02 s the player advances
    // 0.12 units.
    agent->Move(t->forward() * (agent->speed() * engine::Time::deltaTime));
    DriveForward();
}

void GroceryCartPlayer::DriveForward() {
    if (engine::CharacterDriver* driver = _thirdPersonCharacter.Get()) driver->Move(transform()->forward(), false, false);
}

void GroceryCartPlayer::ProcessMove(const glm::vec3& direction) {
    if (Stunned()) return;
    const glm::vec3 n = engine::SafeNormalize(direction);
    const glm::vec3 position = transform()->position();
    const float x = position.x + n.x;
    // Tests where the stick points, not where the player stands. With the default band, a player
    // at x 4.5 pushing fully right gets 5.5 and is sent straight on, while pushing left gives 3.5
    // and still steers, so the edge can be left again.
    if (x >= Bounds.x && x <= Bounds.y) {
        RotateTowardsTarget(position + n + kWorldForward * TurnModifier);
        const glm::vec3 side = direction.x > 0.0f ? kWorldRight : -kWorldRight;
        for (size_t i = 0; i < _attachedCarts.size(); ++i) {
            // The sideways pull grows with the index: none for the first cart, 2 units for the
            // third, so the tail swings wider than the front.
            if (engine::Transform* cart = CartAt(i))
                RotateCartTowardsTarget(cart, PreviousOf(i), cart->position() + side * static_cast<float>(i) + n);
        }
        return;
    }
    // The steering point would leave the lane: straight ahead instead.
    RotateTowardsTarget(position + kWorldForward);
    for (size_t i = 0; i < _attachedCarts.size(); ++i) {
        if (engine::Transform* cart = CartAt(i))
            RotateCartTowardsTarget(cart, PreviousOf(i), cart->position() + n + kWorldForward * TurnModifier);
    }
}

void GroceryCartPlayer::RotateCartTowardsTarget(engine::Transform* cart, engine::Transform* previousCart, const glm::vec3& targetPosition) {
    if (!cart || !previousCart) return;
    const glm::vec3 to = targetPosition - cart->position();
    // The turn starts from the facing of the cart ahead, not from this cart's own, so the bend at
    // each link is limited to one step and doesn't build up over frames.
    glm::vec3 d = engine::RotateTowards(previousCart->forward(), to, RotateSpeed() * engine::Time::deltaTime);
    d.y = 0.0f;
    // With the height removed a steep direction can shrink to almost nothing, which can't be
    // normalized; the cart then keeps its rotation.
    if (glm::length(d) < engine::kNormalizeEpsilon) return;
    cart->SetRotation(glm::quatLookAtLH(glm::normalize(d), glm::vec3(0.0f, 1.0f, 0.0f)));
}

void GroceryCartPlayer::StopAgent() {
    if (AgentActive()) {
        engine::NavMeshAgent* agent = Agent();
        if (!agent->isStopped()) agent->SetIsStopped(true);
        agent->ResetPath();
        agent->SetVelocity(glm::vec3(0.0f));
    }
    // Outside the agent check, so the walk animation is set to rest even when the agent is
    // inactive.
    if (engine::Animator* animator = GetAnimator()) {
        animator->SetFloat("Forward", 0.0f);
        animator->SetFloat("Turn", 0.0f);
    }
}

void GroceryCartPlayer::Stun(float duration) {
    // Every call costs, one during a running stun too.
    engine::Transform* popUp = ChainEnd();
    if (MinigameManager* run = MinigameManager::Instance.Get()) run->AddScore(AwardPoints::MinusMinor, popUp, StreakType::Lost, 1.0f);
    // Raised while the carts are still listed, so a listener can read from AttachedCarts what the
    // crash cost.
    Crash.Raise();
    for (const auto& ref : _attachedCarts) {
        if (GroceryCartGolden* cart = ref.Get()) cart->RemoveCart();
    }
    // The carts live on for kRemoveDelay, but the list is emptied at once so that nothing new is
    // hooked onto one about to vanish.
    _attachedCarts.clear();
    JoystickMovement::Stun(duration);
    if (SFXDefinition* crash = _crashSFX.Get()) crash->Play();
}

void GroceryCartPlayer::AttachCart() {
    engine::Transform* parent = ChainEnd();
    engine::GameObject* made = _goldenCartPrefab.empty() ? nullptr : engine::Engine::Current().content().Instantiate(_goldenCartPrefab, parent);
    GroceryCartGolden* cart = made ? made->GetComponent<GroceryCartGolden>() : nullptr;
    if (!cart) {
        engine::Log::Error("The cart of '{}' has no golden cart to hook on ('{}')", gameObject()->Path(), _goldenCartPrefab);
        // A prefab without the cart component has already put an object in the scene; it is taken
        // out again.
        if (made) engine::Object::Destroy(made);
        return;
    }
    _attachedCarts.emplace_back(cart);
    engine::Tweening::PunchScale(cart->transform(), glm::vec3(1.0f), kPunchSeconds, 1, 0.5f);
    if (MinigameManager* run = MinigameManager::Instance.Get()) run->AddScore(AwardPoints::AddMajor, parent, StreakType::Add, 1.0f);
}

}  // namespace game
