#pragma once

#include "core/events/GameEvent.h"
#include "core/events/IGameEventListener.h"
#include "core/flags/BoolGameFlag.h"
#include "core/flags/IntGameFlag.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"
#include "flow/minigame/MinigameManager.h"
#include "flow/scenes/SceneInfo.h"
#include "minigames/zombies/Melee.h"
#include "minigames/zombies/PrankelCageController.h"
#include "minigames/zombies/ZombieRoomManager.h"
#include "progression/rewards/DressThePart.h"

#include <string>
#include <vector>

namespace game {

/// The zombies run: a chain of rooms to get through before the timer ends, each opened by
/// the key lying in the room before it, with zombies that catch the player, bats that stun
/// them and, in every other room, a caged Prankel to free. Keys, rooms and cages score; a
/// catch costs points.
class ZombieMinigameManager : public MinigameManager, public IGameEventListener {
public:
    static constexpr int kHeroPrankels = 3;

    ZombieRoomManager* RoomManager() const { return _roomManager.Get(); }
    game::Melee* PlayerMelee() const { return _melee.Get(); }
    BoolGameFlag* ZombieKey() const { return _zombieKey.Get(); }
    const std::vector<engine::Ref<PrankelCageController>>& SavedPrankels() const { return _savedPrankels; }
    bool PlayerWasCaught() const { return _playerCaught; }
    bool BatPickedUp() const { return _batPickedUp; }
    bool FirstPlay() const { return _firstPlay; }

    /// The run framework's lines, then what the zombie run itself needs, one text each naming
    /// the object; empty when the scene is complete.
    std::vector<std::string> ContentProblems(const SceneInfo* scene) const override;

    GameEvent* GetGameEvent() const override { return _keyPickedUp.Get(); }
    /// A key was picked up.
    void RaiseEvent() override;
    void PrankelSaved(PrankelCageController* cage);
    void PickedUpBat() { _batPickedUp = true; }
    void PlayerCaught() { _playerCaught = true; }
    void OnKeyPickedUp();
    void SpawnRooms();

    /// A scene that lacks something a run needs is refused: logged, and no run starts.
    void Start() override;

    template <class F>
    void Fields(F& f) {
        MinigameManager::Fields(f);
        f("_roomManager", _roomManager);
        f("_keyPickedUp", _keyPickedUp);
        f("_zombieKey", _zombieKey);
        f("_melee", _melee);
        f("_lockSmithFlag", _lockSmithFlag);
        f("_myHeroFlag", _myHeroFlag);
        f("_cantTouchThisFlag", _cantTouchThisFlag);
        f("_dressThePart", _dressThePart);
        f("_keysRewardPoints", _keysRewardPoints);
    }

protected:
    void SubscribeToEvents() override;
    void UnsubscribeToEvents() override;
    void Intro() override;
    void Gameplay() override;
    void ExitGameplay() override;
    void HandleGameFlags() override;

private:
    /// The door key and the cage key out of the player's hand.
    void ClearKeys();

    engine::Ref<ZombieRoomManager> _roomManager;
    engine::AssetRef<GameEvent> _keyPickedUp;
    engine::AssetRef<BoolGameFlag> _zombieKey;
    engine::Ref<game::Melee> _melee;
    engine::AssetRef<IntGameFlag> _lockSmithFlag;
    engine::AssetRef<BoolGameFlag> _myHeroFlag;
    engine::AssetRef<BoolGameFlag> _cantTouchThisFlag;
    DressThePart _dressThePart;
    bool _keysRewardPoints = false;

    bool _firstPlay = true;
    bool _playerCaught = false;
    bool _batPickedUp = false;
    std::vector<engine::Ref<PrankelCageController>> _savedPrankels;
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace game
