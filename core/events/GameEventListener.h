#pragma once

#include "core/events/GameEvent.h"
#include "core/events/IGameEventListener.h"
#include "engine/core/Component.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/serialization/FieldCodec.h"

namespace game {

/// Forwards one game event channel to an authored response while it is enabled.
class GameEventListener : public engine::Component, public IGameEventListener {
public:
    GameEvent* GetGameEvent() const override { return _gameEvent.Get(); }
    void RaiseEvent() override { Response.Invoke(); }

    void OnEnable() override;
    void OnDisable() override;

    engine::AuthoredEvent<> Response;

    template <class F>
    void Fields(F& f) {
        f("Response", Response);
        f("_gameEvent", _gameEvent);
    }

private:
    engine::Ref<GameEvent> _gameEvent;
};

}  // namespace game
