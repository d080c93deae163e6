#pragma once

#include "engine/core/Component.h"

namespace engine {

/// Clips its subtree to its rectangle: a scroll view's viewport. Hits outside it do not reach
/// the graphics below it.
class RectMask2D final : public Component {
public:
    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
    }
};

}  // namespace engine
