#pragma once

#include "core/flags/BoolGameFlag.h"
#include "core/flags/IntGameFlag.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"
#include "flow/minigame/MinigameManager.h"
#include "flow/scenes/SceneInfo.h"
#include "minigames/pin_pool/PoolSwimmerNpc.h"
#include "world/npc/paths/PathingController.h"

#include <string>
#include <vector>

namespace game {

/// The pool run: swimmers swim their paths, the player's shout scares them off, a scared one
/// that reaches an exit climbs out (and scores) and comes back near the player on a free
/// path; every so often the nearest Prankel throws at the player, and a stun costs points.
class PinPoolMinigameManager : public MinigameManager {
public:
    static constexpr int kSmoothSwimmerScore = 1500;
    static constexpr int kScaryStepperExits = 3;
    static constexpr float kOnAreaDistance = 0.1f;

    const std::vector<engine::Ref<PoolSwimmerNpc>>& Swimmers() const { return _swimmers; }
    const std::vector<engine::Ref<PathingController>>& Paths() const { return _paths; }
    const std::vector<engine::Ref<PathingController>>& AvailablePaths() const { return _availablePaths; }
    void SetSwimmers(const std::vector<PoolSwimmerNpc*>& swimmers) { _swimmers.assign(swimmers.begin(), swimmers.end()); }
    float ThrowDelayTimer() const { return _throwDelayTimer; }
    float PrankelThrowDelay() const { return _prankelThrowDelay; }
    int ObstaclesHit() const { return _obstaclesHit; }

    /// The run framework's common lines, then the pool's own; empty when the scene is complete.
    std::vector<std::string> ContentProblems(const SceneInfo* scene) const override;
    /// Exit spots and spawn points off the swimmers' water (farther than kOnAreaDistance from
    /// it): a swimmer sent there never arrives. Needs the scene's navigation mesh built.
    std::vector<std::string> AreaProblems() const;
    /// A scene that lacks something a run needs is refused: logged, and no run starts.
    void Start() override;

    /// After a climb-out: the swimmer's path is free again, and it comes back elsewhere.
    void ResetSwimmer(PoolSwimmerNpc* swimmer);
    /// The player was stunned.
    void OnHitObstacle();
    /// The throw clock: every _prankelThrowDelay seconds the Prankel nearest the player throws.
    void TickPrankelTimer();

    template <class F>
    void Fields(F& f) {
        MinigameManager::Fields(f);
        f("_swimmers", _swimmers);
        f("_paths", _paths);
        f("_prankelThrowDelay", _prankelThrowDelay);
        f("_scaryStepperFlag", _scaryStepperFlag);
        f("_smoothSwimmerFlag", _smoothSwimmerFlag);
        f("_scareSwimmersFlag", _scareSwimmersFlag);
    }

protected:
    void HandleGameFlags() override;
    void SubscribeToEvents() override;
    void UnsubscribeToEvents() override;
    void Gameplay() override;
    void ExitGameplay() override {}
    void Intro() override;

private:
    /// An index in [0, count - 1): the last entry only when it is alone.
    static int DrawIndex(int count);
    /// Takes a free path off the list (none when there is none left).
    PathingController* TakePath();
    /// Where a swimmer climbing back in appears: a spawn of the deck the player was last on.
    engine::Transform* DrawSpawn() const;
    PrankelStateMachineController* NearestPrankel() const;

    std::vector<engine::Ref<PoolSwimmerNpc>> _swimmers;
    std::vector<engine::Ref<PathingController>> _paths;
    std::vector<engine::Ref<PathingController>> _availablePaths;
    float _prankelThrowDelay = 15.0f;
    float _throwDelayTimer = 0.0f;
    engine::AssetRef<BoolGameFlag> _scaryStepperFlag;
    engine::AssetRef<BoolGameFlag> _smoothSwimmerFlag;
    engine::AssetRef<IntGameFlag> _scareSwimmersFlag;
    int _obstaclesHit = 0;

    std::vector<engine::Subscription> _exitSubscriptions;
    engine::Subscription _stunSubscription;
};

}  // namespace game
