/*
 * Ties a component to an event channel for as long as it is enabled. OnEnable registers it with
 * the referenced event, a raise there comes back through RaiseEvent, which hands the value to
 * Response, and OnDisable takes it off again.
 */
#pragma once

#include "core/events/GameDataEvent.h"
#include "engine/Log.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/serialization/FieldCodec.h"

namespace game {

/// Forwards one data-carrying game event to an authored response with the value, while enabled.
template <class T>
class GameDataEventListener : public engine::Component {
public:
    GameDataEvent<T>* GetGameDataEvent() const { return _gameDataEvent.Get(); }
    void RaiseEvent(T value) { Response.Invoke(value); }

    void OnEnable() override {
        // With no event set the component logs and stays unregistered, so no channel reaches its
        // Response.
        if (!_gameDataEvent) {
            engine::Log::Error("GameDataEventListener on '{}' has no game event to listen to", gameObject()->Path());
            return;
        }
        _gameDataEvent->Register(this);
    }
    void OnDisable() override {
        // Tested again because OnEnable lets a component without an event stay enabled.
        if (_gameDataEvent) _gameDataEvent->Deregister(this);
    }

    engine::AuthoredEvent<T> Response;

    template <class F>
    void Fields(F& f) {
        f("Response", Response);
        f("_gameDataEvent", _gameDataEvent);
    }

private:
    engine::Ref<GameDataEvent<T>> _gameDataEvent;
};

using IntGameDataEventListener = GameDataEventListener<int>;
using FloatGameDataEventListener = GameDataEventListener<float>;
using BoolGameDataEventListener = GameDataEventListener<bool>;
using StringGameDataEventListener = GameDataEventListener<std::string>;

}  // namespace game
