#pragma once

#include "core/server/PlayerData.h"
#include "core/singletons/Singleton.h"
#include "engine/events/Event.h"

namespace game {

/// The game's client of its game server: signs the player in, fetches the account and uploads
/// the save, flags and quests.
class GameServerDataController : public Singleton<GameServerDataController> {
public:
    /// Raised when the account step has ended, whatever its outcome; the save loads on it.
    static inline engine::Event<> PlayerBound;

    /// The account record as last received; the empty record before any reply, never absent.
    /// Its lists are shared with the save once the save has merged them.
    game::PlayerData& PlayerData() { return _playerData; }

private:
    game::PlayerData _playerData;
};

}  // namespace game
