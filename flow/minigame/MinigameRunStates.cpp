/*
 * Turns the run states' enter, tick and exit calls into steps of the shared manager, and resets
 * its Play and Replay flags along the way.
 */
#include "flow/minigame/MinigameRunStates.h"

#include "flow/minigame/MinigameManager.h"

namespace game {

void MinigameTutorialState::OnEnter() {
    _manager.Play = false;
    _manager.EnterTutorial();
}

void MinigameTutorialState::OnExit() { _manager.Play = false; }

void MinigameIntroState::OnEnter() { _manager.Intro(); }

void MinigameIntroState::OnExit() { _manager.ExitIntro(); }

void MinigameGameplayState::OnEnter() { _manager.EnterGameplay(); }

void MinigameGameplayState::Tick() { _manager.Gameplay(); }

void MinigameGameplayState::OnExit() {
    _manager.ExitGameplay();
    // Cleared after ExitGameplay, which can therefore still read Replay as it stood during play.
    _manager.Replay = false;
}

void MinigameCompleteState::OnEnter() { _manager.EnterComplete(); }

void MinigameCompleteState::OnExit() { _manager.ExitComplete(); }

}  // namespace game
