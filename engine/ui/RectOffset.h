#pragma once

namespace engine {

/// Inner margins of a layout group, in canvas units.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;

    template <class F>
    void Fields(F& f) {
        f("left", left);
        f("right", right);
        f("top", top);
        f("bottom", bottom);
    }
};

}  // namespace engine
