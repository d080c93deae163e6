/*
 * Runs a flag write at once or holds it until BindComplete, with one subscription serving the
 * whole queue.
 */
#include "core/flags/FlagWritesAfterBind.h"

#include "core/flags/FlagManager.h"

#include <utility>

namespace game {

void FlagWritesAfterBind::Write(const engine::Object& owner, const GameFlag& flag, std::function<void()> write) {
    if (flag.GameFlagData() || !FlagManager::Instance) {
        write();
        return;
    }
    _queued.push_back(std::move(write));
    if (_bindComplete.IsActive()) return;
    _bindComplete = FlagManager::BindComplete.Subscribe(&owner, [this] {
        _bindComplete.Reset();
        // Takes the queue out first, so a write that queues another does not change the list being
        // walked.
        std::vector<std::function<void()>> writes = std::move(_queued);
        _queued.clear();
        for (const auto& queued : writes) queued();
    });
}

}  // namespace game
