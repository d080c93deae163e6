#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/events/Subscription.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Button.h"
#include "flow/ui/MessageView.h"
#include "flow/ui/UIView.h"
#include "flow/ui/ViewConfig.h"
#include "progression/quest_views/QuestSection.h"
#include "progression/quest_views/ViewParts.h"
#include "progression/quests/Quest.h"

#include <memory>
#include <vector>

namespace game {

/// The quest log: four tabs (daily 0, world 1, challenges 2, login bonus 3), the button that
/// opens it with its badge, a badge per tab while completed quests wait to be claimed, and a
/// one-time chain of tool tips that walks the player through the tabs.
class QuestView : public engine::Component {
public:
    static constexpr size_t kDailyTab = 0;
    static constexpr size_t kWorldTab = 1;
    static constexpr size_t kChallengesTab = 2;
    static constexpr size_t kLoginTab = 3;

    const std::vector<QuestSection>& Sections() const { return _questSections; }
    const QuestSection* CurrentSection() const { return _currentQuestSection; }
    std::vector<Quest*> DailyQuestsToClaim() const { return viewparts::Live(_dailyQuestsToClaim); }
    std::vector<Quest*> AchievementQuestsToClaim() const { return viewparts::Live(_achievementsQuestsToClaim); }
    std::vector<Quest*> LoginQuestsToClaim() const { return viewparts::Live(_loginQuestsToClaim); }

    void ShowQuestLog();
    void Show();
    void Close();
    /// None: the first tab. A tab already on screen is left alone.
    void SelectSubView(const QuestSection* section);
    /// Opens the log on one tab, with the tabs locked.
    void ShowChallenges(int index);
    void ShowToolTipDaily();
    void ShowToolTipWorld();
    void ShowToolTipAchievement();
    void ShowToolTipBonus();

    void QuestsAvailable();
    void CheckQuestCompleted(Quest* quest);
    void UpdateQuestCompleted(Quest* quest);
    void HandleClaimedQuest(Quest* quest);
    void SetNotifications();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_uiView", _uiView);
        f("_questLogButton", _questLogButton);
        f("_closeButton", _closeButton);
        f("_questSections", _questSections);
        f("_selectedColor", _selectedColor);
        f("_notification", _notification);
        f("_dailyTooltip", _dailyTooltip);
        f("_worldQuestPointer", _worldQuestPointer);
        f("_worldTooltip", _worldTooltip);
        f("_achievementPointer", _achievementPointer);
        f("_achievementsTooltip", _achievementsTooltip);
        f("_loginPointer", _loginPointer);
        f("_loginBonusTooltip", _loginBonusTooltip);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("ShowQuestLog", &QuestView::ShowQuestLog);
        m("Show", &QuestView::Show);
        m("Close", &QuestView::Close);
        m("ShowChallenges", &QuestView::ShowChallenges);
        m("ShowToolTipDaily", &QuestView::ShowToolTipDaily);
    }

private:
    using Message = MessageView::Message;
    using QuestList = std::vector<engine::AssetRef<Quest>>;

    static bool Remove(QuestList& list, const Quest* quest);
    engine::Button* TabButton(size_t tab) const;
    void SetTabsInteractable(bool interactable);
    void TintTabs(const QuestSection* selected);
    engine::Routine RefreshRoutine();
    engine::Routine PointAfterSeen(std::shared_ptr<Message> message, engine::Ref<engine::GameObject> pointer);
    /// Hands the tool tip chain on: this tab's button stops showing its tip, the next one's
    /// starts, and the next tab's pointer shows once this tip has been closed.
    void PassToolTipOn(const std::shared_ptr<Message>& message, size_t fromTab, size_t toTab, void (QuestView::*next)(),
                       const engine::Ref<engine::GameObject>& pointer);
    static bool AlreadyShown(const std::shared_ptr<Message>& message);
    void WatchQuestsEnabled();

    engine::Ref<game::UIView> _uiView;
    engine::Ref<engine::Button> _questLogButton;
    engine::Ref<engine::Button> _closeButton;
    std::vector<QuestSection> _questSections;
    engine::Color _selectedColor = engine::Color::White();
    engine::Ref<engine::GameObject> _notification;
    std::shared_ptr<Message> _dailyTooltip = std::make_shared<Message>();
    engine::Ref<engine::GameObject> _worldQuestPointer;
    std::shared_ptr<Message> _worldTooltip = std::make_shared<Message>();
    engine::Ref<engine::GameObject> _achievementPointer;
    std::shared_ptr<Message> _achievementsTooltip = std::make_shared<Message>();
    engine::Ref<engine::GameObject> _loginPointer;
    std::shared_ptr<Message> _loginBonusTooltip = std::make_shared<Message>();

    const QuestSection* _currentQuestSection = nullptr;
    engine::AssetRef<ViewConfig> _previousView;
    QuestList _dailyQuestsToClaim;
    QuestList _achievementsQuestsToClaim;
    QuestList _loginQuestsToClaim;
    /// The tool tip each tab button also runs, by tab.
    std::vector<engine::AuthoredEvent<>::ListenerId> _toolTipListeners;

    engine::Subscription _dataBound;
    engine::Subscription _questsEnabled;
    engine::Subscription _questCompleted;
    engine::Subscription _questReset;
    engine::Subscription _questClaimed;
};

}  // namespace game
