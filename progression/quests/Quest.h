#pragma once

#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"
#include "engine/events/Event.h"
#include "progression/quests/QuestStep.h"
#include "progression/quests/QuestType.h"

#include <cstddef>
#include <vector>

namespace game {

class SceneInfo;

/// A quest: ordered steps of flag objectives with a kind and a saved record. Scene
/// descriptions name the quest completed once every challenge of their scene is done; a
/// challenge names the scene it counts for.
class Quest : public engine::Asset {
public:
    /// Raised after each progress check of the quest.
    engine::Event<> Changed;

    game::QuestType QuestType() const { return _questType; }
    /// The scene a challenge counts for, or none.
    SceneInfo* ChallengeLocation() const;
    const std::vector<QuestStep>& Steps() const { return _steps; }
    /// The step under way, or none once every step is done.
    const QuestStep* CurrentQuestStep() const;
    /// Every step is done.
    bool Completed() const { return CurrentQuestStep() == nullptr; }

    /// Meets every objective of every step: integer flags rise by the amount asked for,
    /// boolean ones turn true, and the quest advances as those flags change. A quest with no
    /// steps has nothing to meet.
    void Complete();
    /// The same for the objectives of the current step only.
    void CompleteStep();

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("QuestType", _questType);
        f("ChallengeLocation", _challengeLocation);
        f("Steps", _steps);
    }

private:
    game::QuestType _questType = game::QuestType::Default;
    engine::AssetRef<SceneInfo> _challengeLocation;
    std::vector<QuestStep> _steps;
    size_t _currentStep = 0;
};

}  // namespace game
