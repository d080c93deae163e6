#pragma once

#include <string>

namespace qvtools::statemachine {

/// A state the machine can be in. The machine calls OnEnter when it switches to the state,
/// Tick once per machine tick while it is current, and OnExit when it switches away.
class IState {
public:
    virtual ~IState() = default;

    virtual void OnEnter() = 0;
    virtual void Tick() = 0;
    virtual void OnExit() = 0;

    /// The state's text form, used in the machine's debug log. By default the type name
    /// without its namespaces ("Idle" for game::npc::Idle).
    virtual std::string ToString() const;

protected:
    IState() = default;
    IState(const IState&) = default;
    IState& operator=(const IState&) = default;
};

}  // namespace qvtools::statemachine
