/*
 * Switches a character between watching the player and laughing, using a two-state machine. The
 * overlay's FinishedPlacing event schedules a delayed trigger, which the first transition waits
 * for. A quiet close raises no such event and so causes no laugh.
 */
#include "minigames/in_the_bag/InTheBagPrankel.h"

#include "engine/serialization/Register.h"
#include "engine/util/Random.h"
#include "minigames/in_the_bag/InTheBagClubController.h"
#include "world/character/Movement.h"

namespace game {

ENGINE_COMPONENT(InTheBagPrankel);

void InTheBagPrankel::Init() {
    _stateMachine = std::make_unique<qvtools::statemachine::StateMachine>();
    game::Player* player = Player();
    _lookAtPlayer = std::make_unique<LookAtState>(Character(), player ? player->transform() : nullptr);
    _laughState = std::make_unique<ReactionState>(Character(), CharacterReaction::Laugh, kLaughHold);
    _stateMachine->AddTransition(_lookAtPlayer.get(), _laughState.get(), [this] { return ShouldTrigger; });
    _stateMachine->AddTransition(_laughState.get(), _lookAtPlayer.get(), [this] {
        // Testing this condition also clears the trigger, so the return to watching does not start
        // the laugh again at once. The laugh ends when the movement delay is over, or immediately
        // if there is no character or movement to ask.
        ShouldTrigger = false;
        game::Character* character = Character();
        Movement* movement = character ? character->GetMovement() : nullptr;
        return !movement || !movement->MoveDelay();
    });
    _stateMachine->SetState(_lookAtPlayer.get());
}

bool InTheBagPrankel::Laughing() const { return _stateMachine && _laughState && _stateMachine->CurrentState() == _laughState.get(); }

void InTheBagPrankel::OnEnable() {
    _finishedPlacing = InTheBagClubController::FinishedPlacing.Subscribe(this, [this] { HandleLaugh(); });
}

void InTheBagPrankel::OnDisable() { _finishedPlacing.Reset(); }

// The method is called by name, so the text has to match it.
void InTheBagPrankel::HandleLaugh() { Invoke("Trigger", engine::Random::Range(0.0f, kMaxLaughDelay)); }

}  // namespace game
