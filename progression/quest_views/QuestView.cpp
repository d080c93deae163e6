/*
 * Runs the quest log along three lines. Quest events maintain lists of completed, unclaimed
 * quests, and SetNotifications derives the badges from those lists. ShowQuestLog, Show and
 * ShowChallenges open the log through UIManager, while tab changes go through SelectSubView. The
 * tool tip methods form a chain by moving an extra click listener from one tab button to the next.
 * A section's position in _questSections is its tab number, so the order of that list has to match
 * the tab constants.
 */
#include "progression/quest_views/QuestView.h"

#include "core/save/GamePersistence.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "flow/ui/UIManager.h"
#include "progression/quest_views/QuestSectionView.h"
#include "progression/quests/QuestManager.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(QuestView);

// ---- wiring ----

void QuestView::Awake() {
    // One slot per section, where 0 means no tool tip listener. PassToolTipOn indexes this list by
    // tab, so it has to be sized before a tip runs.
    _toolTipListeners.assign(_questSections.size(), 0);
    for (const QuestSection& section : _questSections) {
        // The click listener keeps the section's address, as _currentQuestSection does later, so
        // _questSections must not be resized or reordered after this.
        const QuestSection* tab = &section;
        if (engine::Button* button = section.Button.Get()) button->onClick.AddListener(this, [this, tab] { SelectSubView(tab); });
    }
    if (engine::Button* button = _questLogButton.Get()) button->onClick.AddListener(this, [this] { ShowQuestLog(); });
    if (engine::Button* button = _closeButton.Get()) button->onClick.AddListener(this, [this] { Close(); });
}

void QuestView::OnEnable() {
    _dataBound = GamePersistence::DataBound.Subscribe(this, [this] { QuestsAvailable(); });
    WatchQuestsEnabled();
    _questCompleted = Quest::QuestCompleted.Subscribe(this, [this](Quest* quest) { CheckQuestCompleted(quest); });
    _questReset = Quest::QuestReset.Subscribe(this, [this](Quest* quest) { UpdateQuestCompleted(quest); });
    _questClaimed = Quest::OnClaimed.Subscribe(this, [this](Quest* quest) { HandleClaimedQuest(quest); });
}

void QuestView::OnDisable() {
    _dataBound.Reset();
    _questsEnabled.Reset();
    _questCompleted.Reset();
    _questReset.Reset();
    _questClaimed.Reset();
}

void QuestView::WatchQuestsEnabled() {
    // QuestsAvailable calls this again, also from within this very subscription's callback, so an
    // active subscription is kept rather than replaced.
    if (_questsEnabled.IsActive()) return;
    QuestManager* manager = QuestManager::Instance.Get();
    if (BoolGameFlag* enabled = manager ? manager->QuestsEnabledFlag() : nullptr) {
        _questsEnabled = enabled->Changed.Subscribe(this, [this] { QuestsAvailable(); });
    }
}

// ---- badges ----

bool QuestView::Remove(QuestList& list, const Quest* quest) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& ref) { return ref.Get() == quest; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

void QuestView::QuestsAvailable() {
    // The quest manager may have come up after this view was enabled.
    WatchQuestsEnabled();
    QuestManager* manager = QuestManager::Instance.Get();
    BoolGameFlag* enabled = manager ? manager->QuestsEnabledFlag() : nullptr;
    // The button is locked when there is no manager, when the manager has no enabled flag, and
    // when that flag is false.
    if (engine::Button* button = _questLogButton.Get()) button->SetInteractable(enabled && enabled->Value());
    if (!manager) return;
    for (Quest* quest : manager->ActiveQuests()) CheckQuestCompleted(quest);
}

void QuestView::CheckQuestCompleted(Quest* quest) {
    if (quest && quest->Completed() && !quest->Claimed()) {
        QuestList* list = nullptr;
        switch (quest->QuestType()) {
        case QuestType::Daily: list = &_dailyQuestsToClaim; break;
        case QuestType::Login: list = &_loginQuestsToClaim; break;
        case QuestType::Challenges: list = &_achievementsQuestsToClaim; break;
        // Other kinds, World among them, are not collected and so light no badge.
        default: break;
        }
        // Held once: QuestsAvailable runs again on every write of the enabled flag, and one
        // claim must clear the badge.
        if (list && std::none_of(list->begin(), list->end(), [&](const auto& ref) { return ref.Get() == quest; })) {
            list->emplace_back(quest);
        }
    }
    SetNotifications();
}

void QuestView::UpdateQuestCompleted(Quest* quest) {
    // The quest leaves the list for its type whatever its state is now. A null quest is treated as
    // Default, so just the badges are redrawn.
    switch (quest ? quest->QuestType() : QuestType::Default) {
    case QuestType::Daily: Remove(_dailyQuestsToClaim, quest); break;
    case QuestType::Login: Remove(_loginQuestsToClaim, quest); break;
    case QuestType::Challenges: Remove(_achievementsQuestsToClaim, quest); break;
    default: break;
    }
    SetNotifications();
}

void QuestView::HandleClaimedQuest(Quest* quest) {
    // Tries the lists in turn and stops at the first that held the quest. CheckQuestCompleted
    // files a quest under a single type, so one hit is enough.
    if (!Remove(_achievementsQuestsToClaim, quest) && !Remove(_dailyQuestsToClaim, quest)) Remove(_loginQuestsToClaim, quest);
    SetNotifications();
}

void QuestView::SetNotifications() {
    auto badge = [this](size_t tab, bool shown) {
        // A log set up with fewer sections than there are tab constants skips the badges it lacks.
        if (tab >= _questSections.size()) return;
        if (engine::GameObject* notification = _questSections[tab].Notification.Get()) notification->SetActive(shown);
    };
    badge(kChallengesTab, !_achievementsQuestsToClaim.empty());
    badge(kDailyTab, !_dailyQuestsToClaim.empty());
    badge(kLoginTab, !_loginQuestsToClaim.empty());
    const bool any = !_achievementsQuestsToClaim.empty() || !_dailyQuestsToClaim.empty() || !_loginQuestsToClaim.empty();
    if (engine::GameObject* notification = _notification.Get()) notification->SetActive(any);
}

// ---- opening and switching ----

engine::Button* QuestView::TabButton(size_t tab) const {
    return tab < _questSections.size() ? _questSections[tab].Button.Get() : nullptr;
}

void QuestView::SetTabsInteractable(bool interactable) {
    for (const QuestSection& section : _questSections) {
        if (engine::Button* button = section.Button.Get()) button->SetInteractable(interactable);
    }
}

void QuestView::TintTabs(const QuestSection* selected) {
    for (const QuestSection& section : _questSections) {
        engine::Button* button = section.Button.Get();
        if (engine::Graphic* graphic = button ? button->targetGraphic() : nullptr) {
            // Sections are matched by address, so passing null turns every tab that has a graphic
            // white.
            graphic->SetColor(&section == selected ? _selectedColor : engine::Color::White());
        }
    }
}

void QuestView::ShowQuestLog() {
    UIManager* ui = UIManager::Instance.Get();
    if (!ui) return;
    // Taken before the transition, so that Close can return to the view the player came from.
    _previousView = ui->CurrentView();
    SetTabsInteractable(true);
    if (!_questSections.empty()) {
        if (QuestSectionView* first = _questSections.front().View.Get()) ui->TransitionView(first->UIView());
    }
}

// Leaves _previousView as it was, so a later Close returns to the view last recorded by
// ShowQuestLog or ShowChallenges.
void QuestView::Show() {
    TintTabs(nullptr);
    if (UIManager* ui = UIManager::Instance.Get()) ui->TransitionView(_uiView.Get(), [this] { SelectSubView(nullptr); });
    StartRoutine(RefreshRoutine());
}

void QuestView::ShowChallenges(int index) {
    UIManager* ui = UIManager::Instance.Get();
    if (!ui) return;
    _previousView = ui->CurrentView();
    // The tabs stay locked until ShowQuestLog unlocks them; Show does not touch them.
    SetTabsInteractable(false);
    ui->TransitionView(_uiView.Get(), [this, index] {
        // An index outside the list, such as -1, or 4 with four sections, opens the log without
        // choosing a tab. The negative test comes before the cast, which would turn -1 into a huge
        // number.
        if (index >= 0 && static_cast<size_t>(index) < _questSections.size()) SelectSubView(&_questSections[static_cast<size_t>(index)]);
    });
}

void QuestView::SelectSubView(const QuestSection* section) {
    if (_questSections.empty()) return;
    if (!section) {
        section = &_questSections.front();
    } else {
        QuestSectionView* view = section->View.Get();
        // This early exit covers an explicit choice only. With null the first tab is refreshed and
        // transitioned to even when it is already visible.
        if (view && view->UIView() && view->UIView()->IsVisible()) return;
    }
    _currentQuestSection = section;
    TintTabs(section);
    QuestSectionView* view = section->View.Get();
    if (!view) return;
    // Fills the tab before it appears; RefreshRoutine repeats this once the view is visible and
    // the canvases have been updated.
    view->Refresh();
    if (UIManager* ui = UIManager::Instance.Get()) ui->TransitionView(view->UIView());
    StartRoutine(RefreshRoutine());
}

engine::Routine QuestView::RefreshRoutine() {
    if (!_currentQuestSection) co_return;
    // A copy of the reference is kept across the wait, so picking another tab meanwhile does not
    // change which view gets refreshed. If the view is destroyed, the reference gives null and the
    // wait ends.
    engine::Ref<QuestSectionView> view = _currentQuestSection->View;
    co_await engine::Wait::Until([view] {
        QuestSectionView* section = view.Get();
        return !section || !section->UIView() || section->UIView()->IsVisible();
    });
    engine::Canvas::ForceUpdateCanvases();
    if (QuestSectionView* section = view.Get()) section->Refresh();
}

void QuestView::Close() {
    TintTabs(_questSections.empty() ? nullptr : &_questSections.front());
    if (UIManager* ui = UIManager::Instance.Get()) ui->TransitionView(_previousView.Get());
}

// ---- the tool tip chain ----

bool QuestView::AlreadyShown(const std::shared_ptr<Message>& message) {
    // A missing message, or one without a flag, counts as already shown, so PassToolTipOn leaves
    // the chain untouched for it.
    BoolGameFlag* flag = message ? message->Flag.Get() : nullptr;
    return !flag || flag->Value();
}

engine::Routine QuestView::PointAfterSeen(std::shared_ptr<Message> message, engine::Ref<engine::GameObject> pointer) {
    // The lambda holds its own shared_ptr, which keeps the message alive for as long as Seen is
    // being polled.
    co_await engine::Wait::Until([message] { return message->Seen; });
    if (engine::GameObject* shown = pointer.Get()) shown->SetActive(true);
}

void QuestView::PassToolTipOn(const std::shared_ptr<Message>& message, size_t fromTab, size_t toTab, void (QuestView::*next)(),
                              const engine::Ref<engine::GameObject>& pointer) {
    if (AlreadyShown(message)) return;
    // The daily slot is still 0 at the first tip, because no link in the chain hands on to the
    // daily tab, so nothing is removed then.
    if (engine::Button* from = TabButton(fromTab); from && fromTab < _toolTipListeners.size() && _toolTipListeners[fromTab]) {
        from->onClick.RemoveListener(_toolTipListeners[fromTab]);
        _toolTipListeners[fromTab] = 0;
    }
    if (next) {
        // Added beside the SelectSubView listener from Awake, so one click both opens the tab and
        // runs its tip. The daily tip puts ShowToolTipWorld on tab 1; clicking tab 1 empties slot
        // 1 and puts ShowToolTipAchievement on tab 2, which in turn hands on to tab 3.
        if (engine::Button* to = TabButton(toTab)) _toolTipListeners[toTab] = to->onClick.AddListener(this, [this, next] { (this->*next)(); });
        StartRoutine(PointAfterSeen(message, pointer));
    }
}

void QuestView::ShowToolTipDaily() {
    // Comes before Show in each link: the flag is read while the tip is still unshown, so a flag
    // set by showing it could not stop the hand-over.
    PassToolTipOn(_dailyTooltip, kDailyTab, kWorldTab, &QuestView::ShowToolTipWorld, _worldQuestPointer);
    if (_dailyTooltip) _dailyTooltip->Show();
}

void QuestView::ShowToolTipWorld() {
    PassToolTipOn(_worldTooltip, kWorldTab, kChallengesTab, &QuestView::ShowToolTipAchievement, _achievementPointer);
    if (_worldTooltip) _worldTooltip->Show();
}

void QuestView::ShowToolTipAchievement() {
    PassToolTipOn(_achievementsTooltip, kChallengesTab, kLoginTab, &QuestView::ShowToolTipBonus, _loginPointer);
    if (_achievementsTooltip) _achievementsTooltip->Show();
}

void QuestView::ShowToolTipBonus() {
    // The last link. With a null next no listener is added and no pointer is awaited, so the
    // target tab given here has no effect.
    PassToolTipOn(_loginBonusTooltip, kLoginTab, kLoginTab, nullptr, {});
    if (_loginBonusTooltip) _loginBonusTooltip->Show();
}

}  // namespace game
