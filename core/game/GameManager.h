#pragma once

#include "core/singletons/PersistentSingleton.h"
#include "engine/events/Event.h"

namespace game {

/// One of the two persistent roots of the running game: the global pause switch and the two
/// developer switches. Managers that outlive a scene are authored as its children.
class GameManager : public PersistentSingleton<GameManager> {
public:
    /// Raised with the new value every time Paused is set, even to the same value.
    static inline engine::Event<bool> OnPaused;

    bool Paused() const { return _paused; }
    void SetPaused(bool paused);
    void Pause(bool paused) { SetPaused(paused); }

    bool DevMode() const { return _devMode; }
    /// Switches the developer mode on; it is never switched off again.
    void SetDevMode() { _devMode = true; }
    bool SelectGames() const { return _selectGames; }
    void SetToggleGameSelect() { _selectGames = !_selectGames; }

    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Pause", &GameManager::Pause);
        m("SetDevMode", &GameManager::SetDevMode);
        m("SetToggleGameSelect", &GameManager::SetToggleGameSelect);
    }

private:
    bool _paused = false;
    bool _devMode = false;
    bool _selectGames = false;
};

}  // namespace game
