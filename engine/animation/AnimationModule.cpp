#include "engine/animation/AnimationModule.h"

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {

void AnimationModule::Animation(float deltaTime) {
    // A step may enable or destroy other animators; walk a snapshot.
    const auto& live = Animator::Live();
    _snapshot.assign(live.begin(), live.end());
    for (auto& ref : _snapshot) {
        Animator* animator = ref.Get();
        if (animator && animator->isActiveAndEnabled()) animator->Step(deltaTime * animator->speed());
    }
}

}  // namespace engine
