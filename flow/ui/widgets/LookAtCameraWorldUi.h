#pragma once

#include "engine/core/Component.h"

namespace game {

/// Turns a world-space label every frame to look along the main camera's line of sight to it,
/// so it reads from the camera.
class LookAtCameraWorldUi : public engine::Component {
public:
    void Update() override;
};

}  // namespace game
