#pragma once

#include <memory>

namespace engine {

namespace detail {

struct HandlerSlot {
    bool dead = false;
    virtual ~HandlerSlot() = default;
};

struct EventState {
    virtual ~EventState() = default;
    virtual void Remove(const HandlerSlot* slot) = 0;
};

}  // namespace detail

/// The identity of one subscribed handler. Move-only; resetting it unsubscribes, and so does
/// destroying it — a handler whose subscription is gone is never called again, not even by a
/// raise already in progress.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventState> event, std::shared_ptr<detail::HandlerSlot> slot)
        : _event(std::move(event)), _slot(std::move(slot)) {}
    Subscription(Subscription&&) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Destroy();
            _event = std::move(other._event);
            _slot = std::move(other._slot);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Destroy(); }

    /// Unsubscribes. A raise already in progress still reaches the handler (it was in that
    /// raise's snapshot); the next raise does not.
    void Reset() {
        if (auto event = _event.lock(); event && _slot) event->Remove(_slot.get());
        _event.reset();
        _slot.reset();
    }
    bool IsActive() const { return _slot && !_event.expired(); }

private:
    void Destroy() {
        if (_slot) _slot->dead = true;
        Reset();
    }

    std::weak_ptr<detail::EventState> _event;
    std::shared_ptr<detail::HandlerSlot> _slot;
};

}  // namespace engine
