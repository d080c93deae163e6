/*
 * Keeps a running due time, moved on by one frame length per waiting call, and fills the gap
 * before it by driving requests, sleeping, or both.
 */
#include "engine/core/FramePacer.h"

#include "engine/net/HttpModule.h"

#include <algorithm>
#include <thread>

namespace engine {

namespace {

constexpr auto kFallenBehind = std::chrono::milliseconds(250);

}  // namespace

FramePacer::FramePacer(HttpModule* http, Clock::duration frame) : _http(http), _frame(frame), _next(Clock::now()) {}

void FramePacer::WaitForNextFrame(bool paced) {
    const bool requesting = _http && _http->InFlight() > 0;
    if (!paced && !requesting) return;
    _next += _frame;
    auto now = Clock::now();
    if (_next <= now) {
        if (now - _next > kFallenBehind) _next = now;
        return;
    }
    if (requesting) _http->Drive(_next);
    if (paced) {
        std::this_thread::sleep_until(_next);
    } else {
        // Requests may finish early in an unpaced run; pulling the due time back to now keeps the
        // unused wait from carrying over.
        _next = std::min(_next, Clock::now());
    }
}

}  // namespace engine
