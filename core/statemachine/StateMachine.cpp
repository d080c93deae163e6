/*
 * Runs guarded transitions between states that the owner supplies. Tick looks for the first
 * transition that holds, hands its target to SetState and then ticks whatever state is current, so
 * a newly entered state is ticked in the same call.
 */
#include "core/statemachine/StateMachine.h"

#include "engine/Log.h"

#include <utility>

namespace qvtools::statemachine {

void StateMachine::AddTransition(IState* from, IState* to, std::function<bool()> condition) {
    if (!IsComplete("AddTransition", to, condition)) return;
    _stateTransitions.push_back({from, to, std::move(condition)});
}

void StateMachine::AddAnyTransition(IState* to, std::function<bool()> condition) {
    if (!IsComplete("AddAnyTransition", to, condition)) return;
    _anyStateTransitions.push_back({nullptr, to, std::move(condition)});
}

void StateMachine::SetState(IState* state) {
    if (state == _currentState) return;
    if (!state) {
        engine::Log::Error("StateMachine.SetState: null state refused, staying in the current state");
        return;
    }
    // The order matters to callbacks: during OnExit the old state is still current, and during
    // OnEnter the new one already is. Subscribers hear of the change only after OnEnter has
    // returned.
    _previousState = _currentState;
    if (_currentState) _currentState->OnExit();
    _currentState = state;
    if (Debugging) engine::Log::Info("Changed to state {}", state->ToString());
    state->OnEnter();
    if (OnStateChanged.HasSubscribers()) OnStateChanged.Raise(state);
}

void StateMachine::Tick() {
    // To is read before SetState runs, so an OnEnter that adds transitions is safe.
    if (const StateTransition* transition = FindTransition()) SetState(transition->To);
    if (_currentState) _currentState->Tick();
}

// The result points into one of the lists, so it's valid only until a transition is added.
const StateTransition* StateMachine::FindTransition() const {
    // By reference: copying a transition would copy its condition, and Tick allocates nothing.
    for (const StateTransition& transition : _anyStateTransitions) {
        if (transition.Condition()) return &transition;
    }
    for (const StateTransition& transition : _stateTransitions) {
        // The source is compared first, so conditions belonging to other states aren't run.
        if (transition.From == _currentState && transition.Condition()) return &transition;
    }
    return nullptr;
}

bool StateMachine::IsComplete(const char* caller, IState* to, const std::function<bool()>& condition) {
    if (!to) {
        engine::Log::Error("StateMachine.{}: transition without a target state ignored", caller);
        return false;
    }
    // Calling an empty std::function throws, so it's refused here rather than failing in a later
    // Tick.
    if (!condition) {
        engine::Log::Error("StateMachine.{}: transition without a condition ignored", caller);
        return false;
    }
    return true;
}

}  // namespace qvtools::statemachine
