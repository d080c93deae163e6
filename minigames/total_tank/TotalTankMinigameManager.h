#pragma once

#include "core/flags/BoolGameFlag.h"
#include "core/flags/IntGameFlag.h"
#include "engine/animation/Animator.h"
#include "engine/content/AssetRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Subscription.h"
#include "flow/minigame/MinigameManager.h"
#include "flow/scenes/SceneInfo.h"
#include "flow/ui/ViewConfig.h"
#include "minigames/total_tank/TankTarget.h"

#include <string>
#include <vector>

namespace game {

/// The tank gallery run: the player turns the turret and fires shells at pop-up targets;
/// every 20 s a jeep drives out at a spawner to the turret's side for 20 s, arrows at the
/// screen's edges point the way, and the reveal's first jeep hit brings up the Prankels'
/// screen over the HUD.
class TotalTankMinigameManager : public MinigameManager {
public:
    static constexpr const char* kSpawnedParameter = "Spawned";
    static constexpr float kArrowDeadZone = 30.0f;
    static constexpr float kMinSpawnAngle = 60.0f;
    static constexpr float kMaxSpawnAngle = 140.0f;
    static constexpr int kPpForPHits = 20;

    /// The Prankels' screen is up for the current reveal.
    bool PrankelsVisible = false;

    engine::Animator* CurrentJeep() const { return _currentJeep.Get(); }
    const std::vector<engine::Ref<engine::Animator>>& JeepSpawners() const { return _jeepSpawners; }
    const std::vector<engine::Ref<TankTarget>>& Targets() const { return _targets; }
    float JeepTimer() const { return _jeepTimer; }
    float JeepRevealTimer() const { return _jeepRevealTimer; }
    int JeepHits() const { return _jeepHits; }
    engine::Transform* Turret() const { return _turret.Get(); }
    engine::GameObject* LeftArrow() const { return _leftArrow.Get(); }
    engine::GameObject* RightArrow() const { return _rightArrow.Get(); }

    /// The run framework's common lines, then the gallery's own; empty when the scene is complete.
    std::vector<std::string> ContentProblems(const SceneInfo* scene) const override;
    /// Hides the arrows, then (for a complete scene) starts the run and finds every target;
    /// an incomplete scene is refused, each lack logged.
    void Start() override;

    void OnTargetHit();
    void OnJeepHit();
    /// The jeep cycle: a wait without a jeep, then a reveal with the arrows guiding.
    void TickPrankelTimer();
    /// A spawner off the turret's side (60 to 140 degrees), or none when none lies there.
    engine::Animator* GetNextJeep();

    template <class F>
    void Fields(F& f) {
        MinigameManager::Fields(f);
        f("_jeepSpawners", _jeepSpawners);
        f("_jeepSpawnRate", _jeepSpawnRate);
        f("_jeepRevealDuration", _jeepRevealDuration);
        f("_prankelView", _prankelView);
        f("_gameplayView", _gameplayView);
        f("_turret", _turret);
        f("_leftArrow", _leftArrow);
        f("_rightArrow", _rightArrow);
        f("_ppForPFlag", _ppForPFlag);
        f("_targetTerrorFlag", _targetTerrorFlag);
    }

protected:
    void SubscribeToEvents() override;
    void UnsubscribeToEvents() override;
    void Intro() override;
    void Gameplay() override;
    void ExitGameplay() override {}
    void HandleGameFlags() override;

private:
    void ShowArrows(bool left, bool right);
    void PointArrows();
    void EndReveal();
    /// Sends the jeep out there back and forgets it.
    void CallJeepBack();

    std::vector<engine::Ref<engine::Animator>> _jeepSpawners;
    float _jeepSpawnRate = 20.0f;
    float _jeepRevealDuration = 20.0f;
    engine::AssetRef<ViewConfig> _prankelView;
    engine::AssetRef<ViewConfig> _gameplayView;
    engine::Ref<engine::Transform> _turret;
    engine::Ref<engine::GameObject> _leftArrow;
    engine::Ref<engine::GameObject> _rightArrow;
    engine::AssetRef<BoolGameFlag> _ppForPFlag;
    engine::AssetRef<IntGameFlag> _targetTerrorFlag;

    float _jeepTimer = 0.0f;
    float _jeepRevealTimer = 0.0f;
    std::vector<engine::Ref<TankTarget>> _targets;
    engine::Ref<engine::Animator> _currentJeep;
    int _jeepHits = 0;
    std::vector<engine::Animator*> _candidates;

    engine::Subscription _jeepHitSubscription;
    engine::Subscription _targetHitSubscription;
};

}  // namespace game
