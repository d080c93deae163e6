#pragma once

#include "engine/core/Ref.h"
#include "progression/quests/RunTracker.h"

#include <vector>

namespace game {

class QuestProgressionComponent;
class SceneInfo;

/// Counts each different minigame finished while its quest component is on its objective.
/// The games seen are remembered only while the game runs, so after a restart every game
/// counts again.
class TrackUniqueGamesPlayed : public RunTracker {
public:
    template <class F>
    void Fields(F& f) {
        RunTracker::Fields(f);
        f("UniqueGamesQuest", _uniqueGamesQuest);
    }

protected:
    void RunCompleted() override;

private:
    engine::Ref<QuestProgressionComponent> _uniqueGamesQuest;
    std::vector<engine::Ref<SceneInfo>> _previousGames;
};

}  // namespace game
