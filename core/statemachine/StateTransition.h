#pragma once

#include <functional>

namespace qvtools::statemachine {

class IState;

/// One guarded edge of a machine. The states belong to the machine's owner, which keeps them
/// alive for as long as the machine lives; the transition only points at them. From is null
/// for an edge that leaves any state.
struct StateTransition {
    IState* From;
    IState* To;
    std::function<bool()> Condition;
};

}  // namespace qvtools::statemachine
