#pragma once

#include "engine/routines/AsyncOperation.h"

#include <functional>
#include <memory>

namespace engine {

/// What a routine can wait for. Frame, EndOfFrame, Seconds and Realtime always suspend;
/// Until, While, custom waits and async operations are tested at once and then once per frame.
/// Build with clang: GCC 12 miscompiles a lambda that captures by copy inside a co_await.
namespace Wait {

struct FrameWait {};
struct EndOfFrameWait {};
struct SecondsWait {
    double seconds;
};
struct RealtimeWait {
    double seconds;
};
struct ConditionWait {
    std::function<bool()> ready;
};

inline FrameWait Frame() { return {}; }
inline EndOfFrameWait EndOfFrame() { return {}; }
/// Game time; 0 still waits one frame.
inline SecondsWait Seconds(double seconds) { return {seconds}; }
/// Real time since start-up, unaffected by the time scale.
inline RealtimeWait Realtime(double seconds) { return {seconds}; }
inline ConditionWait Until(std::function<bool()> condition) { return {std::move(condition)}; }
inline ConditionWait While(std::function<bool()> condition) {
    return {[c = std::move(condition)] { return !c(); }};
}

}  // namespace Wait

/// A wait object of the game's own, asked each frame whether to keep waiting.
class CustomWait {
public:
    virtual ~CustomWait() = default;
    virtual bool KeepWaiting() = 0;
};

}  // namespace engine
