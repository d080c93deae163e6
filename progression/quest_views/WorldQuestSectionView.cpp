/*
 * Keeps the world tab in two parts, rows for finished quests and a panel for the current one. Bind
 * builds both from QuestManager when DataBound fires; after that, QuestAdded and the current
 * quest's Changed event move a finished quest into the rows and put the next one in the panel.
 * These routes may overlap, because AddCompletedQuest admits a quest only once. RebuildCanvas
 * works on the rect and fitters that TakeLayout collects a frame after Start, and has nothing to
 * lay out before then.
 */
#include "progression/quest_views/WorldQuestSectionView.h"

#include "core/save/GamePersistence.h"
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "engine/ui/LayoutRebuilder.h"
#include "progression/quest_views/QuestCompletedObjective.h"
#include "progression/quest_views/ViewParts.h"
#include "progression/quests/QuestManager.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(WorldQuestSectionView);

std::vector<Quest*> WorldQuestSectionView::CompletedQuests() const { return viewparts::Live(_completedQuests); }

void WorldQuestSectionView::OnEnable() {
    _questAdded = QuestManager::QuestAdded.Subscribe(this, [this](Quest* quest) { QuestAdded(quest); });
    _dataBound = GamePersistence::DataBound.Subscribe(this, [this] { Bind(); });
    // The base class fills UIView in Awake, so this subscription depends on Awake having run
    // first.
    if (game::UIView* view = UIView()) _visible = view->OnVisible.Subscribe(this, [this] { RebuildCanvas(); });
}

void WorldQuestSectionView::OnDisable() {
    _questAdded.Reset();
    _dataBound.Reset();
    _visible.Reset();
}

void WorldQuestSectionView::Start() { StartRoutine(TakeLayout()); }

engine::Routine WorldQuestSectionView::TakeLayout() {
    co_await engine::Wait::Frame();
    _rectTransform = gameObject()->GetComponent<engine::RectTransform>();
    _contentSizeFitters.clear();
    for (engine::ContentSizeFitter* fitter : gameObject()->GetComponentsInChildren<engine::ContentSizeFitter>(true)) {
        fitter->SetEnabled(false);
        _contentSizeFitters.emplace_back(fitter);
    }
}

void WorldQuestSectionView::Bind() {
    QuestManager* manager = QuestManager::Instance.Get();
    if (!manager) return;
    std::vector<Quest*> done;
    for (Quest* quest : manager->ActiveQuests()) {
        if (quest->Completed() && quest->QuestType() == _questType) done.push_back(quest);
    }
    // Rows are appended in this order, so they follow the quest names rather than the manager's
    // list; quests with equal names keep the manager's order.
    std::stable_sort(done.begin(), done.end(), [](Quest* a, Quest* b) { return a->name() < b->name(); });
    for (Quest* quest : done) AddCompletedQuest(quest);
    SetCurrentQuest(manager->CurrentWorldQuest());
}

void WorldQuestSectionView::AddCompletedQuest(Quest* quest) {
    if (!quest) return;
    // DataBound may fire again, and a finished quest can arrive from both QuestAdded and
    // CheckCompleted, so repeats are dropped before a row is made.
    if (std::any_of(_completedQuests.begin(), _completedQuests.end(), [&](const auto& ref) { return ref.Get() == quest; })) return;
    // Recorded before the row exists, so a template that fails is logged once for this quest and
    // not tried again.
    _completedQuests.emplace_back(quest);
    engine::GameObject* made = engine::ContentStore::Instance().Instantiate(_completedQuestTemplate, _completedQuestContainer.Get());
    if (auto* row = made ? made->GetComponentInChildren<QuestCompletedObjective>() : nullptr) {
        row->Bind(quest);
    } else {
        engine::Log::Error("The completed-quest row template '{}' has no QuestCompletedObjective", _completedQuestTemplate);
    }
    RebuildCanvas();
}

void WorldQuestSectionView::SetCurrentQuest(Quest* quest) {
    // Dropped first, also when no quest follows, so changes to the quest that was current no
    // longer reach CheckCompleted.
    _currentChanged.Reset();
    _currentQuest = quest;
    CurrentQuestView* panel = currentQuestViewView.Get();
    if (!quest) {
        if (panel) panel->SetComplete();
        return;
    }
    if (panel) panel->Bind(quest);
    _currentChanged = quest->Changed.Subscribe(this, [this] { CheckCompleted(); });
}

void WorldQuestSectionView::QuestAdded(Quest* quest) {
    if (!quest || quest->QuestType() != QuestType::World) return;
    // In play the chain moves on before this tab hears the change, so the quest just finished
    // joins the finished rows here rather than at the next launch. While the quests are being
    // bound, Bind lists them in order instead.
    QuestManager* manager = QuestManager::Instance.Get();
    Quest* previous = _currentQuest.Get();
    // Announcing the quest that is already current just binds the panel again, and a previous
    // quest that is not completed is replaced without getting a row.
    if (manager && manager->Inited() && previous && previous != quest && previous->Completed()) {
        AddCompletedQuest(previous);
    }
    SetCurrentQuest(quest);
}

void WorldQuestSectionView::CheckCompleted() {
    Quest* current = _currentQuest.Get();
    // A change that does not complete the quest only redoes the layout. On completion the row is
    // added first, then the panel takes whatever the manager now names as current; without a
    // manager it gets null and is set to complete.
    if (current && current->Completed()) {
        AddCompletedQuest(current);
        QuestManager* manager = QuestManager::Instance.Get();
        SetCurrentQuest(manager ? manager->CurrentWorldQuest() : nullptr);
    }
    RebuildCanvas();
}

void WorldQuestSectionView::RebuildCanvas() {
    // Heights are set before the parent is laid out, since that pass builds on them. TakeLayout
    // left the fitters off; after the first run here they stay on.
    for (const auto& ref : _contentSizeFitters) {
        if (engine::ContentSizeFitter* fitter = ref.Get()) {
            fitter->SetEnabled(true);
            fitter->SetLayoutVertical();
        }
    }
    if (engine::RectTransform* rect = _rectTransform.Get()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    // Off and on again, so each fitter marks its layout for the next pass too.
    for (const auto& ref : _contentSizeFitters) {
        if (engine::ContentSizeFitter* fitter = ref.Get()) {
            fitter->SetEnabled(false);
            fitter->SetEnabled(true);
        }
    }
}

}  // namespace game
