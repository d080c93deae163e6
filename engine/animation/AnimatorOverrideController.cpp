/*
 * Keeps a list of state lengths searched by exact name, with SetLength replacing an existing entry
 * before it would append a second.
 */
#include "engine/animation/AnimatorOverrideController.h"

#include "engine/serialization/Register.h"

namespace engine {

ENGINE_ASSET(AnimatorOverrideController);

// The name is not checked against the controller, so the controller may be set later.
void AnimatorOverrideController::SetLength(std::string state, float length) {
    ++_revision;
    for (auto& o : _overrides) {
        if (o.state == state) {
            o.length = length;
            return;
        }
    }
    _overrides.push_back({std::move(state), length});
}

std::optional<float> AnimatorOverrideController::LengthOf(std::string_view state) const {
    for (const auto& o : _overrides) {
        if (o.state == state) return o.length;
    }
    return std::nullopt;
}

}  // namespace engine
