#pragma once

#include "core/statemachine/IState.h"

#include <functional>
#include <string>

namespace game {

/// Runs an action on entry and then counts the frame time up to its duration. The count is
/// not cleared on exit, so a finished state stays finished until it is entered again.
class ActionState : public qvtools::statemachine::IState {
public:
    ActionState(std::function<void()> action, float duration, std::string name = "Action")
        : _action(std::move(action)), _duration(duration), _name(std::move(name)) {}

    void OnEnter() override;
    void Tick() override;
    void OnExit() override {}
    bool IsFinished() const { return _duration <= _timer; }
    float Timer() const { return _timer; }
    std::string ToString() const override { return _name; }

private:
    std::function<void()> _action;
    float _duration;
    float _timer = 0.0f;
    std::string _name;
};

}  // namespace game
