/*
 * Adds a finished run's score and a count of one to two counters, each skipped on its own when
 * unassigned.
 */
#include "progression/quests/TrackTotalDailies.h"

#include "engine/serialization/Register.h"
#include "flow/minigame/MinigameManager.h"
#include "progression/quests/QuestManager.h"

namespace game {

ENGINE_COMPONENT(TrackTotalDailies);

void TrackTotalDailies::RunCompleted() {
    MinigameManager* run = MinigameManager::Instance.Get();
    QuestManager* quests = QuestManager::Instance.Get();
    // A missing quest manager or flag counts as switched off, so neither counter moves.
    BoolGameFlag* enabled = quests ? quests->QuestsEnabledFlag() : nullptr;
    if (!run || !enabled || !enabled->Value()) return;
    if (IntGameFlag* total = _totalScoresFlag.Get()) total->Modify(run->TotalScore());
    if (IntGameFlag* games = _gamesPlayed.Get()) games->Modify(1);
}

}  // namespace game
