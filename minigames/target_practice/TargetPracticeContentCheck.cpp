/*
 * Runs the shared minigame content check for TargetPracticeManager over the given content store
 * and returns the problems as strings.
 */
#include "minigames/target_practice/TargetPracticeContentCheck.h"

#include "flow/minigame/MinigameContentCheck.h"
#include "minigames/target_practice/TargetPracticeManager.h"

namespace game {

std::vector<std::string> TargetPracticeContentCheck::Run(engine::ContentStore& content) {
    return MinigameContentCheck::Run<TargetPracticeManager>(content, "target practice");
}

}  // namespace game
