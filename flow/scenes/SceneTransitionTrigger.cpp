#include "flow/scenes/SceneTransitionTrigger.h"

#include "engine/serialization/TypeRegistry.h"
#include "flow/scenes/SceneTransitionManager.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(SceneTransitionTrigger);

std::vector<SceneInfo*> SceneTransitionTrigger::TargetSceneInfos() const {
    std::vector<SceneInfo*> out;
    for (const auto& ref : _targetSceneInfos) out.push_back(ref.Get());
    return out;
}

bool SceneTransitionTrigger::LeadsTo(const SceneInfo* scene) const {
    return scene && std::any_of(_targetSceneInfos.begin(), _targetSceneInfos.end(), [&](const auto& ref) { return ref.Get() == scene; });
}

engine::Routine SceneTransitionTrigger::MoveTo(engine::Transform* location, SceneInfo* targetScene) {
    engine::Ref<SceneInfo> target = targetScene;
    engine::Ref<BaseMovement> player = _player;
    if (BaseMovement* mover = player.Get()) mover->MoveTransition(location, true);
    co_await engine::Wait::Until([player] { return !player || player->Transition(); });
    LoadScene(target.Get());
}

void SceneTransitionTrigger::LoadScene(SceneInfo* targetScene) {
    if (SceneTransitionManager* manager = SceneTransitionManager::Instance.Get()) manager->LoadScene(targetScene, 0);
}

}  // namespace game
