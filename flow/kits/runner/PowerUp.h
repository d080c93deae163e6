#pragma once

#include "core/audio/SFXDefinition.h"
#include "core/events/GameEvent.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "flow/minigame/AwardPoints.h"
#include "world/openables/IReset.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {

class VFXSpawn;

/// A pick-up on a runner track: the player running into it takes it (hidden, its volume off),
/// raises its game event, plays its effect and sound and scores in a running minigame. Its
/// section's reset brings it back.
class PowerUp : public engine::Component, public IReset {
public:
    /// Raised whenever any power-up is taken, after it has scored.
    static inline engine::Event<> PowerUpPickedUp;

    bool AddScore() const { return _addScore; }
    AwardPoints Score() const { return _score; }

    void Reset() override;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_model", _model);
        f("_gameEvent", _gameEvent);
        f("_pickupSFX", _pickupSFX);
        f("AddScore", _addScore);
        f("Score", _score);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Reset", &PowerUp::Reset);
    }

private:
    void SetModelShown(bool shown);

    engine::Ref<engine::GameObject> _model;
    engine::AssetRef<GameEvent> _gameEvent;
    engine::Ref<VFXSpawn> _vfxSpawn;
    engine::Ref<engine::Collider> _trigger;
    engine::AssetRef<SFXDefinition> _pickupSFX;
    bool _addScore = false;
    AwardPoints _score = AwardPoints::AddMinor;
};

}  // namespace game
