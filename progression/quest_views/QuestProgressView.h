#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Subscription.h"
#include "engine/routines/Routine.h"
#include "engine/ui/RectTransform.h"
#include "flow/ui/UIView.h"
#include "progression/quest_views/QuestCard.h"
#include "progression/quests/Quest.h"

#include <deque>
#include <string>
#include <vector>

namespace game {

/// The quest tracker on the zone HUD: a card per tracked quest that slides in when the quest
/// changes. Cards wait in a queue and one display pass takes at most `_maxCardsShown` of them,
/// only while the HUD is on screen.
class QuestProgressView : public engine::Component {
public:
    int CardsShowing() const { return _cardsShowing; }
    size_t QueuedCards() const { return _cardsToShow.size(); }
    std::vector<Quest*> TrackedQuests() const;
    std::vector<QuestCard*> Cards() const;

    void AddActiveQuest(Quest* quest);
    void OnQuestAdded(Quest* quest);
    void OnResetQuests();
    void ShowCards();
    void AddToQueue(QuestCard* card);
    void OnCardRemoved();
    void RebuildCanvas();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_uiView", _uiView);
        f("_questListTransform", _questListTransform);
        f("_cardTemplate", _cardTemplate);
        f("_maxCardsShown", _maxCardsShown);
    }

private:
    bool Tracks(const Quest* quest) const;
    bool ScreenVisible() const;
    QuestCard* MakeCard();
    engine::Routine DisplayPass();

    engine::Ref<game::UIView> _uiView;
    engine::Ref<engine::Transform> _questListTransform;
    /// The card prefab.
    std::string _cardTemplate;
    int _maxCardsShown = 3;

    std::vector<engine::AssetRef<Quest>> _activeQuests;
    engine::Ref<engine::RectTransform> _rectTransform;
    std::deque<engine::Ref<QuestCard>> _cardsToShow;
    int _cardsShowing = 0;

    engine::Subscription _visible;
    engine::Subscription _questAdded;
    engine::Subscription _resetQuests;
    std::vector<engine::Subscription> _cardEvents;
};

}  // namespace game
