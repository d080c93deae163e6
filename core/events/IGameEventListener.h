#pragma once

namespace game {

class GameEvent;

/// Something that listens to one game event channel.
class IGameEventListener {
public:
    virtual ~IGameEventListener() = default;
    /// The event the listener is attached to.
    virtual GameEvent* GetGameEvent() const = 0;
    /// Called when that event is raised.
    virtual void RaiseEvent() = 0;
};

}  // namespace game
