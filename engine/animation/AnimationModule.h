#pragma once

#include "engine/core/EngineModule.h"

namespace engine {

/// Steps every live animator once per frame, after routines and navigation.
class AnimationModule : public EngineModule {
public:
    void Animation(float deltaTime) override;
};

}  // namespace engine
