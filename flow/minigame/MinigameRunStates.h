/*
 * Splits a minigame's run into state objects that hold nothing but a reference to one manager,
 * which does the work when they are entered or left. Gameplay alone acts on a tick; the others
 * idle until something outside them changes the state.
 */
#pragma once

#include "core/statemachine/IState.h"

namespace game {

// A forward declaration is enough because the states only keep a reference here.
class MinigameManager;

/// The four states of a minigame's run. Each calls its manager's overridable steps, so a
/// minigame's own versions run.
class MinigameTutorialState : public qvtools::statemachine::IState {
public:
    explicit MinigameTutorialState(MinigameManager& manager) : _manager(manager) {}
    void OnEnter() override;
    void Tick() override {}
    void OnExit() override;

private:
    // Not owned: the manager must outlive the state.
    MinigameManager& _manager;
};

class MinigameIntroState : public qvtools::statemachine::IState {
public:
    explicit MinigameIntroState(MinigameManager& manager) : _manager(manager) {}
    void OnEnter() override;
    void Tick() override {}
    void OnExit() override;

private:
    MinigameManager& _manager;
};

class MinigameGameplayState : public qvtools::statemachine::IState {
public:
    explicit MinigameGameplayState(MinigameManager& manager) : _manager(manager) {}
    void OnEnter() override;
    void Tick() override;
    void OnExit() override;

private:
    MinigameManager& _manager;
};

class MinigameCompleteState : public qvtools::statemachine::IState {
public:
    explicit MinigameCompleteState(MinigameManager& manager) : _manager(manager) {}
    void OnEnter() override;
    void Tick() override {}
    void OnExit() override;

private:
    MinigameManager& _manager;
};

}  // namespace game
