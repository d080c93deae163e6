/*
 * Offers a quest on trigger entry by passing it to QuestManager::AddQuest. The collider stays on
 * after a quest is given; entering again changes nothing while that quest is active, because
 * AddQuest ignores it.
 */
#include "progression/quests/QuestGiver.h"

#include "core/game/PlayerTag.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"
#include "progression/quests/QuestManager.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(QuestGiver);

void QuestGiver::Start() {
    QuestManager* quests = QuestManager::Instance.Get();
    if (!quests || !quests->IsActive(_quest.Get())) return;
    if (auto* trigger = gameObject()->GetComponent<engine::Collider>()) trigger->SetEnabled(false);
}

void QuestGiver::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag(kPlayerTag)) GiveQuest();
}

void QuestGiver::GiveQuest() {
    // A flag that does not resolve counts as unmet, so one missing asset blocks the giver.
    const bool ready = std::all_of(_requiredQuests.begin(), _requiredQuests.end(),
                                   [](const auto& flag) { return flag.Get() && flag->Value(); });
    QuestManager* quests = QuestManager::Instance.Get();
    if (ready && quests) quests->AddQuest(_quest.Get());
}

}  // namespace game
