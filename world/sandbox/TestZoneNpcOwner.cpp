/*
 * Start prepares the meters, and Update then drives the walkers before the meters, skipping
 * inactive objects. The last state seen for each meter is kept by index, so a log line appears
 * only when a Tick has changed it.
 */
#include "world/sandbox/TestZoneNpcOwner.h"

#include "engine/Log.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/EnumNames.h"
#include "engine/serialization/Register.h"
#include "world/character/Player.h"

namespace game {

ENGINE_COMPONENT(TestZoneNpcOwner);

void TestZoneNpcOwner::Start() {
    // With no player in the scene this is null, and the meters' senses then detect nothing.
    game::Player* player = engine::FindObjectOfType<game::Player>();
    for (const auto& ref : _meters) {
        AwarenessController* meter = ref.Get();
        if (!meter) continue;
        meter->SetTarget(player);
        meter->Reset();
    }
    // Matches the state the Reset above leaves, so the first frame logs no false change.
    _lastStates.assign(_meters.size(), AwarenessState::UNAWARE);
}

void TestZoneNpcOwner::Update() {
    for (const auto& ref : _walkers) {
        if (NpcPathController* walker = ref.Get(); walker && walker->gameObject()->activeInHierarchy()) walker->Tick();
    }
    for (size_t i = 0; i < _meters.size() && i < _lastStates.size(); ++i) {
        AwarenessController* meter = _meters[i].Get();
        if (!meter || !meter->gameObject()->activeInHierarchy()) continue;
        meter->Tick();
        if (meter->State() == _lastStates[i]) continue;
        _lastStates[i] = meter->State();
        engine::Log::Info("{} is {} (awareness {:.0f})", meter->gameObject()->name(), engine::EnumName(meter->State()),
                          meter->CurrentAwareness());
    }
}

}  // namespace game
