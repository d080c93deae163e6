/*
 * Runs a function on its own thread or at once on the caller's, and publishes its end through one
 * atomic flag that the frame loop can poll.
 */
#include "engine/routines/WorkerTask.h"

#include "engine/Log.h"

#include <exception>

namespace engine {

std::shared_ptr<WorkerTask> WorkerTask::Start(std::function<void()> work) {
    auto task = std::make_shared<WorkerTask>();
    // The thread holds a plain pointer: the task joins it before it goes.
    WorkerTask* raw = task.get();
    task->_thread = std::thread([raw, work = std::move(work)] { raw->Run(work); });
    return task;
}

std::shared_ptr<WorkerTask> WorkerTask::RunNow(std::function<void()> work) {
    auto task = std::make_shared<WorkerTask>();
    task->Run(work);
    return task;
}

WorkerTask::~WorkerTask() {
    // A std::thread destroyed while still joinable terminates the program. After RunNow there is
    // no thread to join.
    if (_thread.joinable()) _thread.join();
}

void WorkerTask::Run(const std::function<void()>& work) {
    // An exception leaving a thread's function would terminate the program, so it ends here as a
    // log entry.
    try {
        if (work) work();
    } catch (const std::exception& e) {
        Log::Error("A worker task failed: {}", e.what());
    } catch (...) {
        Log::Error("A worker task failed with an unknown error");
    }
    // Set after a failure too, or an awaiting routine would never resume. The release store pairs
    // with the acquire load in IsDone, which makes the work's writes visible.
    _done.store(true, std::memory_order_release);
}

}  // namespace engine
