#pragma once

#include "engine/core/Component.h"
#include "engine/events/Subscription.h"

namespace game {

/// Base of the trackers that count finished minigame runs: while enabled, each run that enters
/// its completion state calls RunCompleted, so a tracker must be alive when the run ends.
class RunTracker : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual void RunCompleted() = 0;

private:
    engine::Subscription _runComplete;
};

}  // namespace game
