/*
 * Turns a door's volume into offers and trips. Entering stores the player's mover and adds the
 * interaction; leaving removes both, so _player tells who stands in the door. Action either runs
 * the episode routine or announces this door through the manager. The manager's Transition can
 * start MoveTo here, which walks the player and then hands the target back to the manager to load.
 */
#include "flow/scenes/SceneTransitionTrigger.h"

#include "core/analytics/AnalyticsManager.h"
#include "core/flags/BoolGameFlag.h"
#include "core/game/GameManager.h"
#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"
#include "flow/episode/EpisodeManager.h"
#include "flow/scenes/SceneTransitionManager.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(SceneTransitionTrigger);

namespace {

constexpr double kEpisodeStartDelaySeconds = 0.5;

SceneTransitionManager* Manager() { return SceneTransitionManager::Instance.Get(); }

bool IsMinigameKind(const SceneInfo* scene) { return scene && scene->SceneType() == SceneType::Minigame; }

}  // namespace

std::vector<SceneInfo*> SceneTransitionTrigger::TargetSceneInfos() const {
    std::vector<SceneInfo*> out;
    // Unresolved references stay as null entries, so places match the authored list and callers
    // must check each pointer.
    for (const auto& ref : _targetSceneInfos) out.push_back(ref.Get());
    return out;
}

SceneInfo* SceneTransitionTrigger::FirstTarget() const {
    return _targetSceneInfos.empty() ? nullptr : _targetSceneInfos.front().Get();
}

bool SceneTransitionTrigger::LeadsTo(const SceneInfo* scene) const {
    // Without the null test, an unresolved reference would equal a null scene and count as a
    // match.
    return scene && std::any_of(_targetSceneInfos.begin(), _targetSceneInfos.end(), [&](const auto& ref) { return ref.Get() == scene; });
}

bool SceneTransitionTrigger::Unlocked() const {
    SceneInfo* first = FirstTarget();
    // Only the first target's flag counts; no target or no flag means open.
    BoolGameFlag* requirement = first ? first->RequirementMet() : nullptr;
    return !requirement || requirement->Value();
}

bool SceneTransitionTrigger::ShowRecordEpisodeInfo() const {
    SceneInfo* first = FirstTarget();
    SceneTransitionManager* manager = Manager();
    return _recordEpisode && first && manager && first->Zone() && first->Zone() == manager->CurrentSceneInfo();
}

bool SceneTransitionTrigger::SelectingGames() {
    GameManager* game = GameManager::Instance.Get();
    return game && game->SelectGames();
}

// --- the volume ---

void SceneTransitionTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(kPlayerTag) || !Unlocked()) return;
    TriggerEnter.Invoke();
    _player = other.gameObject()->GetComponent<BaseMovement>();
    AddInteraction();
    SceneInfo* first = FirstTarget();
    if (SceneTransitionManager* manager = Manager(); manager && (IsMinigameKind(first) || ShowRecordEpisodeInfo()))
        manager->ShowGameInfo(first);
}

void SceneTransitionTrigger::OnTriggerStay(engine::Collider& other) {
    if (!other.CompareTag(kPlayerTag) || SelectingGames()) return;
    TriggerStay.Invoke();
    SceneInfo* first = FirstTarget();
    // Runs repeatedly while the player stays, so a panel closed meanwhile opens again; the manager
    // drops calls while one is showing.
    if (SceneTransitionManager* manager = Manager(); manager && IsMinigameKind(first) && Unlocked())
        manager->ShowGameInfo(first);
}

void SceneTransitionTrigger::OnTriggerExit(engine::Collider& other) {
    // No lock test here, unlike on entry, so a door locked with the player inside still clears its
    // state.
    if (!other.CompareTag(kPlayerTag)) return;
    TriggerExit.Invoke();
    if (SceneTransitionManager* manager = Manager()) manager->HideGameInfo();
    RemoveInteraction();
    _player = nullptr;
}

// --- the action button ---

void SceneTransitionTrigger::Action() {
    SceneTransitionManager* manager = Manager();
    if (!manager) {
        engine::Log::Error("Door '{}' was used with no SceneTransitionManager", gameObject()->name());
        return;
    }
    manager->HideGameInfo();
    // While games are being selected, an episode door is used as an ordinary door.
    if (_recordEpisode && !SelectingGames()) {
        StartRoutine(StartEpisode());
        return;
    }
    SceneInfo* first = FirstTarget();
    if (IsMinigameKind(first)) AnalyticsManager::MinigameInteraction(*first, "play click");
    manager->SetCurrentTransition(this);
}

engine::Routine SceneTransitionTrigger::StartEpisode() {
    // A copy, since walking out of the volume makes OnTriggerExit clear _player, and the wait
    // below still needs the mover.
    engine::Ref<BaseMovement> player = _player;
    if (BaseMovement* mover = player.Get()) mover->MoveTransition(Entrance(), true);
    co_await engine::Wait::Until([player] { return !player || player->Transition(); });
    // Hidden again, as OnTriggerStay may have reopened the panel during the walk.
    if (SceneTransitionManager* manager = Manager()) manager->HideGameInfo();
    co_await engine::Wait::Seconds(kEpisodeStartDelaySeconds);
    if (EpisodeManager* episodes = EpisodeManager::Instance.Get()) {
        episodes->StartEpisode();
    } else {
        engine::Log::Error("Door '{}' starts an episode, but there is no EpisodeManager", gameObject()->name());
    }
}

// --- the trip ---

engine::Routine SceneTransitionTrigger::MoveTo(engine::Transform* location, SceneInfo* targetScene) {
    engine::Ref<SceneInfo> target = targetScene;
    engine::Ref<BaseMovement> player = _player;
    if (BaseMovement* mover = player.Get()) mover->MoveTransition(location, true);
    // Ends when the mover's Transition() turns true or the mover no longer exists, so a lost
    // player does not block the load.
    co_await engine::Wait::Until([player] { return !player || player->Transition(); });
    LoadScene(target.Get());
}

void SceneTransitionTrigger::LoadScene(SceneInfo* targetScene) {
    if (SceneTransitionManager* manager = Manager()) manager->LoadScene(targetScene, 0);
}

void SceneTransitionTrigger::LoadNextScene() {
    if (_targetSceneInfos.empty()) {
        engine::Log::Error("No Target Scenes in Scene Transition Trigger");
        return;
    }
    // An unresolved first entry passes null on, which LoadSceneRoutine logs and refuses.
    LoadScene(_targetSceneInfos.front().Get());
}

}  // namespace game
