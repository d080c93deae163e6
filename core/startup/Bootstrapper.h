#pragma once

namespace game {

/// Creates the two persistent roots of the game from content when they are missing.
class Bootstrapper {
public:
    /// Instantiates "GAME MANAGER" when no active GameManager exists, then "UI MANAGER" when
    /// no active UIManager exists, each waited for at once.
    static void Initialize();
    /// The start hook: runs once before the first scene's objects wake and creates the roots at
    /// once unless the game starts in the start-up scene (whose name begins with "Startup").
    static void Inject();
};

}  // namespace game
