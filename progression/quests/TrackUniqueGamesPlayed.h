#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"

#include <vector>

namespace game {

class QuestProgressionComponent;
class SceneInfo;

/// Counts each different minigame finished while its quest component is on its objective.
/// The games seen are remembered only while the game runs, so after a restart every game
/// counts again.
class TrackUniqueGamesPlayed : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("UniqueGamesQuest", _uniqueGamesQuest);
    }

private:
    void RunCompleted();

    engine::Ref<QuestProgressionComponent> _uniqueGamesQuest;
    std::vector<engine::Ref<SceneInfo>> _previousGames;
    engine::Subscription _runComplete;
};

}  // namespace game
