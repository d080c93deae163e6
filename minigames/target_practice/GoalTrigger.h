#pragma once

#include "engine/core/Component.h"

namespace game {

/// The goal's volume: a ball that gets into it while it still gives points was dodged.
class GoalTrigger : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
