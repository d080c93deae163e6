/*
 * Sets the static clock back to its initial values, with a fixed step of 0.02 seconds.
 */
#include "engine/Time.h"

namespace engine {

void Time::Reset() {
    deltaTime = 0.0f;
    unscaledDeltaTime = 0.0f;
    fixedDeltaTime = 0.02f;
    time = 0.0;
    unscaledTime = 0.0;
    realtimeSinceStartup = 0.0;
    frameCount = 0;
    timeScale = 1.0f;
}

}  // namespace engine
