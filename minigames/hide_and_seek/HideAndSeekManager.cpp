/*
 * Runs a round of hide and seek on top of the shared minigame steps. Intro clears what the last
 * run left, ExitIntro starts the guards and places the pickups, and Gameplay ticks the guards and
 * counts toward the next phone call. A call and the trip to a hiding spot after a catch are
 * coroutines lasting many frames, so they keep Refs and look the objects up again after each wait.
 * Catches, pickups and pauses arrive as events, and the number of catches decides whether the
 * undetected flag can be set.
 */
#include "minigames/hide_and_seek/HideAndSeekManager.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/core/GameObject.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "engine/util/Random.h"
#include "flow/minigame/MinigameContentCheck.h"
#include "flow/ui/UIManager.h"
#include "world/markers/WaypointEntity.h"

namespace game {

ENGINE_COMPONENT(HideAndSeekManager);

// --- content ---

std::vector<std::string> HideAndSeekManager::ContentProblems(const SceneInfo* scene) const {
    std::vector<std::string> problems = CommonContentProblems(scene, "Hide and seek manager");
    const std::string where = "Hide and seek manager '" + gameObject()->Path() + "'";
    auto report = [&](const std::string& what) { problems.push_back(where + ": " + what); };
    if (!IntroTimeline()) report("no intro timeline");
    if (_respawnHidingSpots.empty()) report("no respawn hiding spots");
    if (_pickupLocations.empty()) report("no pickup locations");
    if (_pickups.empty()) report("no pickups");
    if (!Tobbin()) report("Tobbin is not set");
    if (!Dorrit()) report("Dorrit is not set");
    if (!_callUi) report("the call view is not set");
    if (!_phoneRingEffect) report("the phone ring is not set");
    if (!_prankelViewConfig) report("the call screen's view config is not set");
    if (MinigameContentCheck::HasEmptyEntry(_guards)) report("a guard entry is empty");
    if (MinigameContentCheck::HasEmptyEntry(_respawnHidingSpots)) report("a respawn hiding spot entry is empty");
    if (MinigameContentCheck::HasEmptyEntry(_pickupLocations)) report("a pickup location entry is empty");
    if (MinigameContentCheck::HasEmptyEntry(_pickups)) report("a pickup entry is empty");
    for (const auto& ref : _guards) {
        HideAndSeekNpcController* guard = ref.Get();
        // An empty entry has already been reported above, so it is passed over here rather than
        // reported again or dereferenced.
        if (!guard) continue;
        const std::string name = "guard '" + guard->gameObject()->Path() + "'";
        PathingController* path = guard->gameObject()->GetComponent<PathingController>();
        if (!path || path->Count() == 0) report(name + " has a path with no points");
        if (!guard->gameObject()->GetComponent<WaypointEntity>()) report(name + " has no world marker");
        if (!guard->Awareness()) report(name + " has no awareness meter");
    }
    return problems;
}

void HideAndSeekManager::Start() {
    if (MinigameContentCheck::SceneComplete(*this, "Hide and seek")) MinigameManager::Start();
}

// --- events ---

void HideAndSeekManager::SubscribeToEvents() {
    // The event belongs to the guard class, not to one guard, so a single subscription hears a
    // catch by any of them. Counting and sending the player off are separate handlers of the same
    // event.
    _caughtSubscription = HideAndSeekNpcController::CaughtPlayer.Subscribe(this, [this](HideAndSeekNpcController* catcher) { HandleCaught(catcher); });
    _sendSubscription = HideAndSeekNpcController::CaughtPlayer.Subscribe(this, [this](HideAndSeekNpcController* catcher) {
        StartRoutine(SendPlayerToChest(catcher));
    });
    // Old subscriptions go first, or subscribing twice would make one pickup draw two locations.
    _pickupSubscriptions.clear();
    for (const auto& ref : _pickups) {
        if (ScorePickup* pickup = ref.Get())
            _pickupSubscriptions.push_back(pickup->PickedUpScore.Subscribe(this, [this](ScorePickup* taken) { SpawnNextPickup(taken); }));
    }
    _pausedSubscription = OnPause.Subscribe(this, [this](bool paused) { HandlePaused(paused); });
}

void HideAndSeekManager::UnsubscribeToEvents() {
    _caughtSubscription.Reset();
    _sendSubscription.Reset();
    _pickupSubscriptions.clear();
    _pausedSubscription.Reset();
}

// --- run steps ---

void HideAndSeekManager::Intro() {
    // A run that ended hidden (a catch always does) would start with the player still inside:
    // guards could never catch and every ring would be quiet.
    HidingSpot::ClearHiding();
    MinigameManager::Intro();
    // StopCall leaves this flag alone, so a call cut short by the end of the last run is cleared
    // here.
    _calling = false;
    DrawCallDelay();
    _caught = 0;
    for (const auto& ref : _guards) {
        if (HideAndSeekNpcController* guard = ref.Get()) {
            // ShowDiorama switches the guards off. They come back on here, but their state
            // machines are not built until ExitIntro calls Init.
            guard->gameObject()->SetActive(true);
            guard->Reset();
        }
    }
}

void HideAndSeekManager::ExitIntro() {
    for (const auto& ref : _guards) {
        if (HideAndSeekNpcController* guard = ref.Get()) guard->Init();
    }
    for (const auto& ref : _pickups) {
        // The same routine that moves a taken pickup also gives each one its first location and
        // switches it on.
        if (ScorePickup* pickup = ref.Get()) SpawnNextPickup(pickup);
    }
    // They only stand by and laugh at the calls: no machine is started.
    for (PrankelStateMachineController* prankel : Prankels()) prankel->gameObject()->SetActive(true);
    // Replaces the delay drawn in Intro and sets the timer to zero again, so the first wait starts
    // with play.
    DrawCallDelay();
}

void HideAndSeekManager::Gameplay() {
    MinigameManager::Gameplay();
    for (const auto& ref : _guards) {
        if (HideAndSeekNpcController* guard = ref.Get()) guard->Tick();
    }
    // While a call runs, the timer keeps growing but IsRunning holds back a second call. The
    // call's end sets the timer to zero, so a drawn delay of 12 s means 12 s from the end of one
    // call to the start of the next.
    if (!_callRoutine.IsRunning() && _callTimer >= _nextCallTime) {
        StartCall();
    } else {
        _callTimer += engine::Time::deltaTime;
    }
}

void HideAndSeekManager::ExitGameplay() { StopCall(); }

void HideAndSeekManager::EnterComplete() {
    // A call stopped midway never reaches its own switch back to the previous view, so the call
    // view is hidden here.
    if (UIManager* ui = UIManager::Instance.Get()) ui->HideView(_prankelViewConfig.Get());
    MinigameManager::EnterComplete();
}

void HideAndSeekManager::ShowDiorama() {
    MinigameManager::ShowDiorama();
    for (const auto& ref : _guards) {
        if (HideAndSeekNpcController* guard = ref.Get()) guard->gameObject()->SetActive(false);
    }
    for (const auto& ref : _pickups) {
        // Each pickup is switched on again by SpawnNextPickup when the next intro ends.
        if (ScorePickup* pickup = ref.Get()) pickup->gameObject()->SetActive(false);
    }
}

void HideAndSeekManager::HandlePaused(bool paused) {
    for (const auto& ref : _guards) {
        if (HideAndSeekNpcController* guard = ref.Get()) guard->Pause(paused);
    }
}

void HideAndSeekManager::HandleGameFlags() {
    MinigameManager::HandleGameFlags();
    BoolGameFlag* undetected = _undetectedFlag.Get();
    // Both conditions must hold: a total of 2,000 without a catch sets the flag, 2,400 with one
    // catch does not. A flag already set is left as it is.
    if (undetected && !undetected->Value() && _caught == 0 && _scoreTotal >= kUndetectedScore) undetected->Set(true);
}

void HideAndSeekManager::HandleRecordPickup() {
    if (IntGameFlag* records = _collectRecordsFlag.Get()) records->Modify(1);
}

// --- calls ---

void HideAndSeekManager::DrawCallDelay() {
    // With the default limits the wait falls between 10 and 30 seconds. The timer is cleared
    // together with each new draw, so time already counted never shortens the new wait.
    _nextCallTime = engine::Random::Range(_minCallDelay, _maxCallDelay);
    _callTimer = 0.0f;
}

void HideAndSeekManager::SetNextCallTime() {
    _calling = false;
    DrawCallDelay();
}

void HideAndSeekManager::StartCall() { _callRoutine = StartRoutine(CallRoutine()); }

void HideAndSeekManager::StopCall() {
    if (_callRoutine.IsValid()) {
        StopRoutine(_callRoutine);
        // The handle is emptied so that Gameplay no longer sees a running call. The ring is ended
        // below even when no call was under way.
        _callRoutine = engine::Routine();
    }
    if (PhoneRingEffect* ring = _phoneRingEffect.Get()) ring->EndCall();
}

engine::Routine HideAndSeekManager::RunSeconds(float seconds) {
    // A paused run holds its call where it is, or the call would take the screen from the pause view.
    float elapsed = 0.0f;
    // A frame is awaited before any time is added: 0.75 s at 0.25 s a frame takes three unpaused
    // frames. Zero or less returns at once.
    while (elapsed < seconds) {
        co_await engine::Wait::Frame();
        if (!Paused) elapsed += engine::Time::deltaTime;
    }
}

engine::Routine HideAndSeekManager::CallRoutine() {
    _calling = true;
    UIManager* ui = UIManager::Instance.Get();
    // The view to return to is noted before the call screen takes over. It is kept as a Ref
    // because it may be gone by the time the call ends.
    engine::Ref<ViewConfig> previous = ui ? ui->CurrentView() : nullptr;
    if (ui) ui->TransitionView(_prankelViewConfig.Get());
    HideAndSeekCallView* call = _callUi.Get();
    const int bars = call ? call->Bars() : 0;
    // Shows the sprites from the first to the last, 0.75 s each, so four of them take 3 s. Without
    // a call view the count is zero and the call goes straight to ringing.
    for (int i = 0; i < bars; ++i) {
        if (HideAndSeekCallView* view = _callUi.Get()) view->SetStrength(i);
        co_await RunSeconds(kBarTime);
    }
    if (HideAndSeekCallView* view = _callUi.Get()) view->RingPhone();
    if (PhoneRingEffect* ring = _phoneRingEffect.Get()) ring->Activate();
    co_await RunSeconds(kRingWait);
    if (PrankelStateMachineController* tobbin = Tobbin(); tobbin && tobbin->Character()) tobbin->Character()->Laugh();
    if (PrankelStateMachineController* dorrit = Dorrit(); dorrit && dorrit->Character()) dorrit->Character()->Laugh();
    co_await RunSeconds(kLaughWait);
    // A pause may begin just as the last wait ends. Switching views then would replace the pause
    // view, so the call waits for play to go on.
    co_await engine::Wait::While([this] { return Paused; });
    ui = UIManager::Instance.Get();
    if (ui && previous) ui->TransitionView(previous.Get());
    // Comes last, so Calling stays true until the earlier view is back, and the next delay is
    // counted from here.
    SetNextCallTime();
}

// --- catches ---

int HideAndSeekManager::DrawIndex(int count) { return count <= 1 ? 0 : engine::Random::Range(0, count - 1); }

void HideAndSeekManager::HandleCaught(HideAndSeekNpcController*) { ++_caught; }

engine::Routine HideAndSeekManager::SendPlayerToChest(HideAndSeekNpcController* catcher) {
    HidingSpot::CurrentHidingSpot.Reset();
    if (_respawnHidingSpots.empty()) {
        engine::Log::Error("Hide and seek '{}' has no respawn hiding spots", gameObject()->name());
        co_return;
    }
    engine::Ref<HidingSpot> spot = _respawnHidingSpots[DrawIndex(static_cast<int>(_respawnHidingSpots.size()))];
    // The spot is opened at the start so that it already stands open when the player is put
    // inside.
    if (HidingSpot* s = spot.Get()) s->SetOpen(true);
    engine::Ref<game::Player> player = Player();
    if (game::Player* p = player.Get()) p->Stun(_playerResetDelay);
    AddScore(AwardPoints::MinusMinor, catcher ? catcher->transform() : nullptr, StreakType::Lost, 1.0f);
    co_await engine::Wait::Seconds(_playerResetDelay * 0.5f);
    if (game::Player* p = player.Get()) p->DoPoofEffect();
    co_await engine::Wait::Seconds(0.2f);
    if (HidingSpot* s = spot.Get()) s->SetPlayerHiding(true);
    co_await engine::Wait::Seconds(0.3f);
    if (HidingSpot* s = spot.Get()) s->SetOpen(false);
}

// --- pickups ---

void HideAndSeekManager::SpawnNextPickup(ScorePickup* pickup) {
    if (!pickup) return;
    // The pool is shared by the pickups and refilled only once it is used up. With three
    // locations, three draws use each of them once and the fourth starts from a full list again.
    // It carries over from run to run.
    if (_availableSpots.empty()) _availableSpots = _pickupLocations;
    if (_availableSpots.empty()) {
        engine::Log::Error("Hide and seek '{}' has no pickup locations", gameObject()->name());
        return;
    }
    const int index = DrawIndex(static_cast<int>(_availableSpots.size()));
    engine::Transform* location = _availableSpots[index].Get();
    _availableSpots.erase(_availableSpots.begin() + index);
    // An empty location entry leaves the pickup where it was, but it is still switched on below
    // and can be taken again.
    if (location) pickup->transform()->SetPosition(location->position());
    pickup->gameObject()->SetActive(true);
}

}  // namespace game
