#pragma once

#include "core/audio/SFXDefinition.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Subscription.h"
#include "minigames/balloon_assault/Balloon.h"
#include "minigames/balloon_assault/BalloonHolder.h"
#include "minigames/balloon_assault/IHoldPlaceable.h"
#include "world/resources/ResourceCache.h"

#include <string>

namespace game {

/// The balloon seller's cart: a balloon grows at its spout over one fill step of the refill
/// spot beside it, and each completed step hands that balloon to the player and starts the
/// next. A dart that pops the displayed balloon starts a new one at once.
class BalloonCart : public engine::Component, public IHoldPlaceable {
public:
    static constexpr float kSeedScale = 0.05f;

    Balloon* DisplayedBalloon() const { return _balloon.Get(); }
    ResourceCache* Cache() const { return _resourceCache.Get(); }
    BalloonHolder* PlayerHolder() const { return _balloonHolder.Get(); }
    const std::string& BalloonPrefab() const { return _balloonPrefab; }

    /// Grows a balloon at the spout unless one is on display.
    void Spawn(bool playSFX);
    /// Hands the displayed balloon to the player and grows the next.
    void AddBalloon();

    engine::Transform* HolderTransform() const override { return transform(); }
    /// The cart takes nothing back.
    void Attach(IPlaceable*) override {}
    /// A dart popped the displayed balloon: the next one starts growing.
    void Remove() override;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_balloonPrefab", _balloonPrefab);
        f("_spawn", _spawn);
        f("_resourceCache", _resourceCache);
        f("_balloonHolder", _balloonHolder);
        f("_balloonSpawnSFX", _balloonSpawnSFX);
    }

private:
    std::string _balloonPrefab;
    engine::Ref<engine::Transform> _spawn;
    engine::Ref<ResourceCache> _resourceCache;
    engine::Ref<BalloonHolder> _balloonHolder;
    engine::AssetRef<SFXDefinition> _balloonSpawnSFX;
    engine::Ref<Balloon> _balloon;
    float _initialHeight = 0.0f;
    engine::Subscription _completeFill;
};

}  // namespace game
