/*
 * Keeps the listeners of an event and a static list of the events that have some, so that a raise
 * by name has only those to search. Register and Deregister keep the two in step, and a raise by
 * name ends in Invoke on the matching event.
 */
#include "core/events/GameEvent.h"

#include "engine/serialization/Register.h"

#include <algorithm>

namespace game {

ENGINE_ASSET(GameEvent);

void GameEvent::Register(IGameEventListener* listener) {
    if (!listener) return;
    _gameEventListeners.Add(listener);
    if (!IsListened(this)) _listenedEvents.emplace_back(this);
}

void GameEvent::Deregister(IGameEventListener* listener) {
    _gameEventListeners.Remove(listener);
    if (_gameEventListeners.Empty()) std::erase_if(_listenedEvents, [&](const auto& e) { return e == this; });
}

void GameEvent::Invoke() {
    _gameEventListeners.ForEach([](IGameEventListener& listener) { listener.RaiseEvent(); });
}

void GameEvent::RaiseEvent(std::string_view name) {
    std::vector<engine::Ref<GameEvent>> snapshot = _listenedEvents;
    for (auto& ref : snapshot) {
        // The search goes on after a match, so two listened events of the same name are both
        // raised.
        if (GameEvent* event = ref.Get(); event && event->name() == name) event->Invoke();
    }
}

bool GameEvent::IsListened(const GameEvent* event) {
    return std::any_of(_listenedEvents.begin(), _listenedEvents.end(), [&](const auto& e) { return e.Get() == event; });
}

void GameEvent::OnUnload() {
    _gameEventListeners.Clear();
    std::erase_if(_listenedEvents, [&](const auto& e) { return e == this || !e; });
}

}  // namespace game
