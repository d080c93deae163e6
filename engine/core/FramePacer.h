#pragma once

#include <chrono>

namespace engine {

class HttpModule;

/// Keeps a run of frames to real time for the game executable: between two frames it waits
/// until the next one is due, and while it waits it moves the network on, so a reply that
/// arrives meanwhile is delivered at the next frame's input step instead of frames later. A
/// paced run always keeps real time; a fast run waits only while requests are in flight (so
/// the game's own time-outs do not run out before a server could answer), and no longer than
/// until they have finished. A run that falls far behind (a slow frame) starts counting
/// afresh instead of rushing to catch up.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    FramePacer(HttpModule* http, Clock::duration frame);

    /// Call after each frame.
    void WaitForNextFrame(bool paced);

private:
    HttpModule* _http;
    Clock::duration _frame;
    Clock::time_point _next;
};

}  // namespace engine
