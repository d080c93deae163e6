#pragma once

#include "engine/routines/Routine.h"

#include <memory>
#include <vector>

namespace engine {

class Component;

/// Runs every started routine: once per frame after Update (in start order) and once more at
/// the end of the frame for those waiting for it. A run that never waits, or a frame that
/// starts runs without bound, is stopped with a named error instead of hanging the game.
class RoutineScheduler {
public:
    static constexpr int64_t kMaxStartsPerFrame = 100'000;
    static constexpr uint32_t kMaxStepsPerDrive = 1'000'000;

    /// Starts (or continues, for a stopped handle) a routine owned by the component.
    Routine Start(Component* owner, Routine routine);
    void Stop(const Routine& routine);
    void StopAll(const Component* owner);
    void StopEverything();

    void ResumeFrame();
    void ResumeEndOfFrame();
    size_t RunningCount() const;

private:
    using FramePtr = std::shared_ptr<detail::RoutineFrame>;

    void Drive(const FramePtr& top);
    void Resume(bool endOfFrame);
    void Unschedule(detail::RoutineFrame& top);
    bool Report(detail::RoutineFrame& frame, detail::RoutineFrame& top);
    static std::string Describe(const detail::RoutineFrame& frame);

    std::vector<FramePtr> _runs;
    bool _hasStopped = false;
    int64_t _startsFrame = -1;
    int64_t _starts = 0;
};

}  // namespace engine
