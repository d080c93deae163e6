/*
 * Runs a shopper's round as a state machine: walk to the path, follow it with a look at each stop
 * and, once the awareness meter rises, turn to the player, react, leave and start over. Init
 * builds the machine, states and transitions anew for each life; until its first call Tick has no
 * machine to run. The transition conditions also do work, such as moving the path on, disabling
 * the bag or taking points. The flags _complete, _exiting and _newLifePending carry a decision
 * from one check to a later one.
 */
#include "minigames/in_the_bag/InTheBagShopper.h"

#include "engine/Time.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/util/Random.h"
#include "flow/minigame/MinigameManager.h"
#include "world/markers/WaypointEntity.h"

namespace game {

ENGINE_COMPONENT(InTheBagShopper);

// --- action state ---

void InTheBagShopper::ActionState::OnEnter() {
    // Zeroed on each entry, so a state object entered again waits its full duration.
    _timer = 0.0f;
    if (_action) _action();
}

void InTheBagShopper::ActionState::Tick() {
    // With a duration of 1.5 and frames of 0.5 seconds, the third tick reaches 1.5 and IsFinished
    // turns true. A duration of zero is finished on entry.
    if (_timer < _duration) _timer += engine::Time::deltaTime;
}

// --- life ---

void InTheBagShopper::Awake() {
    _character = gameObject()->GetComponent<game::Character>();
    // Looked up once: a player not found here is not searched for again, and each later life uses
    // the same reference.
    _player = engine::FindObjectOfType<game::Player>();
}

void InTheBagShopper::Init(PathingController* path) {
    // The old machine goes before BuildStates replaces the states, because it was given raw
    // pointers to them.
    _stateMachine = std::make_unique<qvtools::statemachine::StateMachine>();
    _newLifePending = false;
    WearNewOutfit();
    if (GolfBag* bag = _golfBag.Get()) bag->Reset();
    _exiting = false;
    if (AwarenessController* awareness = _awareness.Get()) {
        awareness->Reset();
        awareness->SetTarget(_player.Get());
    }
    _pathing = path;
    ListenToPath(path);
    BuildStates(path);
    AddTransitions();
    _stateMachine->SetState(_moveToState.get());
}

// Draws an index into _outfits, so Range is relied on to leave out its upper bound: three outfits
// give 0, 1 or 2. Nothing rules out drawing the outfit already worn.
void InTheBagShopper::WearNewOutfit() {
    game::Character* character = _character.Get();
    if (!character || _outfits.empty()) return;
    const int pick = engine::Random::Range(0, static_cast<int>(_outfits.size()));
    character->SetOutfit(_outfits[pick].Get());
}

void InTheBagShopper::ListenToPath(PathingController* path) {
    // Dropped even when the new path is null, so a former path can no longer complete this life.
    _pathComplete.Reset();
    if (path) _pathComplete = path->PathComplete.Subscribe(this, [this] { HandlePathComplete(); });
}

void InTheBagShopper::BuildStates(PathingController* path) {
    game::Character* character = _character.Get();
    game::Player* player = _player.Get();
    _moveToState = std::make_unique<MoveToState>(character, path ? path->transform() : nullptr, false);
    _pathingState = std::make_unique<MoveToWaypointState>(character, path);
    _lookAtPointState = std::make_unique<LookAtWaypointTargetState>(character, path);
    // The action keeps a Ref and tests it when the state is entered, instead of holding the raw
    // pointer taken now.
    engine::Ref<game::Character> self = character;
    _outrageState = std::make_unique<ActionState>([self] {
        if (game::Character* c = self.Get()) c->BadReaction();
    }, kOutrageSeconds);
    _lookAtPlayerState = std::make_unique<LookAtState>(character, player ? player->transform() : nullptr);
    // The first exit is only a starting target: Flee points this state at the easternmost one
    // before it is entered.
    _moveToExit = std::make_unique<MoveToState>(character, _exits.empty() ? nullptr : _exits.front().Get(), true);
}

// BuildStates must have run, as the machine is handed raw state pointers here. Several conditions
// change the shopper when they return true, so they are written for a machine that then takes the
// transition; calling one merely to look would use up its effect.
void InTheBagShopper::AddTransitions() {
    auto& machine = *_stateMachine;
    machine.AddTransition(_moveToState.get(), _pathingState.get(), [this] { return !_exiting && _moveToState->AtTarget(); });
    machine.AddTransition(_pathingState.get(), _lookAtPointState.get(), [this] {
        PathingController* path = _pathing.Get();
        return path && path->InRangeOfWaypoint(transform()->position());
    });
    machine.AddTransition(_lookAtPointState.get(), _pathingState.get(), [this] { return FinishedLooking(); });
    machine.AddAnyTransition(_moveToState.get(), [this] { return IsComplete(); });
    machine.AddAnyTransition(_lookAtPlayerState.get(), [this] { return NoticesPlayer(); });
    machine.AddTransition(_lookAtPlayerState.get(), _outrageState.get(), [this] { return Flee(); });
    machine.AddTransition(_lookAtPlayerState.get(), _pathingState.get(), [this] {
        AwarenessController* awareness = _awareness.Get();
        return awareness && awareness->State() == AwarenessState::UNAWARE;
    });
    machine.AddTransition(_outrageState.get(), _moveToExit.get(), [this] { return _exiting && _outrageState->IsFinished(); });
    machine.AddTransition(_moveToExit.get(), _moveToState.get(), [this] { return ReachedExit(); });
}

// --- conditions ---

bool InTheBagShopper::FinishedLooking() {
    PathingController* path = _pathing.Get();
    if (!_lookAtPointState->IsDone || !path) return false;
    // With four points, indexes 0 to 2 move the path on and resume walking. At index 3 the path is
    // reset, its completion is no longer listened to and the next path is asked for, while false
    // keeps this transition from being taken on that check.
    if (path->CurrentIndex < path->Count() - 1) {
        path->SetToNextPathpoint();
        return true;
    }
    path->Reset();
    _pathComplete.Reset();
    ReadyForNextPath.Raise(this);
    return false;
}

// A completed path waits in _complete until the meter is back at UNAWARE, so an alerted shopper
// does not set off for the next path. The target is read from _pathing only now, which picks up a
// path handed over since the completion.
bool InTheBagShopper::IsComplete() {
    // On its way out it walks no path, whatever its meter does meanwhile.
    if (_exiting || !_complete) return false;
    AwarenessController* awareness = _awareness.Get();
    if (awareness && awareness->State() != AwarenessState::UNAWARE) return false;
    PathingController* path = _pathing.Get();
    _moveToState->UpdateTarget(path ? path->transform() : nullptr);
    _complete = false;
    return true;
}

bool InTheBagShopper::NoticesPlayer() {
    // An outraged shopper has paid its penalty; a meter still at ALERT must not bring it back.
    if (_exiting) return false;
    AwarenessController* awareness = _awareness.Get();
    if (!awareness || awareness->State() != AwarenessState::ALERT) return false;
    if (GolfBag* bag = _golfBag.Get()) bag->Disable();
    return true;
}

// Compares world x alone: exits at -4, 7 and 7 give the second, since a tie keeps the earlier one.
// Empty references are passed over, and the result is null when no exit is left.
engine::Transform* InTheBagShopper::EasternmostExit() const {
    engine::Transform* best = nullptr;
    for (const auto& ref : _exits) {
        engine::Transform* exit = ref.Get();
        if (exit && (!best || exit->position().x > best->position().x)) best = exit;
    }
    return best;
}

// Checked only while the shopper looks at the player. Setting _exiting shuts NoticesPlayer and
// IsComplete until Init clears it, so neither can pull the shopper out of its flight and the
// penalty is taken once in a life.
bool InTheBagShopper::Flee() {
    AwarenessController* awareness = _awareness.Get();
    if (!awareness || awareness->State() != AwarenessState::AWARE) return false;
    _moveToExit->UpdateTarget(EasternmostExit());
    _exiting = true;
    awareness->HideUi();
    if (MinigameManager* run = MinigameManager::Instance.Get()) {
        WaypointEntity* marker = awareness->AwarenessUIEntity();
        // The points show at the awareness marker's target, or at the shopper itself when there is
        // no marker or it has no target.
        engine::Transform* where = marker && marker->Target() ? marker->Target() : transform();
        run->AddScore(AwardPoints::MinusMinor, where, StreakType::Lost, 1.0f);
    }
    return true;
}

bool InTheBagShopper::ReachedExit() {
    if (!_moveToExit->AtTarget()) return false;
    // Init replaces the machine, which is still being ticked here: it runs after the tick.
    _newLifePending = true;
    return true;
}

// --- paths and ticks ---

void InTheBagShopper::HandlePathComplete() {
    if (PathingController* path = _pathing.Get()) path->Reset();
    // Let go before the event is raised, so a subscription made by a handler is not the one
    // dropped.
    _pathComplete.Reset();
    ReadyForNextPath.Raise(this);
    _complete = true;
}

// Swaps the path without rebuilding the machine, so the current state carries on. The states may
// not exist yet when this comes before the first Init, hence the tests. With no subscription left,
// the end of such a path is met in FinishedLooking.
void InTheBagShopper::SetPathingController(PathingController* path) {
    _pathComplete.Reset();
    _pathing = path;
    if (_moveToState) _moveToState->UpdateTarget(path ? path->transform() : nullptr);
    if (_pathingState) _pathingState->UpdatePathingController(path);
    if (_lookAtPointState) _lookAtPointState->UpdatePathingController(path);
}

// The character's movement is told separately, because the flag only makes this component's Tick
// return early.
void InTheBagShopper::Pause() {
    if (game::Character* character = _character.Get(); character && character->GetMovement()) character->GetMovement()->Pause(true);
    _pause = true;
}

void InTheBagShopper::Unpause() {
    if (game::Character* character = _character.Get(); character && character->GetMovement()) character->GetMovement()->Pause(false);
    _pause = false;
}

void InTheBagShopper::Tick() {
    if (_pause) return;
    if (_stateMachine && _stateMachine->CurrentState()) _stateMachine->Tick();
    // Comes after the machine's tick and before the meter's, so the new life begins in the same
    // frame with the meter already reset.
    if (_newLifePending) Init(_pathing.Get());
    if (GolfBag* bag = _golfBag.Get()) bag->Tick();
    if (AwarenessController* awareness = _awareness.Get()) awareness->Tick();
}

std::string InTheBagShopper::CurrentState() const {
    // The state is recognised by its address, so a state added to BuildStates reads as
    // UnknownState until it gets a line here.
    const qvtools::statemachine::IState* state = _stateMachine ? _stateMachine->CurrentState() : nullptr;
    if (!state) return {};
    if (state == _moveToState.get()) return "MoveToStartState";
    if (state == _pathingState.get()) return "PathingState";
    if (state == _lookAtPointState.get()) return "LookAtPointState";
    if (state == _lookAtPlayerState.get()) return "LookAtPlayerState";
    if (state == _outrageState.get()) return "OutrageState";
    if (state == _moveToExit.get()) return "MoveToExitState";
    return "UnknownState";
}

}  // namespace game
