/*
 * Runs the zombies minigame: checks that the scene can be played, lays out rooms, and keeps the
 * tallies behind the end-of-run flags. Start refuses an incomplete scene; otherwise it builds the
 * first layout, and Intro rebuilds it for later runs. During play, Gameplay ticks the current room
 * while event handlers record keys, saved Prankels, bats and catches. HandleGameFlags reads those
 * tallies, which Intro clears, so they cover a single run.
 */
#include "minigames/zombies/ZombieMinigameManager.h"

#include "engine/Log.h"
#include "engine/content/PrefabTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"
#include "flow/minigame/MinigameContentCheck.h"
#include "flow/scenes/SceneTransitionManager.h"

#include <algorithm>
#include <limits>

namespace game {

ENGINE_COMPONENT(ZombieMinigameManager);

// --- content ---

namespace {

constexpr const char* kManagerName = "Zombies manager";

/// The fewest markers of one kind any template of the list holds (the worst draw), or -1
/// when a template makes no section.
template <class Marker>
int FewestMarkers(const std::vector<std::string>& templates, const std::string& list, std::vector<std::string>& out) {
    // Templates holding 4, 2 and 5 markers give 2. An empty list leaves this starting maximum
    // untouched, so it is reported as -1 at the end instead of entering WorstRoom's sum.
    int fewest = std::numeric_limits<int>::max();
    for (const std::string& key : templates) {
        engine::GameObject* model = key.empty() ? nullptr : engine::PrefabTemplates::Get(key);
        if (!model || !model->GetComponent<ZombieLevelSection>()) {
            out.push_back("the " + list + " template '" + key + "' makes no level section");
            return -1;
        }
        fewest = std::min(fewest, static_cast<int>(ZombieLevelSection::MarkersOf<Marker>(*model).size()));
    }
    return templates.empty() ? -1 : fewest;
}

/// Markers of one kind in the worst room: one large, one medium and three small sections.
template <class Marker>
int WorstRoom(const ZombieRoomManager& rooms, std::vector<std::string>& out) {
    // All three lists are measured before any -1 is acted on, so a bad template in one does not
    // hide those in the others.
    const int large = FewestMarkers<Marker>(rooms.LargeSections(), "large section", out);
    const int medium = FewestMarkers<Marker>(rooms.MediumSections(), "medium section", out);
    const int small = FewestMarkers<Marker>(rooms.SmallSections(), "small section", out);
    if (large < 0 || medium < 0 || small < 0) return -1;
    // With fewest counts of 5 large, 3 medium and 2 small, the worst room holds 5 + 3 + 3 * 2 =
    // 14.
    return large + medium + 3 * small;
}

void TemplateProblems(const std::vector<std::string>& keys, const std::string& list, std::vector<std::string>& out) {
    if (keys.empty()) out.push_back("no " + list + " templates");
    // Reported once per list, however many entries are empty.
    if (std::any_of(keys.begin(), keys.end(), [](const std::string& key) { return key.empty(); }))
        out.push_back("a " + list + " template entry is empty");
}

void RoomProblems(const ZombieRoom& room, std::vector<std::string>& out) {
    const std::string name = "the room '" + room.gameObject()->Path() + "'";
    const engine::Collider* trigger = room.gameObject()->GetComponent<engine::Collider>();
    if (!trigger) out.push_back(name + " has no trigger to walk into");
    if (!room.PlayerSpawn()) out.push_back(name + " has no PlayerSpawn");
    if (!room.Door()) out.push_back(name + " has no door (_door)");
    if (!room.Center()) out.push_back(name + " has no anchor for its large section (_center)");
    if (room.StartSpawns().empty() || MinigameContentCheck::HasEmptyEntry(room.StartSpawns()))
        out.push_back(name + " needs start anchors (_startSpawns), none empty");
    if (room.CenterSpawns().empty() || MinigameContentCheck::HasEmptyEntry(room.CenterSpawns()))
        out.push_back(name + " needs centre anchors (_centerSpawns), none empty");
    if (room.EndSpawns().size() < 2 || MinigameContentCheck::HasEmptyEntry(room.EndSpawns()))
        out.push_back(name + " needs two end anchors (_endSpawns), none empty");
}

}  // namespace

// Collects every problem instead of stopping at the first, so one pass shows all that is left to
// set up. An empty result is what lets Start go on.
std::vector<std::string> ZombieMinigameManager::ContentProblems(const SceneInfo* scene) const {
    std::vector<std::string> problems = CommonContentProblems(scene, kManagerName);
    const std::string where = std::string(kManagerName) + " '" + gameObject()->Path() + "'";
    std::vector<std::string> lines;
    // Replays rebuild the rooms from the intro: without one a second run plays in the old ones.
    if (!IntroTimeline()) lines.push_back("no intro timeline");
    if (!_melee) lines.push_back("the player's bat (_melee) is not set");
    if (!_zombieKey) lines.push_back("the zombie key flag (_zombieKey) is not set");
    if (!_keyPickedUp) lines.push_back("the key event (_keyPickedUp) is not set");
    const ZombieRoomManager* rooms = _roomManager.Get();
    if (!rooms) {
        lines.push_back("the room manager (_roomManager) is not set");
    } else {
        // SpawnRooms builds the current room and the one after it, hence two.
        if (rooms->Rooms().size() < 2) lines.push_back("the room manager needs at least two rooms");
        if (MinigameContentCheck::HasEmptyEntry(rooms->Rooms())) lines.push_back("a room entry is empty");
        for (const auto& ref : rooms->Rooms()) {
            if (const ZombieRoom* room = ref.Get()) RoomProblems(*room, lines);
        }
        TemplateProblems(rooms->SmallSections(), "small section", lines);
        TemplateProblems(rooms->MediumSections(), "medium section", lines);
        TemplateProblems(rooms->LargeSections(), "large section", lines);
        TemplateProblems(rooms->EnvironmentDressings(), "decoration", lines);
        TemplateProblems(rooms->PrankelCages(), "cage", lines);
        engine::GameObject* zombie = rooms->ZombiePrefab().empty() ? nullptr : engine::PrefabTemplates::Get(rooms->ZombiePrefab());
        if (!zombie || !zombie->GetComponent<ZombieNPC>()) lines.push_back("the zombie template (ZombiePrefab) makes no zombie");
        for (const std::string& key : rooms->PrankelCages()) {
            engine::GameObject* cage = key.empty() ? nullptr : engine::PrefabTemplates::Get(key);
            // Empty keys are passed over here because TemplateProblems has already reported them.
            if (!key.empty() && (!cage || !cage->GetComponent<PrankelCageController>()))
                lines.push_back("the cage template '" + key + "' makes no cage");
        }
        // The order matters as well as the count: ClearKeys takes the entry at index 1 as the cage
        // key.
        if (rooms->Keys().size() != 2 || MinigameContentCheck::HasEmptyEntry(rooms->Keys()))
            lines.push_back("the room manager needs two keys (the door's, then the cage's)");
        if (rooms->Bats().empty() || MinigameContentCheck::HasEmptyEntry(rooms->Bats()))
            lines.push_back("the room manager needs a bat, none empty");
        // Spawn counts mean something only when each size has templates to draw from; the missing
        // lists are already reported above.
        const bool templatesComplete = !rooms->SmallSections().empty() && !rooms->MediumSections().empty() && !rooms->LargeSections().empty();
        if (templatesComplete && !rooms->Rooms().empty()) {
            // The demand grows by one zombie per room: with 5 rooms and NumberZombies at 3, the
            // last room needs 4 + 3 = 7 spawns.
            const int zombies = static_cast<int>(rooms->Rooms().size()) - 1 + rooms->NumberZombies;
            const int zombieSpawns = WorstRoom<ZombieSpawn>(*rooms, lines);
            if (zombieSpawns >= 0 && zombieSpawns < zombies)
                lines.push_back("the fewest sections give " + std::to_string(zombieSpawns) + " zombie spawns for the last room's " +
                                std::to_string(zombies) + " zombies");
            // One key and all the bats need a marker each, so two bats make three items.
            const int items = 1 + static_cast<int>(rooms->Bats().size());
            const int keySpawns = WorstRoom<KeySpawn>(*rooms, lines);
            if (keySpawns >= 0 && keySpawns < items)
                lines.push_back("the fewest sections give " + std::to_string(keySpawns) + " key spawns for a key and " +
                                std::to_string(rooms->Bats().size()) + " bats");
            const int cageSpots = WorstRoom<PrankelSpawn>(*rooms, lines);
            // A result of -1 means the count could not be made; the template at fault already has
            // its own line, so no shortage is claimed.
            if (cageSpots >= 0 && cageSpots < 2)
                lines.push_back("the fewest sections give " + std::to_string(cageSpots) + " cage spots for a cage and its key");
        }
    }
    // WorstRoom runs once per marker kind and can report the same bad template three times.
    // Sorting brings equal lines together, which std::unique needs to drop the repeats.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    for (std::string& line : lines) problems.push_back(where + ": " + line);
    return problems;
}

// On a refusal the base Start is not called and no room is built; the log gets each problem, then
// the refusal. Without a scene manager the check runs with a null scene.
void ZombieMinigameManager::Start() {
    SceneTransitionManager* scenes = SceneTransitionManager::Instance.Get();
    std::vector<std::string> problems = ContentProblems(scenes ? scenes->CurrentSceneInfo() : nullptr);
    if (!problems.empty()) {
        for (const std::string& problem : problems) engine::Log::Error(problem);
        engine::Log::Error("Zombies '{}' is refused: its scene is not complete", gameObject()->name());
        return;
    }
    MinigameManager::Start();
    SpawnRooms();
    game::Player* player = Player();
    _dressThePart.CheckOutfit(player ? player->Outfit() : nullptr);
}

// --- events ---

void ZombieMinigameManager::SubscribeToEvents() {
    // Clearing first keeps a second call from doubling the subscriptions. The key event is not
    // covered by this list: it uses Register, and so needs its own Deregister in
    // UnsubscribeToEvents.
    _subscriptions.clear();
    if (GameEvent* event = _keyPickedUp.Get()) event->Register(this);
    if (BoolGameFlag* key = _zombieKey.Get()) _subscriptions.push_back(key->Changed.Subscribe(this, [this] { OnKeyPickedUp(); }));
    _subscriptions.push_back(ZombieNPC::CaughtPlayer.Subscribe(this, [this] { PlayerCaught(); }));
    if (game::Melee* melee = _melee.Get()) _subscriptions.push_back(melee->PickedUpBat.Subscribe(this, [this] { PickedUpBat(); }));
    _subscriptions.push_back(PrankelCageController::PrankelSaved.Subscribe(this, [this](PrankelCageController* cage) { PrankelSaved(cage); }));
}

void ZombieMinigameManager::UnsubscribeToEvents() {
    if (GameEvent* event = _keyPickedUp.Get()) event->Deregister(this);
    _subscriptions.clear();
}

void ZombieMinigameManager::RaiseEvent() {
    // The key event only pays points, and only with _keysRewardPoints set; counting keys for
    // _lockSmithFlag hangs on the key flag's change instead.
    if (_keysRewardPoints) AddScore(AwardPoints::AddMinor, Player() ? Player()->transform() : nullptr, StreakType::Add, 1.0f);
}

void ZombieMinigameManager::PrankelSaved(PrankelCageController* cage) {
    if (!cage) return;
    // A cage may announce itself more than once; listing it once makes the list's size the number
    // of different Prankels saved.
    const bool listed = std::any_of(_savedPrankels.begin(), _savedPrankels.end(), [cage](const auto& ref) { return ref == cage; });
    if (!listed) _savedPrankels.emplace_back(cage);
}

void ZombieMinigameManager::OnKeyPickedUp() {
    // Every write raises the change: only one that leaves a key in hand is a key taken.
    BoolGameFlag* key = _zombieKey.Get();
    if (!key || !key->Value()) return;
    if (IntGameFlag* lockSmith = _lockSmithFlag.Get()) lockSmith->Modify(1);
}

// --- run steps ---

void ZombieMinigameManager::SpawnRooms() {
    ZombieRoomManager* rooms = _roomManager.Get();
    if (!rooms) return;
    // Old rooms, keys and bat are cleared before anything new is laid out. The current room is
    // then built and filled with zombies and items, while the next one gets only its zombies: with
    // CurrentRoom at 0, rooms 0 and 1 are built and SetItems runs before room 1 exists.
    rooms->Reset();
    ClearKeys();
    if (game::Melee* melee = _melee.Get()) melee->Reset();
    rooms->BindItems();
    rooms->Build(rooms->CurrentRoom);
    rooms->SetZombies(rooms->CurrentRoom);
    rooms->SetItems();
    rooms->Build(rooms->CurrentRoom + 1);
    rooms->SetZombies(rooms->CurrentRoom + 1);
}

void ZombieMinigameManager::ClearKeys() {
    // Only a key in hand is written back: at the scene's start the save may not be bound yet.
    if (BoolGameFlag* key = _zombieKey.Get(); key && key->Value()) key->Reset();
    // A cage key left from an earlier layout would open a cage of this one unearned.
    ZombieRoomManager* rooms = _roomManager.Get();
    // Index 1 is read only when the list has a second key; otherwise the cage key step is skipped.
    LimitedItem* cageKey = rooms && rooms->Keys().size() > 1 ? rooms->Keys()[1].Get() : nullptr;
    if (BoolGameFlag* flag = cageKey ? cageKey->LimitedItemFlag() : nullptr; flag && flag->Value()) flag->Reset();
}

void ZombieMinigameManager::Intro() {
    // These three feed HandleGameFlags, so a value left over from the last run would decide this
    // run's flags.
    _savedPrankels.clear();
    _playerCaught = false;
    _batPickedUp = false;
    MinigameManager::Intro();
    // Start has already built the rooms for the first run; building again here is for replays.
    if (!_firstPlay) SpawnRooms();
    _firstPlay = false;
}

void ZombieMinigameManager::Gameplay() {
    MinigameManager::Gameplay();
    if (ZombieRoomManager* rooms = _roomManager.Get()) rooms->TickCurrentRoom();
}

// Takes the bat and the zombie key away when play ends. The cage key's flag is not touched here;
// ClearKeys resets it when rooms are next spawned.
void ZombieMinigameManager::ExitGameplay() {
    if (game::Melee* melee = _melee.Get()) melee->Reset();
    if (BoolGameFlag* key = _zombieKey.Get(); key && key->Value()) key->Reset();
}

void ZombieMinigameManager::HandleGameFlags() {
    MinigameManager::HandleGameFlags();
    BoolGameFlag* cantTouch = _cantTouchThisFlag.Get();
    // Needs a run with no bat picked up and no catch; either one leaves the flag as it was.
    if (cantTouch && !_batPickedUp && !_playerCaught) cantTouch->Set(true);
    BoolGameFlag* hero = _myHeroFlag.Get();
    // The match is exact: a count below or above kHeroPrankels does not set the flag.
    if (hero && static_cast<int>(_savedPrankels.size()) == kHeroPrankels) hero->Set(true);
}

}  // namespace game
