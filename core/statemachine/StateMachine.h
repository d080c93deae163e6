#pragma once

#include "core/statemachine/IState.h"
#include "core/statemachine/StateTransition.h"
#include "engine/events/Event.h"

#include <functional>
#include <vector>

namespace qvtools::statemachine {

/// A small finite state machine driven by its owner: the owner adds guarded transitions,
/// picks the starting state with SetState and calls Tick once per frame. Each Tick fires at
/// most one transition, then ticks the current state.
///
/// The machine owns no states; they belong to the owner and must outlive the machine.
/// Conditions run every tick until one holds, so keep them cheap; they must not add
/// transitions (the lists are being walked then). Main thread only. A Tick that changes
/// nothing allocates nothing.
class StateMachine {
public:
    /// Raised after each change, with the state just entered.
    engine::Event<IState*> OnStateChanged;
    /// When true, every change is logged at info level.
    bool Debugging = false;

    /// Adds a transition out of `from`, tried in the order added. A null `from` matches only
    /// while no state has been entered yet.
    void AddTransition(IState* from, IState* to, std::function<bool()> condition);
    /// Adds a transition out of any state; these are tried first, in the order added, and
    /// win even when they lead to the current state.
    void AddAnyTransition(IState* to, std::function<bool()> condition);

    /// Switches to `state` at once; switching to the current state does nothing.
    void SetState(IState* state);
    /// Fires the first transition whose condition holds, then ticks the current state.
    void Tick();

    IState* CurrentState() const { return _currentState; }
    IState* PreviousState() const { return _previousState; }

private:
    const StateTransition* FindTransition() const;
    static bool IsComplete(const char* caller, IState* to, const std::function<bool()>& condition);

    std::vector<StateTransition> _stateTransitions;
    std::vector<StateTransition> _anyStateTransitions;
    IState* _currentState = nullptr;
    IState* _previousState = nullptr;
};

}  // namespace qvtools::statemachine
