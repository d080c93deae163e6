#include "progression/quests/QuestManager.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/TypeRegistry.h"

namespace game {

ENGINE_COMPONENT(QuestManager);

void QuestManager::Awake() {
    if (!Instance) {
        Instance = this;
    } else {
        engine::Object::Destroy(gameObject());
    }
}

Quest* QuestManager::CurrentWorldQuest() const {
    return _worldQuestIndex < _worldQuests.size() ? _worldQuests[_worldQuestIndex].Get() : nullptr;
}

}  // namespace game
