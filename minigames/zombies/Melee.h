#pragma once

#include "core/events/GameEvent.h"
#include "core/events/IGameEventListener.h"
#include "core/flags/BoolGameFlag.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/routines/Routine.h"
#include "minigames/zombies/ZombieNPC.h"
#include "engine/ui/Graphic.h"
#include "world/interaction/InteractionBehaviour.h"

#include <vector>

namespace engine {
class Animator;
class Collider;
class GameObject;
}  // namespace engine

namespace game {

class Movement;

/// The player's bat in the zombies minigame: a bat picked up (its game event) offers a swing
/// on the action button, and the swing stuns every zombie inside the reach volume. One bat at
/// a time; the swing uses it up.
class Melee : public InteractionBehaviour, public IGameEventListener {
public:
    static constexpr float kSwingHoldSeconds = 1.0f;
    static constexpr float kHeldAlpha = 1.0f;
    static constexpr float kEmptyAlpha = 0.3f;

    engine::Event<> PickedUpBat;

    bool HasBat() const { return _numberOfBats > 0; }
    int NumberOfBats() const { return _numberOfBats; }
    float StunDuration() const { return _stunDuration; }
    const std::vector<engine::Ref<ZombieNPC>>& ZombiesInRange() const { return _zombiesInRange; }
    engine::GameObject* HandObject() const { return _object.Get(); }
    engine::GameObject* Trail() const { return _trailEffect.Get(); }
    engine::Graphic* Icon() const { return _meleeIcon.Get(); }

    GameEvent* GetGameEvent() const override { return _gameEvent.Get(); }
    /// A bat picked up: taken only when none is held.
    void RaiseEvent() override;
    void SetBat();
    /// The swing; nothing without a bat.
    void Action() override;
    void DisableObject();
    /// No bat, nothing shown, off the action button.
    void Reset();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        InteractionBehaviour::Fields(f);
        f("_gameEvent", _gameEvent);
        f("_object", _object);
        f("_trailEffect", _trailEffect);
        f("_disableObject", _disableObject);
        f("_DisableDelay", _disableDelay);
        f("_movement", _movement);
        f("_meleeIcon", _meleeIcon);
        f("_batFlag", _batFlag);
        f("_animator", _animator);
        f("_stunDuration", _stunDuration);
        f("_hitRadius", _hitRadius);
        f("_hitAngle", _hitAngle);
    }

private:
    engine::Routine DisableObjectLater();
    void SetIconAlpha(float alpha);
    void ShowTrail(bool shown);

    engine::AssetRef<GameEvent> _gameEvent;
    engine::Ref<engine::GameObject> _object;
    engine::Ref<engine::GameObject> _trailEffect;
    bool _disableObject = false;
    float _disableDelay = 0.0f;
    engine::Ref<Movement> _movement;
    engine::Ref<engine::Graphic> _meleeIcon;
    engine::AssetRef<BoolGameFlag> _batFlag;
    engine::Ref<engine::Animator> _animator;
    float _stunDuration = 2.0f;
    float _hitRadius = 0.0f;
    float _hitAngle = 0.0f;
    int _numberOfBats = 0;
    std::vector<engine::Ref<ZombieNPC>> _zombiesInRange;
    engine::Routine _disableRoutine;
};

}  // namespace game
