#pragma once

#include "engine/core/Component.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/events/Subscription.h"

namespace game {

/// Raises its designer hook each time a minigame run completes while it is enabled.
class TrackGamesPlayed : public engine::Component {
public:
    engine::AuthoredEvent<> GamePlayed;

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("GamePlayed", GamePlayed);
    }

private:
    engine::Subscription _runComplete;
};

}  // namespace game
