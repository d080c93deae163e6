#pragma once

#include "engine/core/Object.h"
#include "engine/events/Subscription.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// A multicast notification. Handlers run in subscription order over a snapshot taken when
/// the raise starts, so subscribing or unsubscribing during a raise changes only the next
/// one. A handler whose owner object has been destroyed, or whose Subscription was destroyed,
/// is skipped. Subscribing twice adds the handler twice. Main thread only.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : _state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler) { return Add(std::move(handler), nullptr); }
    /// The handler is skipped once the owner is destroyed, even if the subscription lingers.
    [[nodiscard]] Subscription Subscribe(const Object* owner, Handler handler) {
        return Add(std::move(handler), owner);
    }

    void Raise(Args... args) const {
        auto snapshot = _state->slots;  // one reference count, no copy of the list
        for (const auto& slot : *snapshot) {
            if (slot->dead) continue;
            if (slot->hasOwner && !Object::Resolve(slot->owner)) continue;
            slot->handler(args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }

    bool HasSubscribers() const { return !_state->slots->empty(); }
    size_t SubscriberCount() const { return _state->slots->size(); }
    void Clear() { _state->slots = std::make_shared<const List>(); }

private:
    struct Slot : detail::HandlerSlot {
        Handler handler;
        ObjectHandle owner;
        bool hasOwner = false;
    };
    using List = std::vector<std::shared_ptr<Slot>>;

    struct State : detail::EventState {
        std::shared_ptr<const List> slots = std::make_shared<const List>();
        void Remove(const detail::HandlerSlot* target) override {
            auto next = std::make_shared<List>(*slots);
            std::erase_if(*next, [&](const auto& s) { return s.get() == target; });
            slots = std::move(next);
        }
    };

    Subscription Add(Handler handler, const Object* owner) {
        auto slot = std::make_shared<Slot>();
        slot->handler = std::move(handler);
        if (owner) {
            slot->owner = owner->Handle();
            slot->hasOwner = true;
        }
        auto next = std::make_shared<List>(*_state->slots);
        next->push_back(slot);
        _state->slots = std::move(next);
        return Subscription(_state, slot);
    }

    std::shared_ptr<State> _state;
};

}  // namespace engine
