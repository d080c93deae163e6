/*
 * Forwards both content checks, the one given a scene and the one without, to the shared minigame
 * templates, fixing the manager type and the minigame's name so that the two agree.
 */
#include "minigames/hide_and_seek/HideAndSeekContentCheck.h"

#include "flow/minigame/MinigameContentCheck.h"
#include "minigames/hide_and_seek/HideAndSeekManager.h"

namespace game {

namespace {

constexpr const char* kMinigame = "hide-and-seek";

}  // namespace

std::vector<std::string> HideAndSeekContentCheck::RunScene(engine::ContentStore& content, const std::string& scene) {
    return MinigameContentCheck::RunScene<HideAndSeekManager>(content, scene, kMinigame);
}

std::vector<std::string> HideAndSeekContentCheck::Run(engine::ContentStore& content) {
    return MinigameContentCheck::Run<HideAndSeekManager>(content, kMinigame);
}

}  // namespace game
