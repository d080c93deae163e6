#pragma once

#include "engine/physics/LayerMask.h"

#include <utility>
#include <vector>

namespace game {

/// Small helpers on layer masks and lists.
struct Extensions {
    /// Whether the mask's bit for the layer is set; the layer is taken modulo 32.
    static bool Contains(engine::LayerMask mask, int layer) {
        return (static_cast<unsigned>(mask.value) & (1u << (static_cast<unsigned>(layer) & 31u))) != 0;
    }

    /// Exchanges two elements in place and returns the same list.
    template <class T>
    static std::vector<T>& Swap(std::vector<T>& list, size_t a, size_t b) {
        std::swap(list[a], list[b]);
        return list;
    }
};

}  // namespace game
