#include "engine/core/FramePacer.h"

#include "engine/net/HttpModule.h"

#include <thread>

namespace engine {

namespace {

constexpr auto kFallenBehind = std::chrono::milliseconds(250);

}  // namespace

FramePacer::FramePacer(HttpModule* http, Clock::duration frame) : _http(http), _frame(frame), _next(Clock::now()) {}

void FramePacer::WaitForNextFrame(bool paced) {
    if (!paced && !(_http && _http->InFlight() > 0)) return;
    _next += _frame;
    auto now = Clock::now();
    if (_next > now) {
        std::this_thread::sleep_until(_next);
    } else if (now - _next > kFallenBehind) {
        _next = now;
    }
}

}  // namespace engine
