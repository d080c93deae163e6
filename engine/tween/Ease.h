#pragma once

namespace engine {

/// The usual easing shapes, as the tweening libraries name them.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

class Easing {
public:
    /// The eased progress for a progress t in 0..1 (0 at 0 and 1 at 1; back and elastic
    /// shapes overshoot in between).
    static float Evaluate(Ease ease, float t);
};

}  // namespace engine
