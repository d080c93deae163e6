/*
 * Runs an endless track by replacing each section the player leaves with a new random one. Start
 * checks the scene, prepares the track and lays the first sections; section events then activate a
 * section on entry, and score and recycle it on exit. Stuns reach the score through the player's
 * mover. The outfit goal is tested when the game flags are handled.
 */
#include "minigames/driving_range/DrivingRangeManager.h"

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "flow/minigame/MinigameContentCheck.h"
#include "flow/kits/runner/RunnerMovement.h"

namespace game {

ENGINE_COMPONENT(DrivingRangeManager);

RunnerMovement* DrivingRangeManager::Runner() const {
    game::Player* player = Player();
    return player ? dynamic_cast<RunnerMovement*>(player->GetMovement()) : nullptr;
}

// --- content ---

std::vector<std::string> DrivingRangeManager::ContentProblems(const SceneInfo* scene) const {
    // Gathers every problem and doesn't stop at the first, so one pass shows all that the scene
    // lacks.
    std::vector<std::string> problems = CommonContentProblems(scene, "Driving range manager");
    const std::string where = "Driving range manager '" + gameObject()->Path() + "'";
    auto report = [&](const std::string& what) { problems.push_back(where + ": " + what); };
    if (!IntroTimeline()) report("no intro timeline");
    for (const std::string& line : RunnerSectionChain::TemplateProblems(_sectionPrefabs)) report(line);
    if (!_dressThePart.Flag || !_dressThePart.Outfit) report("the outfit goal (_dressThePart) has no flag or no outfit");
    game::Player* player = Player();
    // Speaks up only for a player that exists but has no such component; a missing player adds no
    // line here.
    if (player && !player->gameObject()->GetComponent<RunnerMovement>()) report("the player has no RunnerMovement");
    return problems;
}

void DrivingRangeManager::Start() {
    // Returning here leaves the track unbound and the base Start uncalled, so nothing below may
    // move above this check.
    if (!MinigameContentCheck::SceneComplete(*this, "Driving range")) return;
    // The track needs its owner and section offset before InitialSpawn lays anything on it.
    _track.Bind(this);
    _track.SetOffset(_sectionOffset);
    MinigameManager::Start();
    InitialSpawn();
}

// --- track ---

void DrivingRangeManager::InitialSpawn() {
    // Clearing first also drops pending recycles, whose callbacks would otherwise add sections
    // beyond the fresh six.
    _track.Clear();
    for (int i = 0; i < kTrackLength; ++i) SpawnSection();
}

void DrivingRangeManager::SpawnSection() { _track.SpawnRandom(_sectionPrefabs); }

void DrivingRangeManager::ActivateSection(RunnerSection* section) {
    if (section) section->Activate();
}

void DrivingRangeManager::ResetSection(RunnerSection* section) {
    game::Player* player = Player();
    AddScore(AwardPoints::AddMinor, player ? player->transform() : nullptr, StreakType::None, 1.0f);
    // The replacement is spawned from the recycle callback, not at once, so each section given up
    // brings one new one and the track keeps its length.
    _track.Recycle(section, kRecycleDelay, [this](RunnerSection*) { SpawnSection(); });
}

void DrivingRangeManager::OnStunned() {
    game::Player* player = Player();
    AddScore(AwardPoints::MinusMinor, player ? player->transform() : nullptr, StreakType::Lost, 1.0f);
}

// --- events ---

void DrivingRangeManager::SubscribeToEvents() {
    _activateSubscription = RunnerSection::ActivateSection.Subscribe(this, [this](RunnerSection* s) { ActivateSection(s); });
    _resetSubscription = RunnerSection::ResetSection.Subscribe(this, [this](RunnerSection* s) { ResetSection(s); });
    game::Player* player = Player();
    // Without a player or mover there is no stun subscription, and the run goes on without stun
    // penalties.
    if (Movement* mover = player ? player->GetMovement() : nullptr)
        _stunnedSubscription = mover->OnStunned.Subscribe(this, [this] { OnStunned(); });
}

void DrivingRangeManager::UnsubscribeToEvents() {
    _activateSubscription.Reset();
    _resetSubscription.Reset();
    _stunnedSubscription.Reset();
}

// --- run steps ---

void DrivingRangeManager::Intro() {
    // The first intro plays on the track laid at start; a replay's gets a fresh one.
    if (_initalSpawn) InitialSpawn();
    // Set after the test above, so the first intro keeps the sections from Start and later ones
    // lay the track again.
    _initalSpawn = true;
    MinigameManager::Intro();
}

void DrivingRangeManager::Gameplay() {
    MinigameManager::Gameplay();
    // The runner gets its tick from this step, after the base class has done its own gameplay
    // work.
    if (RunnerMovement* runner = Runner()) runner->Tick();
}

void DrivingRangeManager::HandleGameFlags() {
    MinigameManager::HandleGameFlags();
    game::Player* player = Player();
    _dressThePart.CheckOutfit(player ? player->Outfit() : nullptr);
}

}  // namespace game
