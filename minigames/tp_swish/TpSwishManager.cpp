/*
 * Runs the lanes, the set-up and the aim stick of one minigame. Intro resets everything, sets out
 * new pieces and sends the first shoppers off; Gameplay then refills free lanes and sends a
 * Prankel whenever its interval is over. Both kinds of walker start through InitShopper and end in
 * OnShopperFinished, which must keep the active lists, the walk records and the objects' on/off
 * state in step. That on/off state is what marks a lane or walker as free. Cart hits and knocked
 * stacks arrive by subscription and feed the score and the flags.
 */
#include "minigames/tp_swish/TpSwishManager.h"

#include "core/utils/CanvasPositioningExtensions.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Object.h"
#include "engine/serialization/Register.h"
#include "engine/tween/Tweening.h"
#include "engine/util/Random.h"
#include "flow/minigame/MinigameContentCheck.h"
#include "minigames/tp_swish/StackedItems.h"
#include "world/throwing/ThrownObject.h"

#include <algorithm>
#include <set>

namespace game {

ENGINE_COMPONENT(TpSwishManager);

namespace {

template <class T>
bool Listed(const std::vector<engine::Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [item](const engine::Ref<T>& ref) { return ref == item; });
}

// Removes each entry for the item; a list without it stays as it is.
template <class T>
void Unlist(std::vector<engine::Ref<T>>& list, const T* item) {
    std::erase_if(list, [item](const engine::Ref<T>& ref) { return ref == item; });
}

}  // namespace

// --- content ---

void TpSwishManager::WalkerProblems(const TPSwishShopper& walker, const std::string& where, std::vector<std::string>& problems) const {
    const std::string name = where + ": the walker '" + walker.gameObject()->Path() + "'";
    // Looked up on the object because PathController() is filled only in Awake, and a walker may
    // be checked before it has woken.
    NpcPathController* path = walker.gameObject()->GetComponent<NpcPathController>();
    if (!path) {
        problems.push_back(name + " has no NpcPathController");
    } else {
        // Only a walk that stops at its lane's end reports the end.
        if (path->TeleportToStartOnFinish()) problems.push_back(name + " teleports back to its start at a lane's end");
        if (path->InitOnStart()) problems.push_back(name + " starts walking by itself");
        // This manager starts and pauses walkers but ticks none, so a walk waiting for manual
        // ticks would stand still.
        if (path->ManualTick) problems.push_back(name + " waits for an owner to tick it");
    }
    if (!walker.gameObject()->GetComponentInChildren<ThrowTarget>(true)) problems.push_back(name + " has no cart (ThrowTarget)");
}

std::vector<std::string> TpSwishManager::ContentProblems(const SceneInfo* scene) const {
    std::vector<std::string> problems = CommonContentProblems(scene, "TP swish manager");
    const std::string where = "TP swish manager '" + gameObject()->Path() + "'";
    auto report = [&](const std::string& what) { problems.push_back(where + ": " + what); };
    // A negative cap counts as zero; cast directly to size_t it would become huge and make every
    // list look too short.
    const size_t cap = static_cast<size_t>(std::max(0, _maxActiveShoppers));
    if (!IntroTimeline()) report("no intro timeline (the Prankels' interval is set when it ends)");

    if (_shoppingLanes.size() < cap) report("fewer lanes than _maxActiveShoppers");
    if (MinigameContentCheck::HasEmptyEntry(_shoppingLanes)) report("a lane entry is empty");
    for (const auto& ref : _shoppingLanes) {
        PathingController* lane = ref.Get();
        if (!lane) continue;
        const std::string name = "the lane '" + lane->gameObject()->Path() + "'";
        if (lane->Count() < 2) report(name + " has fewer than two points");
        if (lane->PathType() != PathingController::PathTypes::Reset) report(name + " is not of type Reset");
    }

    if (_shoppers.size() < cap) report("fewer shoppers than _maxActiveShoppers");
    if (MinigameContentCheck::HasEmptyEntry(_shoppers)) report("a shopper entry is empty");
    if (MinigameContentCheck::HasEmptyEntry(_prankels)) report("a Prankel walker entry is empty");
    // Two of the first shoppers must not share a lane: the one that finished first would reverse
    // it and switch it off under the other.
    std::set<const PathingController*> startLanes;
    for (size_t i = 0; i < _shoppers.size(); ++i) {
        TPSwishShopper* shopper = _shoppers[i].Get();
        if (!shopper) continue;
        WalkerProblems(*shopper, where, problems);
        // Only the shoppers below the cap start on a lane of their own. With a cap of 4 and six
        // shoppers, entries 0 to 3 are checked for one, while 4 and 5 get whatever lane is free
        // later.
        if (i >= cap) continue;
        NpcPathController* path = shopper->gameObject()->GetComponent<NpcPathController>();
        PathingController* lane = path ? path->PathingController() : nullptr;
        const std::string name = "the shopper '" + shopper->gameObject()->Path() + "'";
        if (!lane || !Listed(_shoppingLanes, static_cast<const PathingController*>(lane))) {
            report(name + " does not start on one of the lanes");
        } else if (!startLanes.insert(lane).second) {
            report(name + " starts on a lane another first shopper starts on");
        }
    }
    for (const auto& ref : _prankels) {
        if (TPSwishShopper* prankel = ref.Get()) WalkerProblems(*prankel, where, problems);
    }

    // Spills and obstacles draw from the same list, so their counts add up: the defaults of 3 and
    // 4 need seven floor spots. Stacks have their own list.
    if (_spawnPoints.size() < static_cast<size_t>(std::max(0, _maxNumberOfSpills + _maxNumberOfObstacles)))
        report("fewer floor spots than spills and obstacles");
    if (_elevatedSpawns.size() < static_cast<size_t>(std::max(0, _maxNumberOfStacks))) report("fewer raised spots than stacks");
    if (MinigameContentCheck::HasEmptyEntry(_spawnPoints)) report("a floor spot entry is empty");
    if (MinigameContentCheck::HasEmptyEntry(_elevatedSpawns)) report("a raised spot entry is empty");
    if (!MinigameContentCheck::PrefabHolds(_stackedTp, "StackedItems")) report("the stack prefab '" + _stackedTp + "' is missing or holds no StackedItems");
    if (!engine::ContentStore::Instance().HasPrefab(_spillObstaclePrefab)) report("the spill prefab '" + _spillObstaclePrefab + "' is missing");
    if (!engine::ContentStore::Instance().HasPrefab(_obstaclePrefab)) report("the obstacle prefab '" + _obstaclePrefab + "' is missing");

    if (!_aimJoystick) report("the aim stick (_aimJoystick) is not set");
    if (!_joystickGroup) report("the aim stick's group (_joystickGroup) is not set");
    if (!_tapPrompt) report("the tap prompt is not set");
    return problems;
}

// --- lifecycle ---

void TpSwishManager::Start() {
    if (EventInputJoystick* stick = _aimJoystick.Get()) {
        _joystickRect = stick->gameObject()->GetComponent<engine::RectTransform>();
        _joystickCanvas = stick->gameObject()->GetComponentInParent<engine::Canvas>();
    }
    // Hiding and resetting come before the check, so a refused scene is also left with the stick
    // hidden and its walkers and lanes off.
    HideJoystick();
    Reset();
    // A refused scene sets nothing out: its templates or spots may be what is missing.
    if (!MinigameContentCheck::SceneComplete(*this, "TP swish")) return;
    MinigameManager::Start();
    SpawnObstacles();
}

void TpSwishManager::SubscribeToEvents() {
    // The event is static, so one subscription hears every stack: two stacks of 6 knocked over add
    // 12.
    _itemsHitSubscription = StackedItems::ItemsHit.Subscribe(this, [this](int count) { _objectsKnocked += count; });
    // Emptied first, so that subscribing twice does not score a hit twice.
    _hitSubscriptions.clear();
    for (const auto* list : {&_shoppers, &_prankels}) {
        for (const auto& ref : *list) {
            if (TPSwishShopper* walker = ref.Get())
                _hitSubscriptions.push_back(walker->OnTargetHit.Subscribe(this, [this](ThrownObject* thrown, int points) { HandleTargetHit(thrown, points); }));
        }
    }
}

void TpSwishManager::UnsubscribeToEvents() {
    _itemsHitSubscription.Reset();
    _hitSubscriptions.clear();
}

void TpSwishManager::PauseGameState(bool paused) {
    SetWalkersPaused(paused);
    // The lane Prankel and every animator stop with the game's pause, as in any run.
    MinigameManager::PauseGameState(paused);
}

// Goes through the full lists and not the active one, so walkers that are switched off get the
// same pause state.
void TpSwishManager::SetWalkersPaused(bool paused) {
    for (const auto* list : {&_shoppers, &_prankels}) {
        for (const auto& ref : *list) {
            if (TPSwishShopper* walker = ref.Get()) walker->SetPause(paused);
        }
    }
}

// --- run steps ---

void TpSwishManager::EnterTutorial() {
    // Takes away the pieces Start set out and places no new ones; Intro does that.
    Reset();
    MinigameManager::EnterTutorial();
}

void TpSwishManager::Intro() {
    MinigameManager::Intro();
    _fullStackAchieved = false;
    _objectsKnocked = 0;
    // The reset has to come first: it destroys the listed pieces and switches walkers and lanes
    // off, which would undo the two steps after it.
    Reset();
    SpawnObstacles();
    InitShoppers();
}

void TpSwishManager::ExitIntro() {
    MinigameManager::ExitIntro();
    _prankelTimer = 0.0f;
    const float length = GameTimer() ? GameTimer()->Length() : 0.0f;
    // One more interval than there are Prankels, so the last one does not fall due right at the
    // end: 60 seconds and two Prankels give 60 / 3 = 20, making them due after about 20 and 40
    // seconds. The extra one also keeps the divisor above zero when the list is empty.
    _prankelSpawnRate = length / static_cast<float>(_prankels.size() + 1);
}

void TpSwishManager::Gameplay() {
    MinigameManager::Gameplay();
    UpdateShoppers();
    _prankelTimer += engine::Time::deltaTime;
    if (_prankelTimer > _prankelSpawnRate && !_prankels.empty()) {
        // Restarted whether or not a Prankel can go out, so a turn without a free lane or walker
        // is skipped and the next try comes a full interval later.
        _prankelTimer = 0.0f;
        SpawnPrankel();
    }
}

void TpSwishManager::ExitGameplay() { SetWalkersPaused(true); }

void TpSwishManager::ShowDiorama() {
    for (const auto& ref : _shoppers) {
        if (TPSwishShopper* shopper = ref.Get()) shopper->gameObject()->SetActive(false);
    }
    MinigameManager::ShowDiorama();
}

void TpSwishManager::HandleGameFlags() {
    MinigameManager::HandleGameFlags();
    if (!AchievementsEnabled()) return;
    if (BoolGameFlag* perfect = _perfectShotFlag.Get(); perfect && !perfect->Value() && _fullStackAchieved) perfect->Set(true);
    // Keeps the best single run, since Intro zeroes the count: a stored 10 becomes 12 after a run
    // of 12, and stays 10 after a run of 8.
    if (IntGameFlag* everything = _everythingMustGoFlag.Get(); everything && everything->Value() < _objectsKnocked)
        everything->Set(_objectsKnocked);
}

// --- the set-up ---

void TpSwishManager::Reset() {
    if (game::Player* player = Player()) player->Reset();
    _activeShoppers.clear();
    _activeShoppingLanes.clear();
    // Dropped before the walkers are reset, so that no walk's end reaches OnShopperFinished and
    // reverses a lane halfway through.
    _walks.clear();
    for (const auto* list : {&_shoppers, &_prankels}) {
        for (const auto& ref : *list) {
            if (TPSwishShopper* walker = ref.Get()) {
                walker->Reset();
                // Must follow the walker's own reset, which switches a walker back on if it was
                // active when it woke.
                walker->gameObject()->SetActive(false);
            }
        }
    }
    for (const auto& ref : _shoppingLanes) {
        if (PathingController* lane = ref.Get()) {
            lane->ResetReversed();
            // A lane that is off counts as free for FreeLane.
            lane->gameObject()->SetActive(false);
        }
    }
    for (const auto& ref : _spawnObstacles) {
        if (engine::GameObject* piece = ref.Get()) engine::Object::Destroy(piece);
    }
    _spawnObstacles.clear();
    if (engine::CanvasGroup* prompt = _tapPrompt.Get()) prompt->SetAlpha(1.0f);
}

engine::Transform* TpSwishManager::TakeSpot(std::vector<engine::Ref<engine::Transform>>& spots) {
    if (spots.empty()) return nullptr;
    const int count = static_cast<int>(spots.size());
    const int index = count <= 1 ? 0 : engine::Random::Range(0, count - 1);
    engine::Transform* spot = spots[static_cast<size_t>(index)].Get();
    // The spot leaves the list, so no two pieces drawn from the same list share an entry.
    spots.erase(spots.begin() + index);
    return spot;
}

void TpSwishManager::PlacePieces(const std::string& prefab, int count, std::vector<engine::Ref<engine::Transform>>& spots) {
    for (int i = 0; i < count; ++i) {
        engine::Transform* spot = TakeSpot(spots);
        // An empty entry gives null just as an empty list does; either way the rest of this
        // prefab's pieces are left out.
        if (!spot) {
            engine::Log::Error("TP swish '{}' has no spot left for '{}'", gameObject()->name(), prefab);
            return;
        }
        // Listed so that Reset can destroy it. A piece that could not be made is passed over,
        // though its spot is used up.
        if (engine::GameObject* piece = engine::ContentStore::Instance().Instantiate(prefab, spot)) _spawnObstacles.emplace_back(piece);
    }
}

void TpSwishManager::SpawnObstacles() {
    // TakeSpot erases from the lists it is given, so it works on copies and each set-up begins
    // with all spots. The obstacles draw from what the spills left: of seven floor spots, 3 spills
    // leave four.
    std::vector<engine::Ref<engine::Transform>> floor = _spawnPoints;
    std::vector<engine::Ref<engine::Transform>> raised = _elevatedSpawns;
    PlacePieces(_spillObstaclePrefab, _maxNumberOfSpills, floor);
    PlacePieces(_obstaclePrefab, _maxNumberOfObstacles, floor);
    PlacePieces(_stackedTp, _maxNumberOfStacks, raised);
}

// --- walkers ---

void TpSwishManager::InitShoppers() {
    for (size_t i = 0; i < _shoppers.size(); ++i) {
        TPSwishShopper* shopper = _shoppers[i].Get();
        if (!shopper) continue;
        if (static_cast<int>(i) < _maxActiveShoppers) {
            // A shopper that woke without a lane is not started: InitShopper returns at once and
            // it stays off after the reset.
            InitShopper(shopper, shopper->InitialLane(), false);
        } else {
            shopper->gameObject()->SetActive(false);
        }
    }
}

void TpSwishManager::InitShopper(TPSwishShopper* shopper, PathingController* lane, bool teleport) {
    if (!shopper || !lane) return;
    // Switched on before Init, so that the shopper is already listening for the end of its route
    // when the walk begins.
    shopper->gameObject()->SetActive(true);
    // The size of this list is compared with the cap, so a walker listed twice would take up two
    // places.
    if (!Listed(_activeShoppers, static_cast<const TPSwishShopper*>(shopper))) _activeShoppers.emplace_back(shopper);
    lane->gameObject()->SetActive(true);
    if (!Listed(_activeShoppingLanes, static_cast<const PathingController*>(lane))) _activeShoppingLanes.emplace_back(lane);
    // An older record goes first, so the end of a walk is handled once per walker.
    std::erase_if(_walks, [shopper](const Walk& walk) { return walk.walker == shopper; });
    _walks.push_back({shopper, shopper->OnFinishedRoute.Subscribe(this, [this](TPSwishShopper* done) { OnShopperFinished(done); })});
    shopper->Init(lane, teleport);
}

void TpSwishManager::OnShopperFinished(TPSwishShopper* shopper) {
    if (!shopper) return;
    // Serves shoppers and Prankels alike, as both are started by InitShopper. The lane is the one
    // the walker's controller holds now, which need not be the one it woke with.
    PathingController* lane = shopper->Lane();
    std::erase_if(_walks, [shopper](const Walk& walk) { return walk.walker == shopper; });
    if (lane) {
        // The next walker on this lane goes the other way.
        lane->Reverse();
        // Off and unlisted, the lane can be picked again by the next walker.
        lane->gameObject()->SetActive(false);
        Unlist(_activeShoppingLanes, static_cast<const PathingController*>(lane));
    }
    shopper->gameObject()->SetActive(false);
    Unlist(_activeShoppers, static_cast<const TPSwishShopper*>(shopper));
}

PathingController* TpSwishManager::FreeLane() const {
    PathingController* pick = nullptr;
    // Each free lane draws a random key and the lowest wins, which gives every lane the same
    // chance without counting them first. Keys of 0.7, 0.2 and 0.5 pick the second lane.
    float best = 2.0f;
    for (const auto& ref : _shoppingLanes) {
        PathingController* lane = ref.Get();
        if (!lane || lane->gameObject()->activeSelf()) continue;
        const float key = engine::Random::Value();
        if (!pick || key < best) {
            pick = lane;
            best = key;
        }
    }
    return pick;
}

// Goes in list order, so a walker near the front is sent out again before those behind it.
TPSwishShopper* TpSwishManager::FirstInactive(const std::vector<engine::Ref<TPSwishShopper>>& walkers) {
    for (const auto& ref : walkers) {
        TPSwishShopper* walker = ref.Get();
        if (walker && !walker->gameObject()->activeSelf()) return walker;
    }
    return nullptr;
}

void TpSwishManager::UpdateShoppers() {
    // Never reset: once the scene's first delay has passed, replays refill lanes at once.
    if (_shopperTimer < _shopperSpawnDelay) _shopperTimer = std::min(_shopperTimer + engine::Time::deltaTime, _shopperSpawnDelay);
    // The timer is held at the delay itself, so the test passes in the frame that reaches it: with
    // a delay of 1.0, 0.98 plus 0.03 becomes 1.0. Prankels on a lane are in the active list too,
    // so three shoppers and one Prankel fill a cap of 4. At most one shopper starts per frame, so
    // several free lanes fill over several frames.
    if (_shopperTimer < _shopperSpawnDelay || static_cast<int>(_activeShoppers.size()) >= _maxActiveShoppers) return;
    PathingController* lane = FreeLane();
    if (!lane) {
        engine::Log::Error(kNoLaneForShopper);
        return;
    }
    // With fewer shoppers than the cap they may all be out already: nobody to start.
    if (TPSwishShopper* shopper = FirstInactive(_shoppers)) InitShopper(shopper, lane, true);
}

// The cap is not asked here: a Prankel needs only a free lane and a walker that is off. Once out
// it takes a place in the active list, which can hold back the next shopper.
void TpSwishManager::SpawnPrankel() {
    PathingController* lane = FreeLane();
    if (!lane) {
        engine::Log::Error(kNoLaneForPrankel);
        return;
    }
    TPSwishShopper* prankel = FirstInactive(_prankels);
    if (!prankel) return;
    InitShopper(prankel, lane, true);
    // Reached only when a Prankel has really set out, so a skipped turn makes no sound.
    if (SFXDefinition* appear = _prankelAppearSFX.Get()) appear->Play();
}

void TpSwishManager::HandleTargetHit(ThrownObject* thrownObject, int points) {
    if (!thrownObject) return;
    // Scored before the roll is destroyed, because the score is given the roll's transform.
    AddScore(points, thrownObject->transform(), thrownObject->AffectsStreak() ? StreakType::Add : StreakType::None, 1.0f);
    engine::Object::Destroy(thrownObject->gameObject(), kClearDelay);
}

// --- aiming ---

void TpSwishManager::HideJoystick() {
    if (engine::CanvasGroup* group = _joystickGroup.Get()) {
        group->SetAlpha(0.0f);
        // The group stops catching touches and OnTapToAim brings back only its alpha; the stick
        // gets its pointer events handed on by the three aim handlers.
        group->SetBlocksRaycasts(false);
    }
}

void TpSwishManager::OnTapToAim(engine::PointerEventData& eventData) {
    if (engine::CanvasGroup* group = _joystickGroup.Get()) group->SetAlpha(1.0f);
    if (engine::RectTransform* rect = _joystickRect.Get()) {
        const glm::vec3 at = CanvasPositioningExtensions::ScreenToCanvasPosition(_joystickCanvas.Get(), glm::vec3(eventData.position, 0.0f));
        // The stick is moved under the finger before its drag begins, so the drag starts from the
        // new place.
        rect->SetAnchoredPosition(glm::vec2(at));
    }
    if (EventInputJoystick* stick = _aimJoystick.Get()) {
        stick->OnBeginDrag(eventData);
        stick->OnDrag(eventData);
    }
    if (engine::CanvasGroup* prompt = _tapPrompt.Get()) engine::Tweening::Fade(prompt, 0.0f, kPromptFade);
}

void TpSwishManager::OnDragAim(engine::PointerEventData& eventData) {
    if (EventInputJoystick* stick = _aimJoystick.Get()) stick->OnDrag(eventData);
}

void TpSwishManager::OnReleaseAimDrag(engine::PointerEventData& eventData) {
    if (EventInputJoystick* stick = _aimJoystick.Get()) stick->OnEndDrag(eventData);
    HideJoystick();
    // Counts each release of the aim, however short the drag was.
    if (IntGameFlag* rolls = _rollsThrown.Get()) rolls->Modify(1);
}

}  // namespace game
