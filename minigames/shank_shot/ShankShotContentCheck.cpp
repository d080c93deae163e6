/*
 * Hands the whole check to the shared template, which is given this minigame's manager type and a
 * readable label.
 */
#include "minigames/shank_shot/ShankShotContentCheck.h"

#include "flow/minigame/MinigameContentCheck.h"
#include "minigames/shank_shot/ShankShotMinigameManager.h"

namespace game {

std::vector<std::string> ShankShotContentCheck::Run(engine::ContentStore& content) {
    return MinigameContentCheck::Run<ShankShotMinigameManager>(content, "shank shot");
}

}  // namespace game
