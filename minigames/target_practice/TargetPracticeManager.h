#pragma once

#include "core/flags/BoolGameFlag.h"
#include "core/flags/IntGameFlag.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"
#include "flow/minigame/MinigameManager.h"
#include "minigames/target_practice/SoccerBall.h"
#include "progression/rewards/DressThePart.h"

#include <string>
#include <vector>

namespace game {

/// The target practice run: the player keeps goal, sliding sideways, while balls are shot at
/// points in front of it from up to three lanes. Lane one aims near the player from the start;
/// lane two opens once more than 15 balls have come back, lane three once more than 30. A
/// dodged ball scores, a ball on the player costs points and stuns, a gold ball is there to be
/// caught. Stuns and gold catches count from the scene's load, over replays.
class TargetPracticeManager : public MinigameManager {
public:
    static constexpr float kLaneTwoInterval = 1.75f;
    static constexpr float kLaneThreeInterval = 1.25f;
    static constexpr float kAimBound = 4.0f;
    static constexpr int kSideStepStuns = 30;
    static constexpr int kGreedyGrabberGolds = 4;

    const std::vector<engine::Ref<SoccerBall>>& SoccerBalls() const { return _soccerBalls; }
    const std::vector<engine::Ref<SoccerBall>>& AvailableBalls() const { return _availableBalls; }
    int BallsShot() const { return _ballsShot; }
    int Hits() const { return _hit; }
    int GoldBalls() const { return _goldBalls; }
    int EnableTwo() const { return _enableTwo; }
    int EnableThree() const { return _enableThree; }

    /// The run framework's common lines, then target practice's own (intro, balls, goal).
    std::vector<std::string> ContentProblems(const SceneInfo* scene) const override;

    void OnGoldBall() { ++_goldBalls; }
    void OnHit() { ++_hit; }
    void OnDodged();
    void BallReset(SoccerBall* ball);
    /// The three lanes' step of one gameplay frame.
    void ShootTimer();

    /// A scene that lacks something a run needs is refused: logged, and no run starts.
    void Start() override;

    template <class F>
    void Fields(F& f) {
        MinigameManager::Fields(f);
        f("_soccerBalls", _soccerBalls);
        f("_shootDuration", _shootDuration);
        f("_enableTwo", _enableTwo);
        f("_enableThree", _enableThree);
        f("_holyGoalieFlag", _holyGoalieFlag);
        f("_greedyGrabberFlag", _greedyGrabberFlag);
        f("_sideStepFlag", _sideStepFlag);
        f("_dressThePart", _dressThePart);
    }

protected:
    void SubscribeToEvents() override;
    void UnsubscribeToEvents() override;
    void Intro() override;
    void Gameplay() override;
    void ExitGameplay() override {}
    void HandleGameFlags() override;

private:
    /// Takes the first ready ball and aims it; false when none is ready.
    bool ShootNext(float x);
    static float AimHeight();

    std::vector<engine::Ref<SoccerBall>> _soccerBalls;
    float _shootDuration = 1.0f;
    int _enableTwo = 15;
    int _enableThree = 30;
    engine::AssetRef<IntGameFlag> _holyGoalieFlag;
    engine::AssetRef<BoolGameFlag> _greedyGrabberFlag;
    engine::AssetRef<BoolGameFlag> _sideStepFlag;
    DressThePart _dressThePart;

    std::vector<engine::Ref<SoccerBall>> _availableBalls;
    float _timerOne = 0.0f;
    float _timerTwo = 0.0f;
    float _timerThree = 0.0f;
    int _ballsShot = 0;
    int _hit = 0;
    int _goldBalls = 0;

    engine::Subscription _goldSubscription;
    engine::Subscription _resetSubscription;
    engine::Subscription _dodgedSubscription;
    engine::Subscription _stunSubscription;
};

}  // namespace game
