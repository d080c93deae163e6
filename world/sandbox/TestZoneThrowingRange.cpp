/*
 * Start initialises the thrower and hooks log handlers to it and to its targets, and Update ticks
 * the thrower from then on. The subscription handles gather in one list, which OnDisable empties.
 * Empty references are skipped throughout.
 */
#include "world/sandbox/TestZoneThrowingRange.h"

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "world/throwing/ThrownObject.h"

namespace game {

ENGINE_COMPONENT(TestZoneThrowingRange);

void TestZoneThrowingRange::Start() {
    if (ThrowerAiController* thrower = _thrower.Get()) {
        // Init comes before the first Tick, which only Update makes.
        thrower->Init();
        const std::string name = thrower->gameObject()->name();
        _subscriptions.push_back(thrower->Thrown.Subscribe(this, [name] { engine::Log::Info("{}: Thrown", name); }));
        _subscriptions.push_back(
            thrower->OnContact.Subscribe(this, [name](ThrownObject*, const engine::Collision& collision) {
                engine::Log::Info("{}: contact with '{}'", name, collision.gameObject()->name());
            }));
    }
    for (auto& ref : _targets) {
        ThrowTarget* target = ref.Get();
        if (!target) continue;
        // The name is captured by value because the handler outlives this loop pass; a reference
        // to the local would dangle by the time a hit arrives.
        const std::string name = target->gameObject()->name();
        _subscriptions.push_back(target->TargetHit.Subscribe(this, [name](ThrownObject* thrown, int points) {
            engine::Log::Info("Target '{}' hit by '{}' for {} points", name, thrown->gameObject()->name(), points);
        }));
    }
}

void TestZoneThrowingRange::Update() {
    if (ThrowerAiController* thrower = _thrower.Get()) thrower->Tick();
}

void TestZoneThrowingRange::OnDisable() { _subscriptions.clear(); }

}  // namespace game
