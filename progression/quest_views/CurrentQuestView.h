#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Subscription.h"
#include "engine/ui/Text.h"
#include "progression/quest_views/QuestObjectiveElement.h"
#include "progression/quests/Quest.h"

#include <string>
#include <vector>

namespace game {

/// The world tab's panel: the world quest under way with the objectives of every step done so
/// far and of the step in progress, newest on top.
class CurrentQuestView : public engine::Component {
public:
    static constexpr const char* kAllMissionsDone = "You've Completed All Missions";

    Quest* BoundQuest() const { return _quest.Get(); }
    std::vector<QuestObjectiveElement*> Rows() const;

    /// Shows the quest (the panel hides itself for none).
    void Bind(Quest* quest);
    /// The chain is finished: no rows, the closing line, no description.
    void SetComplete();
    /// Refreshes the rows, and adds the next step's once the quest moves on.
    void UpdateSteps();
    /// Rows for the objectives of the current step not yet shown.
    void AddCurrentObjectives();

    void OnDestroy() override { _questChanged.Reset(); }

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_questNameLabel", _questNameLabel);
        f("_descriptionLabel", _descriptionLabel);
        f("_objectiveContainer", _objectiveContainer);
        f("_objectiveTemplate", _objectiveTemplate);
    }

private:
    void ClearRows();
    bool HasRowFor(const Objective* objective) const;

    engine::Ref<engine::Text> _questNameLabel;
    engine::Ref<engine::Text> _descriptionLabel;
    engine::Ref<engine::Transform> _objectiveContainer;
    /// The row prefab.
    std::string _objectiveTemplate;

    std::vector<engine::Ref<QuestObjectiveElement>> _objectives;
    engine::AssetRef<Quest> _quest;
    const QuestStep* _currentStep = nullptr;
    engine::Subscription _questChanged;
};

}  // namespace game
