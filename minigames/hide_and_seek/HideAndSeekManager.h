#pragma once

#include "core/flags/BoolGameFlag.h"
#include "core/flags/IntGameFlag.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Subscription.h"
#include "engine/routines/Routine.h"
#include "flow/minigame/MinigameManager.h"
#include "flow/scenes/SceneInfo.h"
#include "flow/ui/ViewConfig.h"
#include "minigames/hide_and_seek/HideAndSeekCallView.h"
#include "minigames/hide_and_seek/HideAndSeekNpcController.h"
#include "minigames/hide_and_seek/HidingSpot.h"
#include "minigames/hide_and_seek/PhoneRingEffect.h"
#include "minigames/hide_and_seek/ScorePickup.h"

#include <string>
#include <vector>

namespace game {

/// The hide-and-seek run: guards patrol, pickups score and move on, the Prankels phone the
/// player at random times (each ring alerts the guards near a player in the open), and a catch
/// costs points and drops the player, stunned, into a hiding spot. A run with no catch and a
/// total of 2,000 or more earns the undetected achievement.
class HideAndSeekManager : public MinigameManager {
public:
    static constexpr int kUndetectedScore = 2000;
    static constexpr float kBarTime = 0.75f;
    static constexpr float kRingWait = 1.0f;
    static constexpr float kLaughWait = 1.0f;

    const std::vector<engine::Ref<HideAndSeekNpcController>>& Guards() const { return _guards; }
    const std::vector<engine::Ref<HidingSpot>>& RespawnHidingSpots() const { return _respawnHidingSpots; }
    const std::vector<engine::Ref<engine::Transform>>& PickupLocations() const { return _pickupLocations; }
    const std::vector<engine::Ref<engine::Transform>>& AvailableSpots() const { return _availableSpots; }
    const std::vector<engine::Ref<ScorePickup>>& Pickups() const { return _pickups; }
    PhoneRingEffect* RingEffect() const { return _phoneRingEffect.Get(); }
    HideAndSeekCallView* CallUi() const { return _callUi.Get(); }
    ViewConfig* PrankelViewConfig() const { return _prankelViewConfig.Get(); }
    bool Calling() const { return _calling; }
    float NextCallTime() const { return _nextCallTime; }
    float CallTimer() const { return _callTimer; }
    int Caught() const { return _caught; }
    float MinCallDelay() const { return _minCallDelay; }
    float MaxCallDelay() const { return _maxCallDelay; }

    /// What the scene lacks for a run: the run framework's common lines, then hide and seek's
    /// own (intro, hiding spots, pickups, guards, the call); empty when it is complete.
    std::vector<std::string> ContentProblems(const SceneInfo* scene) const override;

    void HandlePaused(bool paused);
    void SetNextCallTime();
    void StopCall();
    engine::Routine CallRoutine();
    engine::Routine SendPlayerToChest(HideAndSeekNpcController* catcher);
    void SpawnNextPickup(ScorePickup* pickup);
    void HandleCaught(HideAndSeekNpcController* catcher);
    void HandleRecordPickup();

    void ShowDiorama() override;
    /// A scene that lacks something a run needs is refused: logged, and no run starts.
    void Start() override;

    template <class F>
    void Fields(F& f) {
        MinigameManager::Fields(f);
        f("_guards", _guards);
        f("_respawnHidingSpots", _respawnHidingSpots);
        f("_pickupLocations", _pickupLocations);
        f("_phoneRingEffect", _phoneRingEffect);
        f("_pickups", _pickups);
        f("_prankelViewConfig", _prankelViewConfig);
        f("_callUi", _callUi);
        f("_playerResetDelay", _playerResetDelay);
        f("_minCallDelay", _minCallDelay);
        f("_maxCallDelay", _maxCallDelay);
        f("_collectRecordsFlag", _collectRecordsFlag);
        f("_undetectedFlag", _undetectedFlag);
    }
    template <class M>
    static void Methods(M& m) {
        MinigameManager::Methods(m);
        m("HandleRecordPickup", &HideAndSeekManager::HandleRecordPickup);
    }

protected:
    void SubscribeToEvents() override;
    void UnsubscribeToEvents() override;
    void Intro() override;
    void ExitIntro() override;
    void Gameplay() override;
    void ExitGameplay() override;
    void EnterComplete() override;
    void HandleGameFlags() override;

private:
    /// Game time that stands still while the run is paused.
    engine::Routine RunSeconds(float seconds);
    void DrawCallDelay();
    void StartCall();
    /// An index in [0, count - 1): the last entry only when it is alone.
    static int DrawIndex(int count);

    std::vector<engine::Ref<HideAndSeekNpcController>> _guards;
    std::vector<engine::Ref<HidingSpot>> _respawnHidingSpots;
    std::vector<engine::Ref<engine::Transform>> _pickupLocations;
    std::vector<engine::Ref<engine::Transform>> _availableSpots;
    engine::Ref<PhoneRingEffect> _phoneRingEffect;
    std::vector<engine::Ref<ScorePickup>> _pickups;
    engine::AssetRef<ViewConfig> _prankelViewConfig;
    engine::Ref<HideAndSeekCallView> _callUi;
    float _playerResetDelay = 0.5f;
    float _minCallDelay = 10.0f;
    float _maxCallDelay = 30.0f;
    engine::AssetRef<IntGameFlag> _collectRecordsFlag;
    engine::AssetRef<BoolGameFlag> _undetectedFlag;

    engine::Routine _callRoutine;
    float _nextCallTime = 0.0f;
    float _callTimer = 0.0f;
    bool _calling = false;
    int _caught = 0;

    engine::Subscription _caughtSubscription;
    engine::Subscription _sendSubscription;
    engine::Subscription _pausedSubscription;
    std::vector<engine::Subscription> _pickupSubscriptions;
};

}  // namespace game
