/*
 * Runs a balloon assault from the check of its scene to the flags it earns. Start refuses an
 * incomplete scene; otherwise Intro deals out paths and balloons, ExitIntro sets the patrollers
 * going, Gameplay ticks patrollers and Prankels, and ExitGameplay calls off an open tie-on. Events
 * drive the rest: a patroller's exit leads to Respawn, spots entered or left change the spawn
 * list, and the timing meter pauses and resumes the scene. Paths and Prankels are drawn from pools
 * of free ones, which have to be kept in step with what is in use. _detected and _popped gather
 * what happened during the run for HandleGameFlags.
 */
#include "minigames/balloon_assault/BalloonAssaultMinigameManager.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/content/PrefabTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "engine/util/Random.h"
#include "flow/minigame/DrawIndex.h"
#include "flow/minigame/TimingMeterController.h"
#include "flow/scenes/SceneTransitionManager.h"
#include "world/npc/ThrowerAiController.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(BalloonAssaultMinigameManager);

// --- content ---

namespace {

// False for an empty list, so a list that must have entries is checked for emptiness separately.
template <class List>
bool HasNullEntry(const List& list) {
    return std::any_of(list.begin(), list.end(), [](const auto& ref) { return !ref; });
}

constexpr const char* kManagerName = "Balloon assault manager";

// Removes each entry that refers to the item and keeps the order of the others; an item that is
// not listed changes nothing.
template <class T>
void EraseRef(std::vector<engine::Ref<T>>& list, const T* item) {
    std::erase_if(list, [item](const engine::Ref<T>& ref) { return ref.Get() == item; });
}

/// What a holder lacks, each line naming it.
void HolderProblems(const BalloonHolder& holder, const std::string& name, std::vector<std::string>& out) {
    if (holder.Targets().empty()) out.push_back(name + " has no balloon slots (Targets)");
    if (HasNullEntry(holder.Targets())) out.push_back(name + " has an empty Targets entry");
    if (!holder.Anchor()) out.push_back(name + " has no Anchor for the strings");
}

/// What a balloon template lacks: it must make a balloon with a look to show.
void BalloonTemplateProblems(const std::string& key, const std::string& name, std::vector<std::string>& out) {
    if (key.empty()) {
        out.push_back(name + " has no balloon template");
        return;
    }
    engine::GameObject* model = engine::PrefabTemplates::Get(key);
    const Balloon* balloon = model ? model->GetComponent<Balloon>() : nullptr;
    if (!balloon) {
        // Reached both when the key yields no template and when the template has no Balloon on it.
        out.push_back(name + ": the template '" + key + "' makes no balloon");
    } else if (balloon->Meshes().empty() || HasNullEntry(balloon->Meshes())) {
        out.push_back(name + ": the balloon template '" + key + "' has no mesh to show");
    }
}

}  // namespace

// Gathers every problem instead of stopping at the first, so one refused start shows all that is
// left to mend. Texts from the shared helpers go into lines without the manager's name and get it
// at the end; those of CommonContentProblems are kept as they come.
std::vector<std::string> BalloonAssaultMinigameManager::ContentProblems(const SceneInfo* scene) const {
    std::vector<std::string> problems = CommonContentProblems(scene, kManagerName);
    const std::string where = std::string(kManagerName) + " '" + gameObject()->Path() + "'";
    auto report = [&](const std::string& what) { problems.push_back(where + ": " + what); };
    std::vector<std::string> lines;
    if (!IntroTimeline()) report("no intro timeline");
    if (!_resource) report("the balloon resource (_resource) is not set");
    if (!_closeUpCam) report("the close-up camera (_closeUpCam) is not set");
    if (_exits.empty()) report("no exits");
    if (_prankelSpawns.empty()) report("no Prankel spawns");
    if (HasNullEntry(_balloonPatrolers)) report("a patroller entry is empty");
    if (HasNullEntry(_prankelSpawns)) report("a Prankel spawn entry is empty");
    if (HasNullEntry(_paths)) report("a path entry is empty");
    if (HasNullEntry(_exits)) report("an exit entry is empty");
    // Intro gives each patroller a path of its own, and DrawPath needs one left over for a
    // patroller that comes back. Three patrollers therefore need four paths; with three, the first
    // to return would find none free.
    if (_paths.size() < _balloonPatrolers.size() + 1)
        report(std::to_string(_paths.size()) + " paths for " + std::to_string(_balloonPatrolers.size()) +
               " patrollers: it needs at least one more path than patrollers");
    for (const auto& ref : _paths) {
        // Empty entries were reported above, so they are only skipped here.
        if (PathingController* path = ref.Get(); path && path->Count() == 0)
            report("the path '" + path->gameObject()->Path() + "' has no points");
    }
    // Read from the fields: the list is made when the manager wakes.
    std::vector<PrankelStateMachineController*> prankels;
    for (PrankelStateMachineController* prankel : {Dorrit(), Tobbin(), Pellow()}) {
        if (prankel) prankels.push_back(prankel);
    }
    if (prankels.empty()) report("no Prankel (Dorrit, Tobbin or Pellow) is set");
    for (PrankelStateMachineController* prankel : prankels) {
        const std::string name = "the Prankel '" + prankel->gameObject()->Path() + "'";
        // TickPrankelTimer casts the Prankel it draws to this type; one of another type would use
        // up the draw and the wait without anything rising.
        if (!dynamic_cast<BalloonPrankelController*>(prankel)) report(name + " has no BalloonPrankelController");
        else if (!prankel->gameObject()->GetComponent<ThrowerAiController>()) report(name + " has no thrower");
    }
    BalloonHolder* player = _balloonPlayer.Get();
    if (!player) {
        report("the player's holder (_balloonPlayer) is not set");
    } else {
        HolderProblems(*player, "the player's holder", lines);
        BalloonTemplateProblems(player->BalloonPrefab(), "the player's holder", lines);
        // Intro spawns as many balloons as the resource currently holds, so the slots have to
        // cover its maximum: 5 slots for a maximum of 6 are reported, 6 for 6 are not.
        if (Resource* resource = _resource.Get(); resource && player->Capacity() < resource->Max())
            lines.push_back("the player's holder has " + std::to_string(player->Capacity()) + " slots for up to " +
                            std::to_string(resource->Max()) + " balloons");
    }
    for (const auto& ref : _balloonPatrolers) {
        BalloonPatrolController* patroller = ref.Get();
        if (!patroller) continue;
        const std::string name = "the patroller '" + patroller->gameObject()->Path() + "'";
        const BalloonHolder* holder = patroller->gameObject()->GetComponent<BalloonHolder>();
        if (!holder) {
            lines.push_back(name + " has no balloon holder");
            continue;
        }
        HolderProblems(*holder, name, lines);
        if (!patroller->gameObject()->GetComponent<AwarenessController>()) lines.push_back(name + " has no awareness meter");
        const MeterHit& meter = holder->GetMeterHit();
        if (meter.Speed <= 0.0f || meter.OkayPercent <= 0)
            lines.push_back(name + " has no tie-on meter (_meterHit needs a sweep time and an okay zone)");
    }
    for (std::string& line : lines) report(line);
    return problems;
}

// The check comes before the base class's Start, so a refused scene gets no further than its log
// lines. Without a transition manager the check still runs, with no scene info.
void BalloonAssaultMinigameManager::Start() {
    SceneTransitionManager* scenes = SceneTransitionManager::Instance.Get();
    std::vector<std::string> problems = ContentProblems(scenes ? scenes->CurrentSceneInfo() : nullptr);
    if (!problems.empty()) {
        for (const std::string& problem : problems) engine::Log::Error(problem);
        engine::Log::Error("Balloon assault '{}' is refused: its scene is not complete", gameObject()->name());
        return;
    }
    MinigameManager::Start();
    // Intro reaches the balloon count through Resource::Active(), not through _resource, so this
    // scene's resource has to be made the active one.
    if (Resource* resource = _resource.Get()) resource->SetActive();
    _availablePrankels.clear();
    for (PrankelStateMachineController* prankel : Prankels()) _availablePrankels.emplace_back(prankel);
}

// --- events ---

void BalloonAssaultMinigameManager::SubscribeToEvents() {
    // Emptied first, so that a second call does not leave two handlers for the same event, which
    // would count one tie-on twice.
    _subscriptions.clear();
    for (const auto& ref : _prankelSpawns) {
        PrankelSpawn* spawn = ref.Get();
        if (!spawn) continue;
        _subscriptions.push_back(spawn->Entered.Subscribe(this, [this](PrankelSpawn* s) { ActivatePrankelSpawn(s); }));
        _subscriptions.push_back(spawn->Exited.Subscribe(this, [this](PrankelSpawn* s) { DeactivatePrankelSpawn(s); }));
    }
    for (PrankelStateMachineController* prankel : Prankels()) {
        if (auto* balloon = dynamic_cast<BalloonPrankelController*>(prankel))
            _subscriptions.push_back(balloon->PrankelIsDone.Subscribe(this, [this](BalloonPrankelController* p) { RemoveActivePrankel(p); }));
    }
    // These two events belong to the timing meter as a whole, not to one holder, so a tie-on at
    // any patroller pauses the scene.
    _subscriptions.push_back(TimingMeterController::MeterActive.Subscribe(this, [this] { PauseNPCs(); }));
    _subscriptions.push_back(TimingMeterController::MeterFinish.Subscribe(this, [this] { UnpauseNPCs(); }));
    if (BalloonHolder* player = _balloonPlayer.Get()) {
        _subscriptions.push_back(player->BalloonPlaced.Subscribe(this, [this] { OnBalloonPlaced(); }));
        // Listened to at the player's holder only: balloons that patrollers lose do not set
        // _popped.
        _subscriptions.push_back(player->Popped.Subscribe(this, [this] { OnBalloonPopped(); }));
    }
    for (const auto& ref : _balloonPatrolers) {
        BalloonPatrolController* patroller = ref.Get();
        if (!patroller) continue;
        _subscriptions.push_back(patroller->OnExit.Subscribe(this, [this](BalloonPatrolController* p) { Respawn(p); }));
        // Tie-ons start at the patrollers' holders: that is where the boss counter must listen.
        if (BalloonHolder* holder = patroller->Holder())
            _subscriptions.push_back(holder->BalloonPlaced.Subscribe(this, [this] { OnBalloonPlaced(); }));
    }
}

// Unsubscribing rests on the list alone, so each subscription made above has to be stored in it.
void BalloonAssaultMinigameManager::UnsubscribeToEvents() { _subscriptions.clear(); }

// --- run steps ---

void BalloonAssaultMinigameManager::Intro() {
    MinigameManager::Intro();
    BalloonHolder::ClearActive();
    // Each run starts afresh: an exit or a pop of the last run counts for nothing here, and a
    // Prankel still up when it ended goes back down.
    _detected = false;
    _popped = false;
    _prankelTimer = 0.0f;
    ClearActivePrankels();
    // The pool starts with all paths, whatever the last run left in it. With four paths and three
    // patrollers the draws below choose from 4, 3 and 2, and one path stays free.
    _availablePaths = _paths;
    BalloonHolder* player = _balloonPlayer.Get();
    if (player) player->ClearBalloons();
    for (const auto& ref : _balloonPatrolers) {
        BalloonPatrolController* patroller = ref.Get();
        if (!patroller) continue;
        patroller->Reset();
        const int count = static_cast<int>(_availablePaths.size());
        if (count == 0) {
            engine::Log::Error("Balloon assault '{}' has no path left for '{}'", gameObject()->name(), patroller->gameObject()->name());
            continue;
        }
        const int index = DrawIndexSkippingLast(count);
        patroller->SetPath(_availablePaths[index].Get());
        // Taken out of the pool at once, so the next patroller cannot be given the same path.
        _availablePaths.erase(_availablePaths.begin() + index);
    }
    if (Resource* resource = Resource::Active()) {
        // Reset comes before Current is read, so the bunch matches the fresh count and not what
        // the last run left over.
        resource->Reset();
        if (player) player->SpawnBalloons(resource->Current());
    }
}

void BalloonAssaultMinigameManager::ExitIntro() {
    MinigameManager::ExitIntro();
    // The patrollers are set going only now, when Intro has already given them their paths.
    for (const auto& ref : _balloonPatrolers) {
        if (BalloonPatrolController* patroller = ref.Get()) patroller->Init();
    }
    // The pool is refilled for the run, since the last one may have ended with some Prankels
    // already drawn. They are switched off here and wait for TickPrankelTimer to send them to a
    // spot.
    _availablePrankels.clear();
    for (PrankelStateMachineController* prankel : Prankels()) {
        _availablePrankels.emplace_back(prankel);
        prankel->gameObject()->SetActive(false);
    }
}

void BalloonAssaultMinigameManager::Gameplay() {
    // Patrollers move only through this call, so they stand still in the other steps of the run.
    // The balloons have their own Update and go on following.
    for (const auto& ref : _balloonPatrolers) {
        if (BalloonPatrolController* patroller = ref.Get()) patroller->Tick();
    }
    TickStreakTimer();
    TickPrankelTimer();
}

void BalloonAssaultMinigameManager::ExitGameplay() {
    // A tie-on still waiting for its tap when time runs out is called off, so no meter stays
    // up over the results and no late tap scores.
    if (BalloonHolder* active = BalloonHolder::Active()) active->CancelTieOn();
    // Cleared only after the cancel above, which finds the holder through Active().
    BalloonHolder::ClearActive();
    // Called even if no meter was up, so the results never begin with the player or a patroller
    // still paused by a tie-on.
    UnpauseNPCs();
}

void BalloonAssaultMinigameManager::HandleGameFlags() {
    MinigameManager::HandleGameFlags();
    BoolGameFlag* pinningPro = _pinningProFlag.Get();
    // A total of exactly 1,200 is enough. _detected is set by every Respawn, so one patroller
    // leaving, for whatever reason, costs the flag for this run. A flag already set is left alone.
    if (pinningPro && !pinningPro->Value() && !_detected && _scoreTotal >= kPinningProScore) pinningPro->Set(true);
    BoolGameFlag* dartDodger = _dartDodgerFlag.Get();
    if (dartDodger && !dartDodger->Value() && _popped) dartDodger->Set(true);
}

// --- tie-on pause ---

void BalloonAssaultMinigameManager::PauseNPCs() {
    // Balloons are not paused here: each listens to the meter's events itself.
    for (const auto& ref : _balloonPatrolers) {
        if (BalloonPatrolController* patroller = ref.Get()) patroller->Pause();
    }
    // The type is written game::Player because inside this class the plain name means the member
    // function.
    if (game::Player* player = Player(); player && player->GetMovement()) player->GetMovement()->Pause();
    _cameraManager.SetCamera(_closeUpCam.Get());
}

void BalloonAssaultMinigameManager::UnpauseNPCs() {
    // Runs when the meter finishes and again from ExitGameplay, so it has to cope with a scene
    // that is not paused.
    for (const auto& ref : _balloonPatrolers) {
        if (BalloonPatrolController* patroller = ref.Get()) patroller->Unpause();
    }
    if (game::Player* player = Player(); player && player->GetMovement()) player->GetMovement()->Unpause();
    _cameraManager.SetCamera();
}

// --- patrollers ---

void BalloonAssaultMinigameManager::Respawn(BalloonPatrolController* patroller) {
    if (!patroller) return;
    // Stays set until the next Intro, however many patrollers leave.
    _detected = true;
    // Switched off while it is moved and given a new path, so it is not seen jumping from one exit
    // to another.
    patroller->gameObject()->SetActive(false);
    if (!_exits.empty()) {
        // If the exit drawn no longer exists, the patroller comes back where it stood.
        if (engine::Transform* exit = _exits[engine::Random::Range(0, static_cast<int>(_exits.size()))].Get())
            patroller->transform()->SetPosition(exit->position());
    }
    DrawPath(*patroller);
    patroller->gameObject()->SetActive(true);
    // Comes last, so the patroller sets out with its new position and path already in place.
    patroller->Init();
}

void BalloonAssaultMinigameManager::DrawPath(BalloonPatrolController& patroller) {
    const int count = static_cast<int>(_availablePaths.size());
    if (count == 0) {
        engine::Log::Error("Balloon assault '{}' has no free path for '{}': it walks its old one", gameObject()->name(),
                           patroller.gameObject()->name());
        return;
    }
    // Drawn before the old path goes back, so a patroller never gets the path it has just left.
    // With A, B and C walked and D free, the one leaving A gets D, and A becomes the free one. The
    // reference is copied because adding to the list may move its elements.
    engine::Ref<PathingController> drawn = _availablePaths[DrawIndexSkippingLast(count)];
    if (PathingController* old = patroller.Pathing()) _availablePaths.emplace_back(old);
    EraseRef(_availablePaths, drawn.Get());
    patroller.SetPath(drawn.Get());
}

// --- Prankels ---

void BalloonAssaultMinigameManager::ActivatePrankelSpawn(PrankelSpawn* spawn) {
    if (!spawn) return;
    // A spot entered twice is listed once; a double entry would raise its chance in the draw and
    // outlast nothing but confusion in the list.
    const bool listed = std::any_of(_availableSpawns.begin(), _availableSpawns.end(), [spawn](const auto& ref) { return ref == spawn; });
    if (!listed) _availableSpawns.emplace_back(spawn);
}

// A spot that is not listed is simply passed over. A Prankel already sent there stays up.
void BalloonAssaultMinigameManager::DeactivatePrankelSpawn(PrankelSpawn* spawn) { EraseRef(_availableSpawns, spawn); }

void BalloonAssaultMinigameManager::TickPrankelTimer() {
    // The timer stops just past the rate instead of growing on. At a rate of 20, a player who
    // enters a spot only after 35 seconds meets a Prankel on the next tick, and the following wait
    // is again a full 20.
    if (_prankelTimer <= _prankelSpawnRate) _prankelTimer += static_cast<float>(engine::Time::deltaTime);
    if (_prankelTimer >= _prankelSpawnRate) {
        // Refilled only when empty, so each Prankel is drawn once per round before any comes up
        // again.
        if (_availablePrankels.empty()) {
            for (PrankelStateMachineController* prankel : Prankels()) _availablePrankels.emplace_back(prankel);
        }
        // Spots that no longer exist are dropped first, so the draw below chooses among live ones
        // only.
        std::erase_if(_availableSpawns, [](const engine::Ref<PrankelSpawn>& ref) { return !ref; });
        if (!_availableSpawns.empty() && !_availablePrankels.empty()) {
            // Restarted only when there is both a spot and a Prankel; otherwise the next tick
            // tries again.
            _prankelTimer = 0.0f;
            const int which = engine::Random::Range(0, static_cast<int>(_availablePrankels.size()));
            // Read before the erase below, which shifts the entries behind it.
            auto* prankel = dynamic_cast<BalloonPrankelController*>(_availablePrankels[which].Get());
            _availablePrankels.erase(_availablePrankels.begin() + which);
            PrankelSpawn* spawn = _availableSpawns[engine::Random::Range(0, static_cast<int>(_availableSpawns.size()))].Get();
            if (prankel && spawn) {
                prankel->SetSpawn(spawn->transform());
                // One drawn again while still up starts over where it is sent: listed once, ticked once.
                const bool listed = std::any_of(_activePrankels.begin(), _activePrankels.end(), [prankel](const auto& ref) { return ref == prankel; });
                if (!listed) _activePrankels.emplace_back(prankel);
            }
        }
    }
    // Goes by index and reads the size anew each time, so the list may grow during a Tick.
    // Prankels that are switched off stay listed but are not ticked.
    for (size_t i = 0; i < _activePrankels.size(); ++i) {
        BalloonPrankelController* prankel = _activePrankels[i].Get();
        if (prankel && prankel->gameObject()->activeInHierarchy()) prankel->Tick();
    }
}

void BalloonAssaultMinigameManager::RemoveActivePrankel(BalloonPrankelController* prankel) {
    // The removal is put off by a frame, because the event may come from within a Prankel's Tick,
    // and erasing there would shift the list under the loop in TickPrankelTimer.
    if (prankel) StartRoutine(RemoveActivePrankelRoutine(prankel));
}

// Takes a Ref by value, kept for the length of the routine: if the Prankel is destroyed during the
// wait, the lookup afterwards gives null and nothing is done.
engine::Routine BalloonAssaultMinigameManager::RemoveActivePrankelRoutine(engine::Ref<BalloonPrankelController> prankel) {
    co_await engine::Wait::Frame();
    BalloonPrankelController* done = prankel.Get();
    if (!done) co_return;
    done->gameObject()->SetActive(false);
    EraseRef(_activePrankels, done);
}

void BalloonAssaultMinigameManager::ClearActivePrankels() {
    // Switched off before the list is emptied, since the list is the only record here of which
    // Prankels are up.
    for (const auto& ref : _activePrankels) {
        if (BalloonPrankelController* prankel = ref.Get()) prankel->gameObject()->SetActive(false);
    }
    _activePrankels.clear();
}

// --- the player's holder ---

void BalloonAssaultMinigameManager::OnBalloonPlaced() {
    // Adds one for each balloon placed, whether the event comes from the player's holder or a
    // patroller's. Without the flag nothing is counted.
    if (IntGameFlag* boss = _balloonBossFlag.Get()) boss->Modify(1);
}

// Only noted here; HandleGameFlags reads it, and the next Intro clears it.
void BalloonAssaultMinigameManager::OnBalloonPopped() { _popped = true; }

}  // namespace game
