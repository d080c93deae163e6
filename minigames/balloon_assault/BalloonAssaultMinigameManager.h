#pragma once

#include "core/flags/BoolGameFlag.h"
#include "core/flags/IntGameFlag.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Subscription.h"
#include "engine/routines/Routine.h"
#include "flow/camera/CameraManager.h"
#include "flow/minigame/MinigameManager.h"
#include "flow/scenes/SceneInfo.h"
#include "minigames/balloon_assault/BalloonHolder.h"
#include "minigames/balloon_assault/BalloonPatrolController.h"
#include "minigames/balloon_assault/BalloonPrankelController.h"
#include "minigames/balloon_assault/PrankelSpawn.h"
#include "world/npc/paths/PathingController.h"
#include "world/resources/Resource.h"

#include <string>
#include <vector>

namespace game {

/// The balloon assault run: the player carries a bunch of balloons (the scene's resource) and
/// ties them one by one onto patrolling people, each tie-on judged by the timing meter. A
/// patroller that spots the player loses its balloons and walks off, as does one filled up;
/// at an exit it comes back in at a random exit on a path no one else walks. Every so often a
/// Prankel rises out of a spot the player stands in and throws a dart at the balloons. A run
/// in which no patroller leaves and the total reaches 1,200 earns the pinning-pro flag.
class BalloonAssaultMinigameManager : public MinigameManager {
public:
    static constexpr int kPinningProScore = 1200;

    Resource* BalloonResource() const { return _resource.Get(); }
    const std::vector<engine::Ref<BalloonPatrolController>>& Patrollers() const { return _balloonPatrolers; }
    const std::vector<engine::Ref<PrankelSpawn>>& PrankelSpawns() const { return _prankelSpawns; }
    const std::vector<engine::Ref<PathingController>>& Paths() const { return _paths; }
    const std::vector<engine::Ref<engine::Transform>>& Exits() const { return _exits; }
    const std::vector<engine::Ref<PathingController>>& AvailablePaths() const { return _availablePaths; }
    const std::vector<engine::Ref<PrankelSpawn>>& AvailableSpawns() const { return _availableSpawns; }
    const std::vector<engine::Ref<PrankelStateMachineController>>& AvailablePrankels() const { return _availablePrankels; }
    const std::vector<engine::Ref<BalloonPrankelController>>& ActivePrankels() const { return _activePrankels; }
    BalloonHolder* BalloonPlayer() const { return _balloonPlayer.Get(); }
    engine::VirtualCamera* CloseUpCam() const { return _closeUpCam.Get(); }
    const game::CameraManager& Cameras() const { return _cameraManager; }
    float PrankelSpawnRate() const { return _prankelSpawnRate; }
    float PrankelTimer() const { return _prankelTimer; }
    bool Detected() const { return _detected; }
    bool PlayerPopped() const { return _popped; }

    /// The run framework's lines, then what balloon assault itself needs, one text each naming
    /// the object; empty when the scene is complete.
    std::vector<std::string> ContentProblems(const SceneInfo* scene) const override;

    void PauseNPCs();
    void UnpauseNPCs();
    void ActivatePrankelSpawn(PrankelSpawn* spawn);
    void DeactivatePrankelSpawn(PrankelSpawn* spawn);
    void Respawn(BalloonPatrolController* patroller);
    void TickPrankelTimer();
    void RemoveActivePrankel(BalloonPrankelController* prankel);
    void OnBalloonPlaced();
    void OnBalloonPopped();

    /// A scene that lacks something a run needs is refused: logged, and no run starts.
    void Start() override;

    template <class F>
    void Fields(F& f) {
        MinigameManager::Fields(f);
        f("_resource", _resource);
        f("_balloonPatrolers", _balloonPatrolers);
        f("_prankelSpawns", _prankelSpawns);
        f("_paths", _paths);
        f("Exits", _exits);
        f("_prankelSpawnRate", _prankelSpawnRate);
        f("_balloonPlayer", _balloonPlayer);
        f("_closeUpCam", _closeUpCam);
        f("_cameraManager", _cameraManager);
        f("_pinningProFlag", _pinningProFlag);
        f("_dartDodgerFlag", _dartDodgerFlag);
        f("_balloonBossFlag", _balloonBossFlag);
    }

protected:
    void SubscribeToEvents() override;
    void UnsubscribeToEvents() override;
    void Intro() override;
    void ExitIntro() override;
    void Gameplay() override;
    void ExitGameplay() override;
    void HandleGameFlags() override;

private:
    engine::Routine RemoveActivePrankelRoutine(engine::Ref<BalloonPrankelController> prankel);
    void DrawPath(BalloonPatrolController& patroller);
    void ClearActivePrankels();

    engine::Ref<Resource> _resource;
    std::vector<engine::Ref<BalloonPatrolController>> _balloonPatrolers;
    std::vector<engine::Ref<PrankelSpawn>> _prankelSpawns;
    std::vector<engine::Ref<PathingController>> _paths;
    std::vector<engine::Ref<engine::Transform>> _exits;
    float _prankelSpawnRate = 20.0f;
    engine::Ref<BalloonHolder> _balloonPlayer;
    engine::Ref<engine::VirtualCamera> _closeUpCam;
    game::CameraManager _cameraManager;
    engine::AssetRef<BoolGameFlag> _pinningProFlag;
    engine::AssetRef<BoolGameFlag> _dartDodgerFlag;
    engine::AssetRef<IntGameFlag> _balloonBossFlag;

    std::vector<engine::Ref<PathingController>> _availablePaths;
    std::vector<engine::Ref<PrankelSpawn>> _availableSpawns;
    std::vector<engine::Ref<PrankelStateMachineController>> _availablePrankels;
    std::vector<engine::Ref<BalloonPrankelController>> _activePrankels;
    float _prankelTimer = 0.0f;
    bool _detected = false;
    bool _popped = false;

    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace game
