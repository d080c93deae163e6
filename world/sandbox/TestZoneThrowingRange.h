#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"
#include "world/npc/ThrowerAiController.h"
#include "world/throwing/ThrowTarget.h"

#include <vector>

namespace game {

/// Test-scene glue: owns the test zone's throwing range until a throwing minigame's manager
/// does (the Prankel hunting and target practice owners replace it). It builds the thrower's
/// machine, ticks it every frame and logs its throws, their contacts and the targets' hits.
class TestZoneThrowingRange : public engine::Component {
public:
    void Start() override;
    void Update() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_thrower", _thrower);
        f("_targets", _targets);
    }

private:
    engine::Ref<ThrowerAiController> _thrower;
    std::vector<engine::Ref<ThrowTarget>> _targets;
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace game
