#pragma once

#include "core/flags/BoolGameFlag.h"
#include "core/flags/IntGameFlag.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/events/Subscription.h"
#include "engine/routines/Routine.h"
#include "flow/minigame/MinigameManager.h"
#include "flow/scenes/SceneInfo.h"
#include "minigames/mower/Mole.h"
#include "minigames/mower/Mower.h"
#include "minigames/paint_mask/Paintable.h"
#include "minigames/paint_mask/RaycastPainter.h"
#include "progression/rewards/DressThePart.h"

#include <string>
#include <vector>

namespace game {

/// The mower run: the player mows the lawn for the length of the timer. Every half second
/// the mowed share of the lawn is measured and a new high scores; moles come up on a timer,
/// run at the mower and pee on the lawn, scoring when scared off before and costing points
/// after; a power-up widens the cut; the Prankels stand by, move on as the mower passes their
/// triggers, react to the score and throw at it.
class TobbinsMower : public MinigameManager {
public:
    static constexpr int kBringTheRainScore = 1500;
    static constexpr int kBringTheRainHits = 5;
    static constexpr const char* kCheckMethod = "CheckPercentCovered";
    static constexpr const char* kManagerName = "Mower run";

    engine::AuthoredEvent<> GameStart;
    engine::AuthoredEvent<> GameExit;

    Paintable* MainPaintTarget() const { return _mainPaintTarget.Get(); }
    game::Mower* GetMower() const { return _mower.Get(); }
    RaycastPainter* WorldPainter() const { return _worldPainter.Get(); }
    const std::vector<engine::Ref<Mole>>& Moles() const { return _moles; }
    const std::vector<engine::Ref<Mole>>& ActiveMoles() const { return _activeMoles; }
    const std::vector<engine::Ref<engine::Transform>>& MoleSpawns() const { return _moleSpawns; }
    const std::vector<engine::Ref<engine::Transform>>& MoleTargets() const { return _moleTargets; }
    float MoleSpawnRate() const { return _moleSpawnRate; }
    float PointCheckRate() const { return _pointCheckRate; }
    int PreviousPercent() const { return _previousPercent; }
    int ObstaclesHit() const { return _obstaclesHit; }
    bool UsedPowerUp() const { return _usedPowerUp; }
    float NextSpawnTime() const { return _timer; }

    /// The run framework's lines, then what the lawn, the mower, the moles and the flags lack.
    std::vector<std::string> ContentProblems(const SceneInfo* scene) const override;

    void SpawnMole();
    /// Measures the lawn and scores a new high of the mowed share.
    void CheckPercentCovered();
    void OnDespawn(Mole* mole);
    void MoleScared();
    void IncrementObstaclesHit();
    void AddMoleTarget(engine::Ref<engine::Transform> target);
    void RemoveMoleTarget(engine::Ref<engine::Transform> target);
    /// The mower back to its authored pose, and no more measurements.
    void Reset();

    /// A scene that lacks something a run needs is refused: logged, and no run starts.
    void Start() override;
    void OnDisable() override;
    void ShowDiorama() override;

    template <class F>
    void Fields(F& f) {
        MinigameManager::Fields(f);
        f("GameStart", GameStart);
        f("GameExit", GameExit);
        f("_mainPaintTarget", _mainPaintTarget);
        f("_moles", _moles);
        f("_moleSpawns", _moleSpawns);
        f("_moleTargets", _moleTargets);
        f("_worldPainter", _worldPainter);
        f("_mower", _mower);
        f("_moleSpawnRate", _moleSpawnRate);
        f("_gameFlag", _gameFlag);
        f("_pointCheckRate", _pointCheckRate);
        f("_mowerScoreTransform", _mowerScoreTransform);
        f("_molesScaredFlag", _molesScaredFlag);
        f("_bringTheRainFlag", _bringTheRainFlag);
        f("_proFlag", _proFlag);
        f("_dressThePart", _dressThePart);
    }
    template <class M>
    static void Methods(M& m) {
        MinigameManager::Methods(m);
        m("CheckPercentCovered", &TobbinsMower::CheckPercentCovered);
        m("IncrementObstaclesHit", &TobbinsMower::IncrementObstaclesHit);
        m("AddMoleTarget", &TobbinsMower::AddMoleTarget);
        m("RemoveMoleTarget", &TobbinsMower::RemoveMoleTarget);
        m("Reset", &TobbinsMower::Reset);
    }

protected:
    void SubscribeToEvents() override;
    void UnsubscribeToEvents() override;
    void Intro() override;
    void ExitIntro() override;
    void EnterGameplay() override;
    void Gameplay() override;
    void ExitGameplay() override;
    void ExitComplete() override;
    void HandleGameFlags() override;

private:
    engine::Routine SetUpRoutine();
    /// Every mole in play back into the pool.
    void ReturnActiveMoles();
    void PauseMoles(bool paused);
    void PausePlayer(bool paused);
    static float Now();

    engine::Ref<Paintable> _mainPaintTarget;
    std::vector<engine::Ref<Mole>> _moles;
    std::vector<engine::Ref<Mole>> _activeMoles;
    std::vector<engine::Ref<engine::Transform>> _moleSpawns;
    std::vector<engine::Ref<engine::Transform>> _moleTargets;
    engine::Ref<RaycastPainter> _worldPainter;
    engine::Ref<game::Mower> _mower;
    float _moleSpawnRate = 8.0f;
    engine::AssetRef<BoolGameFlag> _gameFlag;
    int _previousPercent = 0;
    float _pointCheckRate = 0.5f;
    engine::Ref<engine::Transform> _mowerScoreTransform;
    engine::AssetRef<IntGameFlag> _molesScaredFlag;
    engine::AssetRef<BoolGameFlag> _bringTheRainFlag;
    engine::AssetRef<BoolGameFlag> _proFlag;
    DressThePart _dressThePart;
    float _timer = 0.0f;
    bool _usedPowerUp = false;
    int _obstaclesHit = 0;

    /// The moles ticked this frame (kept, so the frame allocates nothing).
    std::vector<engine::Ref<Mole>> _ticking;
    std::vector<engine::Subscription> _despawnSubscriptions;
    engine::Subscription _scaredSubscription;
    engine::Subscription _poweredUpSubscription;
};

}  // namespace game
