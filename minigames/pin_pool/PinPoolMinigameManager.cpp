/*
 * Runs the pool minigame and refuses to start it when its scene is incomplete. Start gathers
 * content and water problems and calls the base Start only if there are none. Intro gives each
 * swimmer a path of its own from the free list, and Gameplay ticks the swimmers and the throw
 * clock. A swimmer's exit event leads to ResetSwimmer, which returns its path and draws another,
 * so the free list is shared between Intro and the exits. Stuns cost points and are counted for
 * the flags.
 */
#include "minigames/pin_pool/PinPoolMinigameManager.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/serialization/Register.h"
#include "engine/util/Random.h"
#include "flow/minigame/MinigameContentCheck.h"
#include "flow/scenes/SceneTransitionManager.h"
#include "minigames/pin_pool/PoolExit.h"
#include "minigames/pin_pool/SpawnTrigger.h"

#include <glm/geometric.hpp>

namespace game {

ENGINE_COMPONENT(PinPoolMinigameManager);

namespace {

constexpr const char* kManagerName = "Pin pool manager";

// Gathers components from every root of the object's scene, not just from below the object itself.
// An object outside a scene gives an empty list, which ContentProblems then reports as missing
// exits and triggers.
template <class T>
std::vector<T*> SceneObjects(const engine::GameObject& in) {
    std::vector<T*> found;
    if (!in.scene()) return found;
    for (engine::GameObject* root : in.scene()->GetRootGameObjects()) {
        for (T* c : root->template GetComponentsInChildren<T>(true)) found.push_back(c);
    }
    return found;
}

}  // namespace

// --- content ---

std::vector<std::string> PinPoolMinigameManager::ContentProblems(const SceneInfo* scene) const {
    std::vector<std::string> problems = CommonContentProblems(scene, kManagerName);
    const std::string where = std::string(kManagerName) + " '" + gameObject()->Path() + "'";
    // Problems are collected instead of stopping at the first, so one pass lists everything there
    // is to repair.
    auto report = [&](const std::string& what) { problems.push_back(where + ": " + what); };
    if (!IntroTimeline()) report("no intro timeline");
    if (!_scaryStepperFlag) report("the scary stepper flag (_scaryStepperFlag) is not set");
    if (!_smoothSwimmerFlag) report("the smooth swimmer flag (_smoothSwimmerFlag) is not set");
    if (!_scareSwimmersFlag) report("the scared swimmers flag (_scareSwimmersFlag) is not set");
    if (_swimmers.empty()) report("no swimmers");
    // A path serves one swimmer at a time: with four swimmers and three paths, Intro would leave
    // the fourth without one.
    if (_paths.size() < _swimmers.size()) report("fewer paths than swimmers");
    if (MinigameContentCheck::HasEmptyEntry(_swimmers)) report("a swimmer entry is empty");
    if (MinigameContentCheck::HasEmptyEntry(_paths)) report("a path entry is empty");
    // Empty entries have their own line above, so this loop passes over them and looks only at
    // paths that exist but hold no points.
    for (const auto& ref : _paths) {
        if (PathingController* path = ref.Get(); path && path->Count() == 0)
            report("path '" + path->gameObject()->Path() + "' has no points");
    }
    for (const auto& ref : _swimmers) {
        PoolSwimmerNpc* swimmer = ref.Get();
        if (!swimmer) continue;
        const std::string name = "swimmer '" + swimmer->gameObject()->Path() + "'";
        if (swimmer->Outfits().empty()) report(name + " has no outfits");
        for (const auto& outfit : swimmer->Outfits()) {
            if (!outfit) report(name + " has an empty outfit entry");
        }
        if (!swimmer->SwimConfig()) report(name + " has no swim config (_swimConfig)");
        if (!swimmer->RunConfig()) report(name + " has no run config (_runConfig)");
        if (!swimmer->gameObject()->GetComponent<engine::Collider>()) report(name + " has no collider");
        if (!swimmer->gameObject()->GetComponent<game::Character>()) report(name + " has no Character");
    }
    const std::vector<PoolExit*> exits = SceneObjects<PoolExit>(*gameObject());
    if (exits.empty()) report("no pool exits in the scene");
    for (PoolExit* exit : exits) {
        if (!exit->ExitTransform()) report("pool exit '" + exit->gameObject()->Path() + "' has no exit spot (_exitTransform)");
    }
    const std::vector<SpawnTrigger*> triggers = SceneObjects<SpawnTrigger>(*gameObject());
    if (triggers.empty()) report("no spawn triggers in the scene");
    for (SpawnTrigger* trigger : triggers) {
        const std::string name = "spawn trigger '" + trigger->gameObject()->Path() + "'";
        if (trigger->AvailableSpawns().empty()) report(name + " has no spawns");
        if (MinigameContentCheck::HasEmptyEntry(trigger->AvailableSpawns())) report(name + " has an empty spawn entry");
    }
    return problems;
}

std::vector<std::string> PinPoolMinigameManager::AreaProblems() const {
    std::vector<std::string> problems;
    const std::string where = std::string(kManagerName) + " '" + gameObject()->Path() + "'";
    const int area = engine::NavMesh::GetAreaFromName(PoolSwimmerNpc::kSwimmableArea);
    const int mask = area >= 0 ? 1 << area : 0;
    auto check = [&](engine::Transform* spot, const std::string& what) {
        // A missing spot is already a content problem, so it is not reported a second time here.
        if (!spot) return;
        engine::NavMeshHit hit;
        // The small search distance makes this a test of standing on the water: a spot 0.05 away
        // passes, one 0.5 away is reported.
        if (!engine::NavMesh::SamplePosition(spot->position(), hit, kOnAreaDistance, mask))
            problems.push_back(where + ": " + what + " '" + spot->gameObject()->Path() + "' is not on the swimmers' water");
    };
    for (PoolExit* exit : SceneObjects<PoolExit>(*gameObject())) check(exit->ExitTransform(), "the exit spot");
    for (SpawnTrigger* trigger : SceneObjects<SpawnTrigger>(*gameObject())) {
        for (const auto& spawn : trigger->AvailableSpawns()) check(spawn.Get(), "the spawn point");
    }
    return problems;
}

void PinPoolMinigameManager::Start() {
    SceneTransitionManager* scenes = SceneTransitionManager::Instance.Get();
    std::vector<std::string> problems = ContentProblems(scenes ? scenes->CurrentSceneInfo() : nullptr);
    // The area lines are added to the content lines before the decision, so either kind alone is
    // enough to refuse the run.
    for (std::string& problem : AreaProblems()) problems.push_back(std::move(problem));
    if (problems.empty()) {
        MinigameManager::Start();
        return;
    }
    for (const std::string& problem : problems) engine::Log::Error(problem);
    engine::Log::Error("Pin pool '{}' is refused: its scene is not complete", gameObject()->name());
}

// --- events ---

void PinPoolMinigameManager::SubscribeToEvents() {
    // Dropping earlier subscriptions first keeps one exit from resetting the same swimmer twice if
    // this is called again.
    _exitSubscriptions.clear();
    for (const auto& ref : _swimmers) {
        if (PoolSwimmerNpc* swimmer = ref.Get())
            _exitSubscriptions.push_back(swimmer->OnExit.Subscribe(this, [this](PoolSwimmerNpc* s) { ResetSwimmer(s); }));
    }
    game::Player* player = Player();
    if (Movement* mover = player ? player->GetMovement() : nullptr)
        _stunSubscription = mover->OnStunned.Subscribe(this, [this] { OnHitObstacle(); });
}

void PinPoolMinigameManager::UnsubscribeToEvents() {
    _exitSubscriptions.clear();
    _stunSubscription.Reset();
}

void PinPoolMinigameManager::OnHitObstacle() {
    game::Player* player = Player();
    AddScore(AwardPoints::MinusMinor, player ? player->transform() : nullptr, StreakType::Lost, 1.0f);
    // Besides the lost points, a single hit rules out the smooth swimmer flag until Intro sets the
    // count back to zero.
    ++_obstaclesHit;
}

// --- run steps ---

int PinPoolMinigameManager::DrawIndex(int count) { return engine::Random::Range(0, count - 1); }

PathingController* PinPoolMinigameManager::TakePath() {
    if (_availablePaths.empty()) return nullptr;
    const int index = DrawIndex(static_cast<int>(_availablePaths.size()));
    PathingController* path = _availablePaths[index].Get();
    // Taking the path off the list is what keeps two swimmers from sharing it. Erasing keeps the
    // order of the rest, which ResetSwimmer relies on.
    _availablePaths.erase(_availablePaths.begin() + index);
    return path;
}

void PinPoolMinigameManager::Intro() {
    _obstaclesHit = 0;
    MinigameManager::Intro();
    game::Player* player = Player();
    if (Movement* mover = player ? player->GetMovement() : nullptr) mover->Reset();
    // Starts again from the full list, since paths held by swimmers from an earlier run were never
    // put back.
    _availablePaths = _paths;
    for (const auto& ref : _swimmers) {
        PoolSwimmerNpc* swimmer = ref.Get();
        if (!swimmer) continue;
        PathingController* path = TakePath();
        if (!path) {
            engine::Log::Error("Pin pool '{}' has no free path for swimmer '{}'", gameObject()->name(), swimmer->gameObject()->name());
            continue;
        }
        // Reset comes before Init so that it cannot undo the new path, and the first Tick follows
        // once the path is there.
        swimmer->Reset();
        swimmer->Init(path, nullptr);
        swimmer->Tick();
    }
}

void PinPoolMinigameManager::Gameplay() {
    MinigameManager::Gameplay();
    for (const auto& ref : _swimmers) {
        if (PoolSwimmerNpc* swimmer = ref.Get()) swimmer->Tick();
    }
    TickPrankelTimer();
}

void PinPoolMinigameManager::TickPrankelTimer() {
    // The call that fills the clock only adds time; the throw comes on the next one. With a delay
    // of 15 and steps of one second, fifteen calls add and the sixteenth triggers.
    if (_throwDelayTimer < _prankelThrowDelay) {
        _throwDelayTimer += engine::Time::deltaTime;
        return;
    }
    // The clock restarts even when no Prankel is found, so the next attempt waits a full delay.
    _throwDelayTimer = 0.0f;
    if (PrankelStateMachineController* prankel = NearestPrankel()) prankel->Trigger();
}

PrankelStateMachineController* PinPoolMinigameManager::NearestPrankel() const {
    game::Player* player = Player();
    if (!player) return nullptr;
    const glm::vec3 at = player->transform()->position();
    PrankelStateMachineController* nearest = nullptr;
    float best = 0.0f;
    for (PrankelStateMachineController* prankel : Prankels()) {
        const float distance = glm::distance(prankel->transform()->position(), at);
        // The first candidate is taken whatever its distance, so the starting 0 in best is never
        // compared. On a tie the earlier one stays.
        if (!nearest || distance < best) {
            nearest = prankel;
            best = distance;
        }
    }
    return nearest;
}

engine::Transform* PinPoolMinigameManager::DrawSpawn() const {
    SpawnTrigger* active = SpawnTrigger::Active.Get();
    // Null is a normal answer here, and Init receives it as having no spawn.
    if (!active || active->AvailableSpawns().empty()) return nullptr;
    const auto& spawns = active->AvailableSpawns();
    return spawns[DrawIndex(static_cast<int>(spawns.size()))].Get();
}

void PinPoolMinigameManager::ResetSwimmer(PoolSwimmerNpc* swimmer) {
    if (!swimmer) return;
    // The old path goes back before a new one is drawn, so the list is not empty even if every
    // other path is in use. It lands at the end, which DrawIndex leaves out unless it is alone:
    // with three free paths, only indexes 0 and 1 can come up, and the swimmer changes path.
    if (swimmer->Path) _availablePaths.push_back(swimmer->Path);
    swimmer->Scared = false;
    swimmer->Exiting = false;
    if (IntGameFlag* scared = _scareSwimmersFlag.Get()) scared->Modify(1);
    PathingController* path = TakePath();
    // Before the player has stood on any deck there is no spawn: it comes back on its path.
    swimmer->Init(path, DrawSpawn());
}

void PinPoolMinigameManager::HandleGameFlags() {
    MinigameManager::HandleGameFlags();
    if (!AchievementsEnabled()) return;
    BoolGameFlag* smooth = _smoothSwimmerFlag.Get();
    // A score of exactly 1500 is enough here, but one obstacle hit is too many. Testing the flag's
    // value first means it is set once and not on every call.
    if (smooth && !smooth->Value() && _scoreTotal >= kSmoothSwimmerScore && _obstaclesHit == 0) smooth->Set(true);
    BoolGameFlag* stepper = _scaryStepperFlag.Get();
    // The comparison is strict, so three exits are not enough and the fourth sets the flag.
    if (stepper && !stepper->Value() && PoolExit::Exited > kScaryStepperExits) stepper->Set(true);
}

}  // namespace game
