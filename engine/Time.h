#pragma once

#include <cstdint>

namespace engine {

/// The frame's clock, advanced by Engine::Step. Game time never scales: the game does not
/// change timeScale, but it is kept so time-scaled waits read as they would on the platform.
struct Time {
    static inline float deltaTime = 0.0f;
    static inline float unscaledDeltaTime = 0.0f;
    static inline float fixedDeltaTime = 0.02f;
    static inline double time = 0.0;
    static inline double unscaledTime = 0.0;
    static inline double realtimeSinceStartup = 0.0;
    static inline int64_t frameCount = 0;
    static inline float timeScale = 1.0f;

    /// Back to the state of a fresh launch (used by tests that build a new engine).
    static void Reset();
};

}  // namespace engine
