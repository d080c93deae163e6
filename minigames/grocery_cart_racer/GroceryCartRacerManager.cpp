/*
 * Runs the endless aisle on top of the common minigame steps. Start checks the scene, readies the
 * track and lays it; after that the sections' own events drive it: one being reached is activated,
 * one being left scores and is queued for recycling, which ends in Replace. Gameplay ticks the
 * player's cart, so the cart moves only as that step runs. The hit counters gathered on the way
 * decide the flags in HandleGameFlags.
 */
#include "minigames/grocery_cart_racer/GroceryCartRacerManager.h"

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "flow/scenes/SceneTransitionManager.h"

namespace game {

ENGINE_COMPONENT(GroceryCartRacerManager);

// --- content ---

std::vector<std::string> GroceryCartRacerManager::ContentProblems(const SceneInfo* scene) const {
    std::vector<std::string> problems = CommonContentProblems(scene, "Grocery cart racer manager");
    const std::string where = "Grocery cart racer manager '" + gameObject()->Path() + "'";
    auto report = [&](const std::string& what) { problems.push_back(where + ": " + what); };
    if (!IntroTimeline()) report("no intro timeline");
    for (const std::string& line : RunnerSectionChain::TemplateProblems(_sectionPrefabs)) report(line);
    if (_prankelSectionPrefabs.empty()) {
        report("no Prankel section templates (_prankelSectionPrefabs is empty)");
    } else {
        for (const std::string& line : RunnerSectionChain::TemplateProblems(_prankelSectionPrefabs)) report(line);
    }
    if (_environmentPrefabs.empty()) report("no dressing templates (_environmentPrefabs is empty)");
    game::Player* player = Player();
    // Only a player without the cart mover is reported here; a scene with no player at all gets no
    // line from this check.
    if (player && !player->gameObject()->GetComponent<GroceryCartPlayer>()) report("the player has no GroceryCartPlayer");
    return problems;
}

void GroceryCartRacerManager::Start() {
    SceneTransitionManager* scenes = SceneTransitionManager::Instance.Get();
    std::vector<std::string> problems = ContentProblems(scenes ? scenes->CurrentSceneInfo() : nullptr);
    if (!problems.empty()) {
        // Every problem is logged before the refusal, so one start shows the whole list. The
        // return then skips the base Start, and no track is bound or laid.
        for (const std::string& problem : problems) engine::Log::Error(problem);
        engine::Log::Error("Grocery cart racer '{}' is refused: its scene is not complete", gameObject()->name());
        return;
    }
    game::Player* player = Player();
    _player = player ? player->gameObject()->GetComponent<GroceryCartPlayer>() : nullptr;
    _track.Bind(this);
    _track.SetOffset(_sectionOffset);
    MinigameManager::Start();
    InitialSpawn();
}

// --- track ---

void GroceryCartRacerManager::InitialSpawn() {
    _track.Clear();
    _dressing.Clear();
    for (int i = 0; i < kTrackLength; ++i) {
        if (i == kPrankelIndex) {
            _track.SpawnRandom(_prankelSectionPrefabs);
            // The Prankel section gets no dressing, so of the ten sections at most nine have
            // shelves; Replace relies on this.
            continue;
        }
        if (RunnerSection* section = _track.SpawnRandom(_sectionPrefabs))
            _dressing.AddRandom(_environmentPrefabs, section->transform()->position());
    }
}

void GroceryCartRacerManager::ActivateSection(RunnerSection* section) {
    if (section) section->Activate();
}

void GroceryCartRacerManager::ResetSection(RunnerSection* section) {
    GroceryCartPlayer* cart = _player.Get();
    AddScore(AwardPoints::AddMinor, cart ? cart->CartAnchor() : nullptr, StreakType::None, 1.0f);
    _track.Recycle(section, kRecycleDelay, [this](RunnerSection* left) { Replace(left); });
}

void GroceryCartRacerManager::Replace(RunnerSection* left) {
    // Read first, since it decides what is laid at the front: like replaces like, which keeps one
    // Prankel section in the ten. A null section counts as an ordinary one.
    const bool prankel = left && left->PrankelSection();
    if (left) {
        left->Reset();
        left->gameObject()->SetActive(false);
    }
    if (prankel) {
        // No shelves move here, as none were laid beside a Prankel section; moving some would take
        // them from an ordinary section still in use.
        _track.SpawnRandom(_prankelSectionPrefabs);
        return;
    }
    // The shelves of the stretch just left go on ahead with its replacement.
    if (RunnerSection* fresh = _track.SpawnRandom(_sectionPrefabs)) _dressing.MoveOldestTo(fresh->transform()->position());
}

void GroceryCartRacerManager::HandleCartPickup() {
    // Only the flag counts up here; hooking the cart on and scoring it are AttachCart's work.
    if (IntGameFlag* grabbed = _cartGrabberFlag.Get()) grabbed->Modify(1);
}

// --- events ---

void GroceryCartRacerManager::SubscribeToEvents() {
    // The section events are shared by all sections, so one subscription to each covers sections
    // laid later as well.
    _activateSubscription = RunnerSection::ActivateSection.Subscribe(this, [this](RunnerSection* s) { ActivateSection(s); });
    _resetSubscription = RunnerSection::ResetSection.Subscribe(this, [this](RunnerSection* s) { ResetSection(s); });
}

void GroceryCartRacerManager::UnsubscribeToEvents() {
    _activateSubscription.Reset();
    _resetSubscription.Reset();
}

// --- run steps ---

void GroceryCartRacerManager::Intro() {
    // The first intro plays on the track laid at start; a replay's gets a fresh one.
    if (!_initialSpawn) InitialSpawn();
    _initialSpawn = false;
    MinigameManager::Intro();
    // Zeroed at each intro, so hits from an earlier run can't spoil a replay's smooth run or help
    // its mess maker.
    _boxTowersHit = 0;
    _obstaclesHit = 0;
}

void GroceryCartRacerManager::Gameplay() {
    MinigameManager::Gameplay();
    if (GroceryCartPlayer* cart = _player.Get()) {
        cart->Go = true;
        cart->Tick();
    }
}

void GroceryCartRacerManager::ExitGameplay() {
    if (GroceryCartPlayer* cart = _player.Get()) {
        // Clearing Go lets the cart's next Update stop the rolling sound; StopAgent ends the
        // movement itself.
        cart->Go = false;
        cart->StopAgent();
    }
}

void GroceryCartRacerManager::HandleGameFlags() {
    MinigameManager::HandleGameFlags();
    BoolGameFlag* smooth = _smoothRunnerFlag.Get();
    if (_obstaclesHit == 0 && smooth && !smooth->Value()) smooth->Set(true);
    BoolGameFlag* mess = _messMakerFlag.Get();
    // The tower test is strict and the score test is not: 3 towers with exactly 1,500 points pass,
    // 2 towers fail at any score.
    if (_boxTowersHit > kMessMakerTowers && _scoreTotal >= kMessMakerScore && mess && !mess->Value()) mess->Set(true);
}

}  // namespace game
