#pragma once

#include "core/events/IGameEventListener.h"
#include "core/events/ListenerSet.h"
#include "engine/content/Asset.h"
#include "engine/core/Ref.h"

#include <string_view>
#include <vector>

namespace game {

/// A named broadcast channel between scene objects that do not know each other; its asset
/// name is the event's name. Holds only its current listeners and is never saved.
class GameEvent : public engine::Asset {
public:
    void Register(IGameEventListener* listener);
    void Deregister(IGameEventListener* listener);
    /// Raises this event: every listener registered when the raise began.
    void Invoke();
    /// Raises every listened event whose name equals the name exactly; an event without
    /// listeners cannot be reached by name, and a name that matches nothing does nothing.
    static void RaiseEvent(std::string_view name);

    size_t ListenerCount() const { return _gameEventListeners.Size(); }
    static bool IsListened(const GameEvent* event);

    void OnUnload() override;

    template <class M>
    static void Methods(M& m) {
        m("Invoke", &GameEvent::Invoke);
    }

private:
    ListenerSet<IGameEventListener> _gameEventListeners;
    static inline std::vector<engine::Ref<GameEvent>> _listenedEvents;
};

}  // namespace game
