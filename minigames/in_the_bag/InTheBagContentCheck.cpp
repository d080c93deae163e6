/*
 * Checks in-the-bag scenes by passing InTheBagManager and a single minigame name to the shared
 * MinigameContentCheck templates, so the check of one scene and the check of them all look for the
 * same manager.
 */
#include "minigames/in_the_bag/InTheBagContentCheck.h"

#include "flow/minigame/MinigameContentCheck.h"
#include "minigames/in_the_bag/InTheBagManager.h"

namespace game {

namespace {

constexpr const char* kMinigame = "in-the-bag";

}  // namespace

std::vector<std::string> InTheBagContentCheck::RunScene(engine::ContentStore& content, const std::string& scene) {
    return MinigameContentCheck::RunScene<InTheBagManager>(content, scene, kMinigame);
}

std::vector<std::string> InTheBagContentCheck::Run(engine::ContentStore& content) {
    return MinigameContentCheck::Run<InTheBagManager>(content, kMinigame);
}

}  // namespace game
