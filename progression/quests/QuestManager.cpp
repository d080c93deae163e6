#include "progression/quests/QuestManager.h"

#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(QuestManager);

void QuestManager::Awake() {
    if (!Instance) {
        Instance = this;
        LoadQuests();
    } else {
        engine::Object::Destroy(gameObject());
    }
}

Quest* QuestManager::CurrentWorldQuest() const {
    return _worldQuestIndex < _worldQuestOrder.size() ? _worldQuestOrder[_worldQuestIndex].Get() : nullptr;
}

}  // namespace game

namespace game {

void QuestManager::LoadQuests() {
    auto operation = engine::ContentStore::Instance().LoadAssetsAsync("default");
    _allQuests.clear();
    for (engine::Asset* asset : operation->WaitForCompletion()) {
        if (auto* quest = dynamic_cast<Quest*>(asset)) _allQuests.emplace_back(quest);
    }
}

std::vector<Quest*> QuestManager::allQuests() const {
    std::vector<Quest*> out;
    for (const auto& ref : _allQuests) {
        if (Quest* quest = ref.Get()) out.push_back(quest);
    }
    return out;
}

int QuestManager::GetSceneQuestsCount(const SceneInfo* scene) const {
    int count = 0;
    if (!scene) return count;
    for (Quest* quest : allQuests()) count += quest->ChallengeLocation() == scene ? 1 : 0;
    return count;
}

int QuestManager::GetCompletedSceneQuestsCount(const SceneInfo* scene) const {
    int count = 0;
    if (!scene) return count;
    for (Quest* quest : allQuests()) count += quest->ChallengeLocation() == scene && quest->Completed() ? 1 : 0;
    return count;
}

}  // namespace game
