/*
 * Runs the tank gallery on top of the shared minigame steps. Start refuses an incomplete scene,
 * otherwise it gathers the targets that Intro later stands up. During gameplay two timers
 * alternate a wait with a reveal, and the spawner picked for the reveal is held in _currentJeep,
 * which steers the arrows and lets a hit bring up the Prankels' view. Hits arrive through static
 * events and count only in gameplay; the jeep total is turned into a flag in HandleGameFlags.
 */
#include "minigames/total_tank/TotalTankMinigameManager.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/serialization/Register.h"
#include "engine/util/Random.h"
#include "engine/util/VectorMath.h"
#include "flow/minigame/MinigameContentCheck.h"
#include "flow/scenes/SceneTransitionManager.h"
#include "flow/ui/UIManager.h"
#include "minigames/total_tank/Jeep.h"
#include "minigames/total_tank/TankProjectile.h"
#include "world/throwing/Shoot.h"

namespace game {

ENGINE_COMPONENT(TotalTankMinigameManager);

namespace {

constexpr const char* kManagerName = "Total tank manager";
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// Local +Z turned into world space, the facing that both angle tests measure from.
glm::vec3 Forward(const engine::Transform& t) { return t.rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }

}  // namespace

// --- content ---

std::vector<std::string> TotalTankMinigameManager::ContentProblems(const SceneInfo* scene) const {
    std::vector<std::string> problems = CommonContentProblems(scene, kManagerName);
    const std::string where = std::string(kManagerName) + " '" + gameObject()->Path() + "'";
    auto report = [&](const std::string& what) { problems.push_back(where + ": " + what); };
    if (!IntroTimeline()) report("no intro timeline");
    if (!_ppForPFlag) report("the jeep hits flag (_ppForPFlag) is not set");
    if (!_targetTerrorFlag) report("the targets flag (_targetTerrorFlag) is not set");
    if (!_prankelView) report("the Prankels' view (_prankelView) is not set");
    if (!_gameplayView) report("the gameplay view (_gameplayView) is not set");
    if (!_leftArrow) report("the left arrow is not set");
    if (!_rightArrow) report("the right arrow is not set");
    // GetNextJeep skips the last entry, so a single spawner would leave nothing to choose from.
    if (_jeepSpawners.size() < 2) report("fewer than two jeep spawners");
    if (MinigameContentCheck::HasEmptyEntry(_jeepSpawners)) report("a jeep spawner entry is empty");
    for (const auto& ref : _jeepSpawners) {
        engine::Animator* spawner = ref.Get();
        if (spawner && !spawner->gameObject()->GetComponentInChildren<Jeep>(true))
            report("jeep spawner '" + spawner->gameObject()->Path() + "' has no Jeep");
    }
    engine::Transform* turret = _turret.Get();
    // The remaining checks all go through the turret, so the list is returned as it stands.
    if (!turret) {
        report("the turret (_turret) is not set");
        return problems;
    }
    game::Player* player = Player();
    // PointArrows takes its facing from the player but its position from the turret, and
    // GetNextJeep uses the turret for both. They agree only when the two are one object.
    if (player && player->transform() != turret) report("the turret is not the player's own object");
    Shoot* shoot = turret->gameObject()->GetComponentInChildren<Shoot>(true);
    if (!shoot) {
        report("the turret has no Shoot");
        return problems;
    }
    const std::string shell = shoot->ProjectileTemplate();
    // Set inside the callback and read right after the call, so the callback must have run by the
    // time InspectPrefab returns.
    bool found = false;
    engine::ContentStore::Instance().InspectPrefab(shell, [&](const std::vector<engine::GameObject*>& roots) {
        for (engine::GameObject* root : roots) {
            for (TankProjectile* projectile : root->GetComponentsInChildren<TankProjectile>(true)) {
                found = true;
                if (projectile->MaxLife() <= 0.0f) report("the shell '" + shell + "' has no lifetime (_maxLife)");
                if (projectile->ExplosionRadius() <= 0.0f) report("the shell '" + shell + "' has no blast (_explosionRadius)");
            }
        }
    });
    if (!found) report("the shell '" + shell + "' is not a TankProjectile");
    return problems;
}

// The arrows are hidden before the check so that a refused scene shows none. A refusal returns
// ahead of the base Start, and _targets is then not filled either.
void TotalTankMinigameManager::Start() {
    ShowArrows(false, false);
    SceneTransitionManager* scenes = SceneTransitionManager::Instance.Get();
    std::vector<std::string> problems = ContentProblems(scenes ? scenes->CurrentSceneInfo() : nullptr);
    if (!problems.empty()) {
        for (const std::string& problem : problems) engine::Log::Error(problem);
        engine::Log::Error("Total tank '{}' is refused: its scene is not complete", gameObject()->name());
        return;
    }
    MinigameManager::Start();
    _targets.clear();
    if (engine::Scene* scene = gameObject()->scene()) {
        for (engine::GameObject* root : scene->GetRootGameObjects()) {
            for (TankTarget* target : root->GetComponentsInChildren<TankTarget>(true)) _targets.emplace_back(target);
        }
    }
}

// --- events ---

void TotalTankMinigameManager::SubscribeToEvents() {
    // Both events are static, so one subscription to each covers every jeep and target without
    // knowing them individually.
    _jeepHitSubscription = Jeep::JeepHit.Subscribe(this, [this] { OnJeepHit(); });
    _targetHitSubscription = TankTarget::TargetHit.Subscribe(this, [this] { OnTargetHit(); });
}

void TotalTankMinigameManager::UnsubscribeToEvents() {
    _jeepHitSubscription.Reset();
    _targetHitSubscription.Reset();
}

void TotalTankMinigameManager::OnTargetHit() {
    // A shell landing once the run is over changes nothing.
    if (!InGameplay()) return;
    // Counted at once for each target, unlike jeep hits, which wait for HandleGameFlags.
    if (IntGameFlag* terror = _targetTerrorFlag.Get()) terror->Modify(1);
}

void TotalTankMinigameManager::OnJeepHit() {
    if (!InGameplay()) return;
    // Counted ahead of the reveal test, so further hits in the same reveal, or a hit once the jeep
    // has been called back, still add to the total without bringing up the view again.
    ++_jeepHits;
    if (PrankelsVisible || !_currentJeep) return;
    if (UIManager* ui = UIManager::Instance.Get()) ui->TransitionView(_prankelView.Get());
    PrankelsVisible = true;
    // Only those set react: a scene may lack a spectator.
    if (PrankelStateMachineController* pellow = Pellow(); pellow && pellow->Character()) pellow->Character()->BadReaction();
    if (PrankelStateMachineController* tobbin = Tobbin(); tobbin && tobbin->Character()) tobbin->Character()->Laugh();
    if (PrankelStateMachineController* dorrit = Dorrit(); dorrit && dorrit->Character()) dorrit->Character()->Laugh();
}

// --- run steps ---

void TotalTankMinigameManager::Intro() {
    MinigameManager::Intro();
    // Targets shot down in an earlier run are stood up again here, since their own Start does not
    // run for a replay.
    for (const auto& ref : _targets) {
        if (TankTarget* target = ref.Get()) target->Reset();
    }
    _jeepTimer = 0.0f;
    _jeepHits = 0;
    // A run that ended mid-reveal left its jeep out and its reveal half run: a replay starts
    // with no jeep for the whole wait.
    CallJeepBack();
    _jeepRevealTimer = 0.0f;
    PrankelsVisible = false;
    ShowArrows(false, false);
}

void TotalTankMinigameManager::Gameplay() {
    MinigameManager::Gameplay();
    TickPrankelTimer();
}

// One branch runs per frame. With both durations at 20 and frames of 0.5 s, 40 frames fill
// _jeepTimer, which then stays at 20 while 40 more fill _jeepRevealTimer; frame 81 ends the reveal
// and zeroes both.
void TotalTankMinigameManager::TickPrankelTimer() {
    if (_jeepTimer < _jeepSpawnRate) {
        _jeepTimer += engine::Time::deltaTime;
    } else if (_jeepRevealTimer < _jeepRevealDuration) {
        // An empty _currentJeep means no spawner has qualified yet. The reveal clock runs on
        // meanwhile, so a jeep found late stays out only for the time left.
        if (!_currentJeep) {
            _currentJeep = GetNextJeep();
            if (engine::Animator* jeep = _currentJeep.Get()) jeep->SetBool(kSpawnedParameter, true);
        }
        PointArrows();
        _jeepRevealTimer += engine::Time::deltaTime;
    } else {
        EndReveal();
    }
}

void TotalTankMinigameManager::PointArrows() {
    engine::Animator* jeep = _currentJeep.Get();
    engine::Transform* turret = _turret.Get();
    game::Player* player = Player();
    engine::Transform* aim = player ? player->transform() : turret;
    // With nothing to point from or to, the arrows go off instead of keeping the last frame's
    // direction.
    if (!jeep || !turret || !aim) {
        ShowArrows(false, false);
        return;
    }
    const glm::vec3 toJeep = engine::SafeNormalize(jeep->transform()->position() - turret->position());
    // The sign picks the side, negative for left and positive for right. At -45 the left arrow
    // shows, at 20 neither does, and at exactly 30 the right one does because the dead zone
    // excludes its ends.
    const float angle = engine::SignedAngle(Forward(*aim), toJeep, kUp);
    if (angle > -kArrowDeadZone && angle < kArrowDeadZone) ShowArrows(false, false);
    else ShowArrows(angle < 0.0f, angle > 0.0f);
}

// The gameplay view is requested even when no hit brought up the Prankels. _jeepHits is kept,
// since it counts over the whole run.
void TotalTankMinigameManager::EndReveal() {
    _jeepTimer = 0.0f;
    _jeepRevealTimer = 0.0f;
    CallJeepBack();
    if (UIManager* ui = UIManager::Instance.Get()) ui->TransitionView(_gameplayView.Get());
    PrankelsVisible = false;
    ShowArrows(false, false);
}

void TotalTankMinigameManager::CallJeepBack() {
    // Must come before the reference is dropped; afterwards nothing here could tell that spawner
    // to take its jeep back.
    if (engine::Animator* jeep = _currentJeep.Get()) jeep->SetBool(kSpawnedParameter, false);
    _currentJeep.Reset();
}

engine::Animator* TotalTankMinigameManager::GetNextJeep() {
    engine::Transform* turret = _turret.Get();
    if (!turret || _jeepSpawners.size() < 2) return nullptr;
    // Refilled on each call; the raw pointers in it are used only before this call returns.
    _candidates.clear();
    // A reveal that finds no spawner to the side asks again every frame: its angles are logged once.
    const bool log = _jeepRevealTimer <= 0.0f;
    // The last spawner is a spare, never examined.
    for (size_t i = 0; i + 1 < _jeepSpawners.size(); ++i) {
        engine::Animator* spawner = _jeepSpawners[i].Get();
        if (!spawner) continue;
        // Unsigned, so left and right count alike: a spawner straight to either side gives 90 and
        // qualifies, while one dead ahead (0) or directly behind (180) does not.
        const float angle = engine::Angle(Forward(*turret), spawner->transform()->position() - turret->position());
        if (log) engine::Log::Info("{}: {}", spawner->gameObject()->name(), angle);
        if (angle > kMinSpawnAngle && angle < kMaxSpawnAngle) _candidates.push_back(spawner);
    }
    // None to the side: no jeep this frame; the reveal asks again next frame.
    if (_candidates.empty()) return nullptr;
    // The upper bound is itself a possible result, hence the minus one: three candidates draw from
    // 0 to 2.
    return _candidates[engine::Random::Range(0, static_cast<int>(_candidates.size()) - 1)];
}

// Called every frame of a reveal, so SetActive is reached only when an arrow's state really
// changes.
void TotalTankMinigameManager::ShowArrows(bool left, bool right) {
    if (engine::GameObject* arrow = _leftArrow.Get(); arrow && arrow->activeSelf() != left) arrow->SetActive(left);
    if (engine::GameObject* arrow = _rightArrow.Get(); arrow && arrow->activeSelf() != right) arrow->SetActive(right);
}

void TotalTankMinigameManager::HandleGameFlags() {
    MinigameManager::HandleGameFlags();
    BoolGameFlag* flag = _ppForPFlag.Get();
    // Set once the run's hits reach 20 and left alone if already true; 19 hits change nothing.
    if (flag && !flag->Value() && _jeepHits >= kPpForPHits) flag->Set(true);
}

}  // namespace game
