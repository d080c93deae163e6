/*
 * Declares a quest section that pairs one panel for the current quest with a container for rows of
 * finished quests. The panel, the container and the row template are supplied through Fields,
 * while the quests, layout references and subscriptions are run-time state that Fields does not
 * list. Layout work is split between RebuildCanvas and the routine TakeLayout.
 */
#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Subscription.h"
#include "engine/routines/Routine.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "progression/quest_views/CurrentQuestView.h"
#include "progression/quest_views/QuestSectionView.h"

#include <string>
#include <vector>

namespace game {

/// The world tab: the quest of the chain under way and the finished ones by name.
class WorldQuestSectionView : public QuestSectionView {
public:
    CurrentQuestView* CurrentQuestPanel() const { return currentQuestViewView.Get(); }
    // Returned by value, so changing the result leaves the view's own list alone.
    std::vector<Quest*> CompletedQuests() const;

    void Bind() override;
    void AddCompletedQuest(Quest* quest);
    void SetCurrentQuest(Quest* quest);
    void QuestAdded(Quest* quest);
    void CheckCompleted();
    void RebuildCanvas();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    template <class F>
    void Fields(F& f) {
        // The base section's fields go first, so this view adds to them instead of replacing them.
        QuestSectionView::Fields(f);
        f("currentQuestViewView", currentQuestViewView);
        f("_completedQuestContainer", _completedQuestContainer);
        f("_completedQuestTemplate", _completedQuestTemplate);
    }

private:
    engine::Routine TakeLayout();

    engine::Ref<CurrentQuestView> currentQuestViewView;
    engine::Ref<engine::Transform> _completedQuestContainer;
    /// The completed-quest row prefab.
    std::string _completedQuestTemplate;

    // Held as an asset reference, like the finished quests below, whereas the scene objects above
    // use Ref.
    engine::AssetRef<Quest> _currentQuest;
    std::vector<engine::AssetRef<Quest>> _completedQuests;
    engine::Ref<engine::RectTransform> _rectTransform;
    std::vector<engine::Ref<engine::ContentSizeFitter>> _contentSizeFitters;

    engine::Subscription _questAdded;
    engine::Subscription _dataBound;
    engine::Subscription _visible;
    engine::Subscription _currentChanged;
};

}  // namespace game
