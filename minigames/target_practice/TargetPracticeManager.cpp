/*
 * Feeds balls from a first-in, first-out pool to three timed lanes and keeps the counts behind the
 * run's flags. Start fills the pool once the scene passes its check; Gameplay calls ShootTimer,
 * where ShootNext takes a ball out and aims it. The ball's reset event brings it back through
 * BallReset, which also advances the count that opens lanes two and three. The pool therefore
 * refills only while the event subscriptions are held.
 */
#include "minigames/target_practice/TargetPracticeManager.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/serialization/Register.h"
#include "engine/util/Random.h"
#include "flow/minigame/MinigameContentCheck.h"
#include "minigames/target_practice/GoalTrigger.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(TargetPracticeManager);

// --- content ---

std::vector<std::string> TargetPracticeManager::ContentProblems(const SceneInfo* scene) const {
    std::vector<std::string> problems = CommonContentProblems(scene, "Target practice manager");
    const std::string where = "Target practice manager '" + gameObject()->Path() + "'";
    auto report = [&](const std::string& what) { problems.push_back(where + ": " + what); };
    if (!IntroTimeline()) report("no intro timeline");
    if (_soccerBalls.empty()) report("no soccer balls");
    if (MinigameContentCheck::HasEmptyEntry(_soccerBalls)) report("a soccer ball entry is empty");
    for (const auto& ref : _soccerBalls) {
        SoccerBall* ball = ref.Get();
        if (!ball) continue;
        if (!ball->Target()) report("the ball '" + ball->gameObject()->Path() + "' has no target");
        if (!ball->Body()) report("the ball '" + ball->gameObject()->Path() + "' has no rigid body");
    }
    // Only the manager's own scene is searched; once a goal is found, the short-circuit skips the
    // lookup in the remaining roots.
    bool goal = false;
    if (engine::Scene* own = gameObject()->scene()) {
        for (engine::GameObject* root : own->GetRootGameObjects()) goal = goal || root->GetComponentInChildren<GoalTrigger>(true);
    }
    if (!goal) report("no goal trigger in the scene");
    return problems;
}

void TargetPracticeManager::Start() {
    if (!MinigameContentCheck::SceneComplete(*this, "Target practice")) return;
    MinigameManager::Start();
    // A copy, so taking balls out of the pool leaves the authored list whole.
    _availableBalls = _soccerBalls;
    if (game::Player* player = Player()) _dressThePart.CheckOutfit(player->Outfit());
}

// --- events ---

void TargetPracticeManager::SubscribeToEvents() {
    _goldSubscription = SoccerBall::GoldBallGet.Subscribe(this, [this] { OnGoldBall(); });
    _resetSubscription = SoccerBall::OnReset.Subscribe(this, [this](SoccerBall* ball) { BallReset(ball); });
    _dodgedSubscription = SoccerBall::BallDodged.Subscribe(this, [this] { OnDodged(); });
    game::Player* player = Player();
    // Hits are counted from the player's movement, not from the ball, so a stun counts whatever
    // caused it. Without a player or its movement this subscription stays unset.
    if (Movement* mover = player ? player->GetMovement() : nullptr)
        _stunSubscription = mover->OnStunned.Subscribe(this, [this] { OnHit(); });
}

void TargetPracticeManager::UnsubscribeToEvents() {
    _goldSubscription.Reset();
    _resetSubscription.Reset();
    _dodgedSubscription.Reset();
    _stunSubscription.Reset();
}

void TargetPracticeManager::OnDodged() {
    if (IntGameFlag* flag = _holyGoalieFlag.Get()) flag->Modify(1);
}

void TargetPracticeManager::BallReset(SoccerBall* ball) {
    if (!ball) return;
    const bool listed = std::any_of(_availableBalls.begin(), _availableBalls.end(),
                                    [ball](const engine::Ref<SoccerBall>& ref) { return ref.Get() == ball; });
    // A second entry for a ball already waiting would let two lanes aim the same ball.
    if (!listed) _availableBalls.emplace_back(ball);
    // Counts returns, not launches: balls still in flight do not bring the next lane closer.
    ++_ballsShot;
}

// --- run steps ---

void TargetPracticeManager::Intro() {
    MinigameManager::Intro();
    _ballsShot = 0;
}

void TargetPracticeManager::Gameplay() {
    MinigameManager::Gameplay();
    ShootTimer();
}

float TargetPracticeManager::AimHeight() { return engine::Random::Range(0.75f, 1.25f); }

bool TargetPracticeManager::ShootNext(float x) {
    // Balls destroyed under the run are dropped rather than aimed.
    while (!_availableBalls.empty() && !_availableBalls.front()) _availableBalls.erase(_availableBalls.begin());
    // On false the caller leaves its timer running, so the lane tries again each frame until a
    // ball is back.
    if (_availableBalls.empty()) return false;
    SoccerBall* ball = _availableBalls.front().Get();
    _availableBalls.erase(_availableBalls.begin());
    ball->Targeting(x, AimHeight());
    return true;
}

void TargetPracticeManager::ShootTimer() {
    // Lane one is tried first and so has first claim when a single ball is ready.
    if (_timerOne >= _shootDuration) {
        game::Player* player = Player();
        const float playerX = player ? player->transform()->position().x : 0.0f;
        // A player at 3.5 with an offset of 1 gives 4.5, which is clamped to 4.
        const float x = std::clamp(playerX + static_cast<float>(engine::Random::Range(-2, 2)), -kAimBound, kAimBound);
        if (ShootNext(x)) _timerOne = 0.0f;
    }
    // The comparison is strict: with the default of 15, the 16th return opens lane two. Its timer
    // grows only while the lane is open, so its very first ball comes about 1.75 s later.
    const bool laneTwo = _ballsShot > _enableTwo;
    const bool laneThree = _ballsShot > _enableThree;
    if (laneTwo && _timerTwo >= kLaneTwoInterval && ShootNext(static_cast<float>(engine::Random::Range(-4, 4)))) _timerTwo = 0.0f;
    if (laneThree && _timerThree >= kLaneThreeInterval && ShootNext(static_cast<float>(engine::Random::Range(-4, 4))))
        _timerThree = 0.0f;
    // Time is added after the tests, so a lane that has just fired starts its next wait with this
    // frame's delta.
    const float dt = engine::Time::deltaTime;
    _timerOne += dt;
    if (laneTwo) _timerTwo += dt;
    if (laneThree) _timerThree += dt;
}

void TargetPracticeManager::HandleGameFlags() {
    MinigameManager::HandleGameFlags();
    if (_hit >= kSideStepStuns) {
        if (BoolGameFlag* flag = _sideStepFlag.Get()) flag->Set(true);
    }
    // Strictly more than 4, so the fifth catch earns the flag, whereas the stun flag above is
    // earned on reaching its limit of 30.
    if (_goldBalls > kGreedyGrabberGolds) {
        if (BoolGameFlag* flag = _greedyGrabberFlag.Get()) flag->Set(true);
    }
}

}  // namespace game
