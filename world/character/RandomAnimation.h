#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"

#include <string>
#include <vector>

namespace game {

/// Lets an animator pick among animation variants: whenever it enters one of the listed
/// states (any state when the list is empty), the float "RandomIndex" takes a random value
/// from 0 to 1, which the controller's transitions read.
class RandomAnimation : public engine::Component {
public:
    static constexpr const char* kRandomIndex = "RandomIndex";

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_states", _states);
    }

private:
    void Entered(const std::string& state);

    std::vector<std::string> _states;
    engine::Ref<engine::Animator> _animator;
    engine::Subscription _entered;
};

}  // namespace game
