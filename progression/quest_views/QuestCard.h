#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/quest_views/QuestObjectiveElement.h"
#include "progression/quests/Quest.h"

#include <string>
#include <vector>

namespace game {

/// One card of the quest tracker: the quest's title, its kind's icon and the rows of its
/// current step (with the step just finished, ticked, until the next change of step). It
/// slides in from the side, stays about six seconds and slides out again.
class QuestCard : public engine::Component {
public:
    /// The horizontal offset of a hidden card; a shown card sits at 0.
    static constexpr float kHiddenOffset = 300.0f;
    static constexpr float kShowDelay = 1.0f;
    static constexpr float kHideDelay = 6.0f;

    /// The card asks to be shown.
    engine::Event<QuestCard*> QueueCard;
    /// The card has finished hiding.
    engine::Event<> CardRemoved;

    Quest* BoundQuest() const { return _quest.Get(); }
    std::vector<QuestObjectiveElement*> Rows() const;
    std::vector<QuestObjectiveElement*> PreviousRows() const;

    virtual void Init();
    /// Slides out six seconds from now.
    virtual void Hide();
    /// Slides in a second from now, then hides; a challenge, or a daily still under way,
    /// is done at once instead.
    virtual void Show();

    void Bind(Quest* quest);
    void UpdateQuestProgress();
    void OnHideComplete();

    void Awake() override { Init(); }
    void OnDestroy() override { _questChanged.Reset(); }

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_questTitleLabel", _questTitleLabel);
        f("_questIcon", _questIcon);
        f("_objectiveTemplate", _objectiveTemplate);
        f("_objectiveContainer", _objectiveContainer);
        f("_hideSpeed", _hideSpeed);
        f("_hideEase", _hideEase);
        f("_showSpeed", _showSpeed);
        f("_showEase", _showEase);
    }

private:
    using RowList = std::vector<engine::Ref<QuestObjectiveElement>>;
    void SetAlpha(float alpha);
    void RebuildRows(const QuestStep* step);

    engine::Ref<engine::Text> _questTitleLabel;
    engine::Ref<engine::Image> _questIcon;
    /// The objective row prefab.
    std::string _objectiveTemplate;
    engine::Ref<engine::Transform> _objectiveContainer;
    float _hideSpeed = 0.2f;
    engine::Ease _hideEase = engine::Ease::Linear;
    float _showSpeed = 0.2f;
    engine::Ease _showEase = engine::Ease::Linear;

    RowList _objectives;
    RowList _previousObjectives;
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::AssetRef<Quest> _quest;
    const QuestStep* _currentStep = nullptr;
    bool _shouldShow = false;
    bool _completed = false;
    engine::Subscription _questChanged;
};

}  // namespace game
