/*
 * Listens to a child animator's state entries while enabled and writes a new random float on each
 * accepted one.
 */
#include "world/character/RandomAnimation.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/util/Random.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(RandomAnimation);

void RandomAnimation::OnEnable() {
    _animator = gameObject()->GetComponentInChildren<engine::Animator>(true);
    if (engine::Animator* animator = _animator.Get()) {
        _entered = animator->stateEntered.Subscribe(this, [this](std::string state) { Entered(state); });
    }
}

// The handler captures this, so the subscription must not outlast the enabled period.
void RandomAnimation::OnDisable() { _entered.Reset(); }

void RandomAnimation::Entered(const std::string& state) {
    // With only "Idle" listed, entering "Walk" returns here and the parameter keeps its previous
    // value.
    if (!_states.empty() && std::find(_states.begin(), _states.end(), state) == _states.end()) return;
    if (engine::Animator* animator = _animator.Get()) animator->SetFloat(kRandomIndex, engine::Random::Value());
}

}  // namespace game
