/*
 * Binds the shared minigame scene check to TotalTankMinigameManager. Both entry points pass the
 * same manager type and minigame name, and differ only in whether the caller names the scene.
 */
#include "minigames/total_tank/TotalTankContentCheck.h"

#include "flow/minigame/MinigameContentCheck.h"
#include "minigames/total_tank/TotalTankMinigameManager.h"

namespace game {

namespace {

constexpr const char* kMinigame = "total tank";

}  // namespace

std::vector<std::string> TotalTankContentCheck::RunScene(engine::ContentStore& content, const std::string& scene) {
    return MinigameContentCheck::RunScene<TotalTankMinigameManager>(content, scene, kMinigame);
}

std::vector<std::string> TotalTankContentCheck::Run(engine::ContentStore& content) {
    return MinigameContentCheck::Run<TotalTankMinigameManager>(content, kMinigame);
}

}  // namespace game
