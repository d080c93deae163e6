#pragma once

#include <array>

namespace engine {

/// Up to four bones that move one vertex of a skinned mesh, and how much each pulls; the
/// weights of a vertex add up to 1 (unused slots weigh 0).
struct BoneWeight {
    std::array<int, 4> bones{0, 0, 0, 0};
    std::array<float, 4> weights{0.0f, 0.0f, 0.0f, 0.0f};

    template <class F>
    void Fields(F& f) {
        f("bones", bones);
        f("weights", weights);
    }
};

}  // namespace engine
