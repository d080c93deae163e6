/*
 * Runs scene changes as one coroutine over a static catalogue of scene descriptions. Awake fills
 * the catalogue and finds the current scene; OnEnable then watches the save's bind and the unlock
 * flags. A trip either starts the door's walk, which calls LoadScene when it ends, or starts
 * LoadSceneRoutine directly. That routine makes the target current first, then loads, places the
 * player and settles the info panel; a timeout or failed load goes through GiveUpLoad, which puts
 * the previous scene back. Scene objects used across waits are held as Refs, because a load may
 * destroy them.
 */
#include "flow/scenes/SceneTransitionManager.h"

#include "core/analytics/AnalyticsManager.h"
#include "core/flags/BoolGameFlag.h"
#include "core/game/PlayerTag.h"
#include "core/save/GamePersistence.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/serialization/Register.h"
#include "engine/services/EngagementService.h"
#include "flow/scenes/SceneInfo.h"
#include "flow/scenes/SceneTransitionTrigger.h"
#include "flow/ui/UIManager.h"
#include "flow/ui/UIView.h"
#include "world/character/Movement.h"

namespace game {

ENGINE_COMPONENT(SceneTransitionManager);

namespace {

constexpr double kLoadingViewSettleSeconds = 1.5;
constexpr double kAfterBindSeconds = 0.2;
constexpr double kAfterDefaultViewSeconds = 0.2;
constexpr double kAfterArrivalSeconds = 0.5;

}  // namespace

/// Marks the manager as loading for as long as one load routine lives, however it ends.
class SceneTransitionManager::LoadScope {
public:
    explicit LoadScope(SceneTransitionManager& manager) : _manager(&manager) { manager._loading = true; }
    ~LoadScope() {
        // The coroutine frame may outlive the manager, so the Ref is checked first. Clearing in
        // the destructor covers early returns and a routine destroyed while suspended.
        if (SceneTransitionManager* manager = _manager.Get()) {
            manager->_loading = false;
            manager->_currentLoad.reset();
        }
    }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

private:
    engine::Ref<SceneTransitionManager> _manager;
};

/// Who arrives where after a load: the player's mover and the door back to the scene left.
struct SceneTransitionManager::Arrival {
    engine::Ref<Movement> player;
    engine::Ref<SceneTransitionTrigger> door;
    bool placed = false;
};

// --- catalogue ---

std::vector<SceneInfo*> SceneTransitionManager::AllScenes() {
    std::vector<SceneInfo*> out;
    for (const auto& ref : _allScenes) {
        if (SceneInfo* info = ref.Get()) out.push_back(info);
    }
    return out;
}

SceneInfo* SceneTransitionManager::GetSceneInfo(const std::string& sceneName) {
    std::vector<SceneInfo*> scenes = AllScenes();
    for (SceneInfo* info : scenes) {
        if (info->Scene() == sceneName) return info;
    }
    // A second pass, so an engine name wins whatever the order: for "Town", an entry with Scene
    // "Town" at place 5 beats an asset named "Town" at place 1.
    for (SceneInfo* info : scenes) {
        if (info->name() == sceneName) return info;
    }
    return nullptr;
}

void SceneTransitionManager::LoadCatalogue() {
    auto operation = engine::ContentStore::Instance().LoadAssetsAsync("default");
    _allScenes.clear();
    // Blocks until the assets are in, so the catalogue is full when Awake looks up the active
    // scene.
    for (engine::Asset* asset : operation->WaitForCompletion()) {
        if (auto* info = dynamic_cast<SceneInfo*>(asset)) _allScenes.emplace_back(info);
    }
}

void SceneTransitionManager::Awake() {
    if (Instance) {
        engine::Object::Destroy(gameObject());
        return;
    }
    Instance = this;
    LoadCatalogue();
    _currentSceneInfo = GetSceneInfo(engine::SceneManager::Instance().GetActiveScene()->name());
}

void SceneTransitionManager::OnEnable() {
    _saveAndUnlockSubscriptions.clear();
    _saveAndUnlockSubscriptions.push_back(GamePersistence::DataBound.Subscribe(this, [this] { SetDefaultAttributes(); }));
    for (SceneInfo* info : AllScenes()) {
        // Scenes sharing one flag subscribe once each; for a single write the second call finds
        // the new value already noted and reports nothing.
        if (BoolGameFlag* flag = info->RequirementMet())
            _saveAndUnlockSubscriptions.push_back(flag->FlagChanged.Subscribe(this, [this](GameFlag* f) { SceneUnlocked(f); }));
    }
}

void SceneTransitionManager::OnDisable() { _saveAndUnlockSubscriptions.clear(); }

void SceneTransitionManager::SetDefaultAttributes() {
    for (SceneInfo* info : AllScenes()) {
        if (BoolGameFlag* flag = info->RequirementMet()) _unlockSeen[flag->GetInstanceID()] = flag->Value();
    }
    for (SceneInfo* info : AllScenes()) {
        if (!info->IsZone()) continue;
        BoolGameFlag* flag = info->RequirementMet();
        const bool unlocked = !flag || flag->Value();
        engine::EngagementService::Instance().SetCustomAttribute("Zone Unlocked " + info->DisplayName(),
                                                                 std::string(unlocked ? "Yes" : "No"));
    }
}

void SceneTransitionManager::SceneUnlocked(GameFlag* flag) {
    auto* unlock = dynamic_cast<BoolGameFlag*>(flag);
    auto seen = unlock ? _unlockSeen.find(unlock->GetInstanceID()) : _unlockSeen.end();
    if (seen == _unlockSeen.end()) return;  // not bound yet
    // Noted false and now true is an unlock; writing true again is none. The value is stored
    // before the return below, so writes made while the save is unbound still move the baseline.
    const bool turnedTrue = !seen->second && unlock->Value();
    seen->second = unlock->Value();
    GamePersistence* persistence = GamePersistence::Instance.Get();
    if (!turnedTrue || !persistence || !persistence->Bound()) return;
    for (SceneInfo* info : AllScenes()) {
        if (info->RequirementMet() == flag) {
            AnalyticsManager::SceneUnlockEvent(*info);
            return;
        }
    }
}

void SceneTransitionManager::UnlockContent() {
    for (SceneInfo* info : AllScenes()) {
        if (BoolGameFlag* flag = info->RequirementMet()) flag->Set(true);
    }
}

// --- trips ---

void SceneTransitionManager::SetCurrentTransition(SceneTransitionTrigger* door) { SceneTransitionCalled.Raise(door); }

void SceneTransitionManager::Transition(SceneTransitionTrigger* door, SceneInfo* target) {
    SceneTransitionCalled.Raise(nullptr);
    // With a player in the door, the walk runs as the door's own routine and comes back through
    // LoadScene. A running load is not checked here, since LoadSceneRoutine refuses the second
    // one.
    if (door && door->Player()) {
        door->StartRoutine(door->MoveTo(door->Entrance(), target));
    } else {
        StartRoutine(LoadSceneRoutine(target, 0));
    }
}

void SceneTransitionManager::LoadScene(SceneInfo* target, int delay) { StartRoutine(LoadSceneRoutine(target, delay)); }

void SceneTransitionManager::ShowGameInfo(SceneInfo* minigameInfo) {
    SceneInfo* current = _currentSceneInfo.Get();
    if (!current || !current->IsZone()) {
        HideGameInfo();
        return;
    }
    // A door's OnTriggerStay calls this repeatedly, so the flag lets the event through once;
    // another minigame's panel waits until HideGameInfo clears it.
    if (_minigameInfoShowing) return;
    ShowMinigameInfo.Raise(minigameInfo);
    _minigameInfoShowing = true;
}

void SceneTransitionManager::HideGameInfo() {
    ShowMinigameInfo.Raise(nullptr);
    _minigameInfoShowing = false;
}

// --- the load routine ---

SceneTransitionManager::Arrival SceneTransitionManager::FindArrival(const SceneInfo* previous) const {
    // Either part may stay empty: LeadsTo(nullptr) is false, so with no previous scene no door is
    // found.
    Arrival arrival;
    for (Movement* mover : engine::FindObjectsOfType<Movement>()) {
        if (mover->CompareTag(kPlayerTag)) {
            arrival.player = mover;
            break;
        }
    }
    for (SceneTransitionTrigger* door : engine::FindObjectsOfType<SceneTransitionTrigger>()) {
        if (door->LeadsTo(previous)) {
            arrival.door = door;
            break;
        }
    }
    return arrival;
}

void SceneTransitionManager::PlaceAtExit(const Arrival& arrival) const {
    Movement* player = arrival.player.Get();
    SceneTransitionTrigger* door = arrival.door.Get();
    engine::Transform* exit = door ? door->Exit() : nullptr;
    if (!player || !exit) return;
    engine::NavMeshAgent* agent = player->Agent();
    // The agent is off while the transform is written directly, so it does not steer meanwhile,
    // and on again before the mover's own placement.
    if (agent) agent->SetEnabled(false);
    player->transform()->SetPositionAndRotation(door->transform()->position(), exit->rotation());
    if (agent) agent->SetEnabled(true);
    // Placed at once: the mover's own placement, not a walk out of the door.
    player->Movement::MoveTransition(exit, true);
}

void SceneTransitionManager::GiveUpLoad(SceneInfo* previous, const std::string& problem) {
    SceneInfo* target = _currentSceneInfo.Get();
    engine::Log::Error("Scene '{}' did not load ({}); staying in '{}'", target ? target->name() : std::string("?"), problem,
                       previous ? previous->name() : engine::SceneManager::Instance().GetActiveScene()->name());
    _currentSceneInfo = previous;
    _loadComplete = true;
    if (UIManager* ui = UIManager::Instance.Get()) {
        ui->HideView(ui->LoadingScreen());
        ui->SetDefaultView();
    }
}

engine::Routine SceneTransitionManager::LoadSceneRoutine(SceneInfo* transition, int delay) {
    // The raw pointer is relied on only up to the first wait; later steps use this Ref, which
    // turns empty if the asset is gone.
    engine::Ref<SceneInfo> target = transition;
    if (!transition) {
        engine::Log::Error("A scene load was asked for with no scene");
        co_return;
    }
    // No wait lies between this test and LoadScope setting the flag, so two routines cannot both
    // pass. The flag is already up during the delay, so a second request is refused then too.
    if (_loading) {
        engine::Log::Error("Scene load of '{}' refused: another scene load is running", transition->name());
        co_return;
    }
    LoadScope scope(*this);
    _loadComplete = false;
    co_await engine::Wait::Seconds(delay);

    // Saved before it is overwritten: GiveUpLoad returns to it, and FindArrival looks for the door
    // leading back to it.
    engine::Ref<SceneInfo> previous = _currentSceneInfo;
    _currentSceneInfo = target;
    UIManager* ui = UIManager::Instance.Get();
    engine::Ref<UIView> loadingView = ui ? ui->ShowLoadingScreen() : nullptr;
    if (SFXDefinition* music = _loadingScreenMusic.Get()) music->Play();
    // Without a UI manager, or once the view is destroyed, the condition holds at once instead of
    // hanging the load.
    co_await engine::Wait::Until([loadingView] { return !loadingView || loadingView->IsVisible(); });
    co_await engine::Wait::Seconds(kLoadingViewSettleSeconds);
    if (!target) co_return;

    _currentLoad = engine::SceneManager::Instance().LoadSceneAsync(target->SceneAsset().Key());
    std::shared_ptr<engine::SceneLoadOperation> load = _currentLoad;
    // The clock starts after the delay and the loading view's settling: begun at 100 s, the load
    // is given up on the first frame at or past 130 s. IsDone is tested first, so a load found
    // finished in that frame still counts.
    const double begun = engine::Time::time;
    while (!load->IsDone()) {
        engine::Log::Info("Scene Progress: {}", load->Progress());
        // Nothing is raised once the load is done, so listeners may see a last value below 1.
        OnProgress.Raise(load->Progress());
        if (engine::Time::time - begun >= kLoadTimeoutSeconds) {
            engine::SceneManager::Instance().CancelLoad(load);
            GiveUpLoad(previous.Get(), fmt::format("not loaded within {} s", kLoadTimeoutSeconds));
            co_return;
        }
        co_await engine::Wait::Frame();
    }
    if (!load->Succeeded()) {
        GiveUpLoad(previous.Get(), load->Error());
        co_return;
    }

    // LoadComplete() is true from here, while Loading() stays true until the routine ends,
    // normally 0.2 + 0.2 + 0.5 = 0.9 s or more later, so new loads are still refused.
    _loadComplete = true;
    Arrival arrival = FindArrival(previous.Get());
    if (arrival.player && arrival.door) {
        SceneTransitionTrigger* door = arrival.door.Get();
        if (door->Exit()) {
            // First of two placements: the player is put at the door now, and PlaceAtExit uses the
            // Exit after two waits of 0.2 s, only if placed was set here.
            arrival.player->Teleport(door->transform());
            arrival.placed = true;
        } else {
            // The door stands in the scene just loaded; that is where its Exit is missing.
            engine::Log::Error("Exit Trigger not set for {} in {}", door->gameObject()->name(), target->Scene());
        }
    }
    SetCurrentTransition(nullptr);
    if (GamePersistence* persistence = GamePersistence::Instance.Get()) persistence->RefreshData();
    co_await engine::Wait::Seconds(kAfterBindSeconds);

    if (UIManager* manager = UIManager::Instance.Get(); manager && target) manager->SetDefaultView(target->SceneType());
    co_await engine::Wait::Seconds(kAfterDefaultViewSeconds);

    if (!target) co_return;
    if (SFXDefinition* music = target->Music()) music->Play();
    if (arrival.placed) PlaceAtExit(arrival);
    if (BoolGameFlag* travel = target->TravelFlag(); travel && !travel->Value()) travel->Set(true);
    co_await engine::Wait::Seconds(kAfterArrivalSeconds);

    // Read again from the Ref, since the door may have vanished during the waits; an empty door
    // ends in hiding the panel.
    SceneTransitionTrigger* door = arrival.door.Get();
    std::vector<SceneInfo*> targets = door ? door->TargetSceneInfos() : std::vector<SceneInfo*>{};
    // The panel comes with the door's offer on the action button, which only a player standing
    // in the door gets: one put at an Exit outside it walks in for both.
    if (door && door->Player() && !targets.empty() && targets.front() && targets.front()->SceneType() == SceneType::Minigame) {
        // Cleared because OnTriggerEnter may already have opened the panel, and ShowGameInfo would
        // then return without raising the event.
        _minigameInfoShowing = false;
        ShowGameInfo(targets.front());
    } else {
        HideGameInfo();
    }
}

}  // namespace game
