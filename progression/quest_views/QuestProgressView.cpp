/*
 * Turns quest events into cards and lets them on screen in batches. Start and QuestAdded both lead
 * to a card bound to its quest; a card that raises QueueCard lands in _cardsToShow, and
 * DisplayPass takes cards off the front once the screen is visible. A queued card, a removed card
 * and the screen becoming visible can each start a pass, so several may be waiting at once. They
 * share the queue and the count, and a pass that finds the queue empty ends without touching
 * either.
 */
#include "progression/quest_views/QuestProgressView.h"

#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutRebuilder.h"
#include "progression/quest_views/ViewParts.h"
#include "progression/quests/QuestManager.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(QuestProgressView);

std::vector<Quest*> QuestProgressView::TrackedQuests() const { return viewparts::Live(_activeQuests); }

std::vector<QuestCard*> QuestProgressView::Cards() const {
    engine::Transform* list = _questListTransform.Get();
    return list ? list->gameObject()->GetComponentsInChildren<QuestCard>(true) : std::vector<QuestCard*>{};
}

void QuestProgressView::Awake() { _rectTransform = gameObject()->GetComponent<engine::RectTransform>(); }

void QuestProgressView::OnEnable() {
    if (game::UIView* view = _uiView.Get()) _visible = view->OnVisible.Subscribe(this, [this] { ShowCards(); });
    _questAdded = QuestManager::QuestAdded.Subscribe(this, [this](Quest* quest) { OnQuestAdded(quest); });
    _resetQuests = QuestManager::ResetQuests.Subscribe(this, [this] { OnResetQuests(); });
}

void QuestProgressView::OnDisable() {
    _visible.Reset();
    _questAdded.Reset();
    _resetQuests.Reset();
}

void QuestProgressView::Start() {
    // Picks up quests that were active before OnEnable subscribed. One that also came through
    // QuestAdded is stopped by Tracks and gets no second card.
    if (QuestManager* manager = QuestManager::Instance.Get()) {
        for (Quest* quest : manager->ActiveQuests()) AddActiveQuest(quest);
    }
}

bool QuestProgressView::Tracks(const Quest* quest) const {
    // Callers rule out null first: a reference that no longer resolves gives null and would match
    // it.
    return std::any_of(_activeQuests.begin(), _activeQuests.end(), [&](const auto& ref) { return ref.Get() == quest; });
}

bool QuestProgressView::ScreenVisible() const {
    game::UIView* view = _uiView.Get();
    return view && view->IsVisible();
}

QuestCard* QuestProgressView::MakeCard() {
    engine::GameObject* made = engine::ContentStore::Instance().Instantiate(_cardTemplate, _questListTransform.Get());
    auto* card = made ? made->GetComponentInChildren<QuestCard>(true) : nullptr;
    if (!card) {
        engine::Log::Error("The quest card template '{}' has no QuestCard", _cardTemplate);
        // The instance already hangs under the list, so without this a template lacking a
        // QuestCard would leave a stray object there.
        if (made) engine::Object::Destroy(made);
        return nullptr;
    }
    // Subscribed before the caller binds the card, so a QueueCard raised during Bind already
    // reaches the queue.
    _cardEvents.push_back(card->QueueCard.Subscribe(this, [this](QuestCard* queued) { AddToQueue(queued); }));
    _cardEvents.push_back(card->CardRemoved.Subscribe(this, [this] { OnCardRemoved(); }));
    return card;
}

void QuestProgressView::AddActiveQuest(Quest* quest) {
    // A quest without a current step is not recorded here, whereas OnQuestAdded records it and
    // just makes no card.
    if (!quest || Tracks(quest) || !quest->CurrentQuestStep()) return;
    _activeQuests.emplace_back(quest);
    QuestCard* card = MakeCard();
    if (!card) return;
    card->Bind(quest);
    card->Hide();
    RebuildCanvas();
}

void QuestProgressView::OnQuestAdded(Quest* quest) {
    if (!quest || Tracks(quest)) return;
    _activeQuests.emplace_back(quest);
    if (!quest->CurrentQuestStep()) return;
    if (QuestCard* card = MakeCard()) card->Bind(quest);
}

void QuestProgressView::OnResetQuests() {
    engine::Transform* own = transform();
    for (int i = 0; i < own->childCount(); ++i) engine::Object::Destroy(own->GetChild(i)->gameObject());
    _activeQuests.clear();
}

void QuestProgressView::RebuildCanvas() {
    // The fitters are on only for the length of this call: each sets its height, the parent is
    // laid out from those heights, and then they go off again.
    std::vector<engine::ContentSizeFitter*> fitters = gameObject()->GetComponentsInChildren<engine::ContentSizeFitter>(true);
    for (engine::ContentSizeFitter* fitter : fitters) {
        fitter->SetEnabled(true);
        fitter->SetLayoutVertical();
    }
    if (engine::RectTransform* rect = _rectTransform.Get()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    for (engine::ContentSizeFitter* fitter : fitters) fitter->SetEnabled(false);
}

void QuestProgressView::AddToQueue(QuestCard* card) {
    if (!card) return;
    // A card already waiting keeps its place, so several changes to one quest take up a single
    // turn.
    if (std::any_of(_cardsToShow.begin(), _cardsToShow.end(), [&](const auto& ref) { return ref.Get() == card; })) return;
    _cardsToShow.emplace_back(card);
    // With a limit of 3 and 3 showing, no pass starts here; the card waits for a removal or for
    // the screen's next appearance.
    if (_cardsShowing < _maxCardsShown) StartRoutine(DisplayPass());
}

void QuestProgressView::ShowCards() { StartRoutine(DisplayPass()); }

void QuestProgressView::OnCardRemoved() {
    // Cards hidden without being shown count down too, so this may go below zero.
    --_cardsShowing;
    if (!_cardsToShow.empty() && ScreenVisible()) StartRoutine(DisplayPass());
}

engine::Routine QuestProgressView::DisplayPass() {
    co_await engine::Wait::Until([this] { return ScreenVisible(); });
    // Measured after the wait, so cards queued in the meantime count too: with a limit of 3 and 5
    // waiting, three are taken and two stay for a later pass.
    const int waiting = static_cast<int>(_cardsToShow.size());
    if (waiting == 0) co_return;
    const int take = std::min(_maxCardsShown, waiting);
    _cardsShowing = take;
    // Showing a card may run code that takes from the same queue, so emptiness is checked again on
    // each turn before the front is read.
    for (int i = 0; i < take && !_cardsToShow.empty(); ++i) {
        QuestCard* card = _cardsToShow.front().Get();
        _cardsToShow.pop_front();
        if (!card) continue;  // destroyed while it waited
        card->gameObject()->SetActive(true);
        card->Show();
    }
}

}  // namespace game
