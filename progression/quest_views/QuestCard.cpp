/*
 * Drives a tracker card that follows one quest and slides in and out when it changes. Bind
 * subscribes to the quest and builds the rows; UpdateQuestProgress raises QueueCard and then
 * refreshes or rebuilds them. Show and Hide chain tweens that end in OnHideComplete, which raises
 * CardRemoved and either parks the card for the next change or destroys it once the quest is
 * complete. The card never calls Show itself: that is left to whoever handles QueueCard.
 */
#include "progression/quest_views/QuestCard.h"

#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/tween/Tweening.h"
#include "progression/quest_views/ViewParts.h"
#include "progression/quests/QuestManager.h"

namespace game {

ENGINE_COMPONENT(QuestCard);

std::vector<QuestObjectiveElement*> QuestCard::Rows() const { return viewparts::Live(_objectives); }

std::vector<QuestObjectiveElement*> QuestCard::PreviousRows() const { return viewparts::Live(_previousObjectives); }

void QuestCard::Init() {
    _rectTransform = gameObject()->GetComponent<engine::RectTransform>();
    _canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
}

void QuestCard::SetAlpha(float alpha) {
    if (engine::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(alpha);
}

void QuestCard::Bind(Quest* quest) {
    SetAlpha(0.0f);
    _questChanged.Reset();
    _quest = quest;
    if (!quest) return;
    _questChanged = quest->Changed.Subscribe(this, [this] { UpdateQuestProgress(); });
    _completed = quest->Completed();
    if (engine::Text* title = _questTitleLabel.Get()) title->SetText(quest->DisplayName());
    if (engine::Image* icon = _questIcon.Get()) {
        if (QuestManager* manager = QuestManager::Instance.Get()) icon->SetSprite(manager->GetIcon(quest->QuestType()));
    }
    // An unfinished world quest shows its card at once; the others wait for their next change.
    _shouldShow = quest->QuestType() == QuestType::World && !quest->Completed();
    // The card waits inactive and transparent. The update below still builds its rows, even when
    // _shouldShow is false and nothing is queued.
    gameObject()->SetActive(false);
    UpdateQuestProgress();
    // From here on, every change of the quest asks for the card to be shown.
    _shouldShow = true;
}

void QuestCard::UpdateQuestProgress() {
    SetAlpha(0.0f);
    if (_shouldShow) QueueCard.Raise(this);
    Quest* quest = _quest.Get();
    const QuestStep* step = quest ? quest->CurrentQuestStep() : nullptr;
    // No current step means the quest has run out of steps. The rows get their last refresh, and
    // _completed makes OnHideComplete destroy the card.
    if (!step) {
        for (QuestObjectiveElement* row : Rows()) row->UpdateStatus();
        _completed = true;
        return;
    }
    if (step == _currentStep) {
        for (QuestObjectiveElement* row : Rows()) row->UpdateStatus();
        return;
    }
    RebuildRows(step);
}

void QuestCard::RebuildRows(const QuestStep* step) {
    _currentStep = step;
    // Only one finished step stays visible. Going from step 1 to 2 keeps the rows of step 1; going
    // on to step 3 destroys those and keeps the rows of step 2.
    for (QuestObjectiveElement* row : PreviousRows()) engine::Object::Destroy(row->gameObject());
    _previousObjectives.clear();
    for (QuestObjectiveElement* row : Rows()) {
        // Refreshed a last time here, since later updates go through Rows, which no longer holds
        // these.
        row->UpdateStatus();
        _previousObjectives.emplace_back(row);
    }
    _objectives.clear();
    for (const Objective& objective : step->ObjectiveList()) {
        engine::GameObject* made = engine::ContentStore::Instance().Instantiate(_objectiveTemplate, _objectiveContainer.Get());
        auto* row = made ? made->GetComponentInChildren<QuestObjectiveElement>(true) : nullptr;
        if (!row) {
            engine::Log::Error("The objective row template '{}' has no QuestObjectiveElement", _objectiveTemplate);
            if (made) engine::Object::Destroy(made);
            return;
        }
        row->Bind(&objective);
        _objectives.emplace_back(row);
    }
}

void QuestCard::Show() {
    Quest* quest = _quest.Get();
    const bool underWay = quest && quest->CurrentQuestStep();
    if (quest && (quest->QuestType() == QuestType::Challenges || (quest->QuestType() == QuestType::Daily && underWay))) {
        // Skips the animation but still raises CardRemoved, so a listener waiting for this card is
        // not left hanging.
        OnHideComplete();
        return;
    }
    engine::RectTransform* rect = _rectTransform.Get();
    if (rect) {
        rect->SetAnchoredPosition({kHiddenOffset, rect->anchoredPosition().y});
        // With the default speed of 0.2 the slide takes 0.4 seconds and the fade 0.2, both after a
        // 1 second delay.
        engine::Tweening::AnchorPosX(rect, 0.0f, 2.0f * _showSpeed)->SetDelay(kShowDelay)->SetEase(_showEase);
    }
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        // The end of the fade starts Hide, whose own delay is 6 seconds: by default the card
        // begins to leave about 7.2 seconds after Show.
        engine::Tweening::Fade(group, 1.0f, _showSpeed)->SetDelay(kShowDelay)->SetEase(_showEase)->OnComplete([this] { Hide(); });
    } else {
        Hide();
    }
}

void QuestCard::Hide() {
    if (engine::RectTransform* rect = _rectTransform.Get()) {
        engine::Tweening::AnchorPosX(rect, kHiddenOffset, _hideSpeed)->SetDelay(kHideDelay)->SetEase(_hideEase);
    }
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        engine::Tweening::Fade(group, 0.0f, _hideSpeed)->SetDelay(kHideDelay)->SetEase(_hideEase)->OnComplete([this] {
            OnHideComplete();
        });
    } else {
        // Without a canvas group there is no fade to wait for, so the card is finished with at
        // once.
        OnHideComplete();
    }
}

void QuestCard::OnHideComplete() {
    CardRemoved.Raise();
    if (!_completed) {
        // The subscription stays alive on the inactive card, so the quest's next change can queue
        // it again.
        gameObject()->SetActive(false);
        return;
    }
    // Dropped before the destroy, so no further change of the quest calls into a card that is
    // going away.
    _questChanged.Reset();
    engine::Object::Destroy(gameObject());
}

}  // namespace game
