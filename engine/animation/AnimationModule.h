#pragma once

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {

class Animator;

/// Steps every live animator once per frame, after routines and navigation.
class AnimationModule : public EngineModule {
public:
    void Animation(float deltaTime) override;

private:
    std::vector<Ref<Animator>> _snapshot;  // kept, so a frame allocates nothing
};

}  // namespace engine
