#pragma once

#include "engine/events/Subscription.h"

#include <functional>
#include <vector>

namespace engine {
class Object;
}

namespace game {

class GameFlag;

/// Holds back writes to a flag whose saved record is not bound yet, as when the player
/// starts inside a trigger while the save still loads: the bind would overwrite them with the
/// stored value. They run in order once the flag manager's bind is done.
class FlagWritesAfterBind {
public:
    /// Runs the write now when the flag is bound or no flag manager runs to bind it, else
    /// queues it. The owner's destruction drops what is queued.
    void Write(const engine::Object& owner, const GameFlag& flag, std::function<void()> write);

private:
    std::vector<std::function<void()>> _queued;
    engine::Subscription _bindComplete;
};

}  // namespace game
