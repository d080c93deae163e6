#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"

namespace game {

class SceneTransitionTrigger;

/// Runs every scene change of the game. Lives on the persistent game root, before the save,
/// which listens to its transitions; its own static Instance keeps the first copy.
class SceneTransitionManager : public engine::Component {
public:
    static inline engine::Ref<SceneTransitionManager> Instance;

    /// Raised with the door when a trip through a door starts, and with no door when a load
    /// begins and after it.
    engine::Event<SceneTransitionTrigger*> SceneTransitionCalled;

    void Awake() override;
};

}  // namespace game
