#pragma once

#include <string>

namespace game {

class MinigameManager;

/// Asks the manager's ContentProblems with the current scene's description; when there are
/// any, logs each and "<minigame> '<name>' is refused: its scene is not complete" and returns
/// true: a manager's Start that gets true starts no run.
bool RefusesIncompleteScene(const MinigameManager& manager, const std::string& minigame);

}  // namespace game
