#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/content/AssetRef.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Another timing for a controller's graph: the same states and transitions, with some states
/// lasting a different time (a character style that runs faster animations). An Animator
/// plays it through SetOverrideController and goes back to its own controller when cleared.
class AnimatorOverrideController : public Asset {
public:
    struct Override {
        std::string state;
        float length = 1.0f;

        template <class F>
        void Fields(F& f) {
            f("state", state);
            f("length", length);
        }
    };

    AnimatorController* controller() const { return _controller.Get(); }
    void SetController(AnimatorController* controller) { _controller = controller; }
    void SetLength(std::string state, float length);
    /// The overridden length of a state, if any.
    std::optional<float> LengthOf(std::string_view state) const;
    /// Bumped by SetLength.
    uint64_t Revision() const { return _revision; }

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("_controller", _controller);
        f("_overrides", _overrides);
    }

private:
    uint64_t _revision = 0;
    AssetRef<AnimatorController> _controller;
    std::vector<Override> _overrides;
};

}  // namespace engine
