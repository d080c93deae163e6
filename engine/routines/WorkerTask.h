#pragma once

#include "engine/routines/AsyncOperation.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace engine {

/// Work too long for a frame (reading a large reply, say), run on a thread of its own while
/// the frames go on. A routine co_awaits the task and resumes in the first frame after the work
/// has ended; what the work wrote is visible then. The work must touch only what it owns: no
/// engine objects, no game state (logging is fine). Destroying the task waits for the work.
class WorkerTask : public AsyncOperation {
public:
    /// Starts the work on a thread of its own.
    static std::shared_ptr<WorkerTask> Start(std::function<void()> work);
    /// Runs the work at once on the calling thread; the task is done when this returns. For
    /// work small enough to take no noticeable part of a frame.
    static std::shared_ptr<WorkerTask> RunNow(std::function<void()> work);

    WorkerTask() = default;
    ~WorkerTask() override;
    WorkerTask(const WorkerTask&) = delete;
    WorkerTask& operator=(const WorkerTask&) = delete;

    bool IsDone() const override { return _done.load(std::memory_order_acquire); }

private:
    void Run(const std::function<void()>& work);

    std::atomic<bool> _done{false};
    std::thread _thread;
};

}  // namespace engine
