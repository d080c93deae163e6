#pragma once

#include "engine/core/Component.h"

namespace game {

/// A door that leads from one scene to others.
class SceneTransitionTrigger : public engine::Component {};

}  // namespace game
