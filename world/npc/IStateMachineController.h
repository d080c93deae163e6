#pragma once

namespace game {

/// Something that runs a state machine its owner builds and ticks.
class IStateMachineController {
public:
    virtual ~IStateMachineController() = default;
    virtual void Init() = 0;
    virtual void Tick() = 0;
};

}  // namespace game
