/*
 * Forwards to the shared minigame check with TobbinsMower as the manager type, for one scene or
 * the whole build list, so the rules themselves lie in TobbinsMower::ContentProblems.
 */
#include "minigames/mower/MowerContentCheck.h"

#include "flow/minigame/MinigameContentCheck.h"
#include "minigames/mower/TobbinsMower.h"

namespace game {

namespace {

constexpr const char* kMinigame = "mower";

}  // namespace

std::vector<std::string> MowerContentCheck::RunScene(engine::ContentStore& content, const std::string& scene) {
    return MinigameContentCheck::RunScene<TobbinsMower>(content, scene, kMinigame);
}

std::vector<std::string> MowerContentCheck::Run(engine::ContentStore& content) {
    return MinigameContentCheck::Run<TobbinsMower>(content, kMinigame);
}

}  // namespace game
