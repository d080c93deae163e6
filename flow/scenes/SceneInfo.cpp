/*
 * Holds the scene description's derived answers, worked out afresh on each call from its fields
 * and the flag's current value.
 */
#include "flow/scenes/SceneInfo.h"

#include "engine/serialization/Register.h"
#include "engine/util/Invariant.h"

namespace game {

ENGINE_ASSET(SceneInfo);

namespace {
constexpr size_t kNewTutorialPages = 3;
}  // namespace

SceneInfo::SceneInfo() : _tutorialSteps(kNewTutorialPages) {}

bool SceneInfo::Unlocked() const {
    BoolGameFlag* flag = _requirementFlag.Get();
    return !flag || flag->Value();
}

std::string SceneInfo::DisplayName() const {
    if (engine::Invariant::TrimBlanks(_displayName).empty()) return name();
    return _displayName;
}

bool SceneInfo::IsMinigame() const {
    // The tutorial switch alone makes this true, so even a Zone counts once it is on.
    return _sceneType == game::SceneType::Minigame || _sceneType == game::SceneType::Punishment || _enableTutorial;
}

}  // namespace game
