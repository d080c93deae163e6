/*
 * Carries a typed value from whoever raises an event to the listeners registered on it. Register
 * and Deregister also maintain a static list, one per value type, which an event joins with a
 * listener and leaves with its last one. RaiseEvent searches that list by name and passes each
 * match to Invoke, which calls the event's own listeners.
 */
#pragma once

#include "core/events/ListenerSet.h"
#include "engine/content/Asset.h"
#include "engine/core/Ref.h"

#include <string_view>
#include <vector>

namespace game {

template <class T>
class GameDataEventListener;

/// A game event channel that carries one value to its listeners. Each argument type has its
/// own set of listened events.
template <class T>
class GameDataEvent : public engine::Asset {
public:
    void Register(GameDataEventListener<T>* listener) {
        if (!listener) return;
        _gameEventListeners.Add(listener);
        if (!IsListened(this)) _listenedEvents.emplace_back(this);
    }
    void Deregister(GameDataEventListener<T>* listener) {
        // Only the departure of the last listener takes the event off the list; until then it can
        // still be raised by name.
        _gameEventListeners.Remove(listener);
        if (_gameEventListeners.Empty()) std::erase_if(_listenedEvents, [&](const auto& e) { return e == this; });
    }
    void Invoke(T value) {
        _gameEventListeners.ForEach([&](GameDataEventListener<T>& l) { l.RaiseEvent(value); });
    }
    static void RaiseEvent(std::string_view name, T value) {
        // Walks a copy, because a listener may register or deregister during the raise and so
        // change the list.
        std::vector<engine::Ref<GameDataEvent>> snapshot = _listenedEvents;
        for (auto& ref : snapshot) {
            if (GameDataEvent* event = ref.Get(); event && event->name() == name) event->Invoke(value);
        }
    }
    static bool IsListened(const GameDataEvent* event) {
        return std::any_of(_listenedEvents.begin(), _listenedEvents.end(), [&](const auto& e) { return e.Get() == event; });
    }
    void OnUnload() override {
        _gameEventListeners.Clear();
        // Also sweeps out references that have become empty.
        std::erase_if(_listenedEvents, [&](const auto& e) { return e == this || !e; });
    }

    template <class M>
    static void Methods(M& m) {
        m("Invoke", &GameDataEvent::Invoke);
    }

private:
    ListenerSet<GameDataEventListener<T>> _gameEventListeners;
    static inline std::vector<engine::Ref<GameDataEvent>> _listenedEvents;
};

// The value kinds content can author.
using IntGameDataEvent = GameDataEvent<int>;
using FloatGameDataEvent = GameDataEvent<float>;
using BoolGameDataEvent = GameDataEvent<bool>;
using StringGameDataEvent = GameDataEvent<std::string>;

}  // namespace game
