/*
 * Ties the shared minigame content check to the pin pool manager type and one label, so that a
 * check of a named scene and a check without one both return their problems as text.
 */
#include "minigames/pin_pool/PinPoolContentCheck.h"

#include "flow/minigame/MinigameContentCheck.h"
#include "minigames/pin_pool/PinPoolMinigameManager.h"

namespace game {

namespace {

constexpr const char* kMinigame = "pin pool";

}  // namespace

std::vector<std::string> PinPoolContentCheck::RunScene(engine::ContentStore& content, const std::string& scene) {
    return MinigameContentCheck::RunScene<PinPoolMinigameManager>(content, scene, kMinigame);
}

std::vector<std::string> PinPoolContentCheck::Run(engine::ContentStore& content) {
    return MinigameContentCheck::Run<PinPoolMinigameManager>(content, kMinigame);
}

}  // namespace game
