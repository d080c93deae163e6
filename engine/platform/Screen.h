#pragma once

namespace engine {

/// The display the game draws to: its size in pixels (origin at the lower-left corner, y up)
/// and its density. The windowed backend sets it from the window; tests set it by hand. A
/// fresh engine starts with a 1920 x 1080 landscape screen.
struct Screen {
    static inline int width = 1920;
    static inline int height = 1080;
    static inline float dpi = 96.0f;

    static void SetResolution(int width, int height);
    /// Back to the defaults of a fresh launch.
    static void Reset();
};

}  // namespace engine
