/*
 * Chooses between a fresh question and the already-answered script, then reuses the base giver's
 * talk for either. The answer arrives through SetResult during the conversation, and FinishDialog
 * acts on it by completing the activity and starting the reward claim.
 */
#include "progression/dialog/TriviaGiver.h"

#include "core/analytics/AnalyticsManager.h"
#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "progression/dialog/DialogController.h"
#include "progression/dialog/TriviaRewardClaim.h"
#include "world/character/Player.h"

namespace game {

ENGINE_COMPONENT(TriviaGiver);

void TriviaGiver::Awake() {
    DialogGiver::Awake();
    if (!_zoneActivity) engine::Log::Error("The trivia giver '{}' belongs to no zone activity", gameObject()->Path());
}

void TriviaGiver::Action() {
    DialogController* controller = DialogController::Instance.Get();
    // Checked before the question is handed over, so a talk that is ignored changes nothing.
    if (!CanTalk()) return;
    const bool completed = _zoneActivity && _zoneActivity->Completed();
    TriviaQuestionList* list = _triviaQuestions.Get();
    if (!completed && !_answered && list) {
        TriviaQuestion* question = list->GetQuestion();
        // Null means every question has been seen, so the list is reset and asked once more. An
        // empty list gives null again and falls through to the already-answered script.
        if (!question) {
            list->ResetQuestions();
            question = list->GetQuestion();
        }
        if (question) {
            SetText(_questionText.Get());
            // CanTalk has already refused a missing controller, so the pointer is not null here.
            controller->SetTrivia(question);
            Talk();
            return;
        }
    }
    SetText(_alreadyAnsweredText.Get());
    Talk();
}

void TriviaGiver::SetResult(bool correct) {
    _answeredCorrect = correct;
    _answered = true;
}

void TriviaGiver::FinishDialog() {
    DialogGiver::FinishDialog();
    TriviaQuestionComplete.Invoke();
    if (_answered && _zoneActivity) {
        _zoneActivity->SetCompleted();
        if (ZoneActivityInfo* info = _zoneActivity->Info()) AnalyticsManager::ZoneActivityCompleteEvent(*info, _answeredCorrect);
    }
    // _answeredCorrect stays true for later conversations, which also end here; _claimed keeps
    // them from paying again.
    if (_answeredCorrect && !_claimed) {
        _claimed = true;
        ClaimReward();
    }
}

void TriviaGiver::ClaimReward() {
    auto claim = std::make_shared<TriviaRewardClaim>();
    claim->reward = _reward.Get();
    if (Player* player = FindPlayer()) claim->player = player->transform();
    // The giver and the controller share one claim object, so whichever calls Claim second finds
    // it already paid.
    _pendingClaim = claim;
    if (DialogController* controller = DialogController::Instance.Get()) {
        controller->ClaimLater(claim);
    } else {
        claim->Claim();
    }
}

void TriviaGiver::OnDestroy() {
    if (_pendingClaim) _pendingClaim->Claim();
    _pendingClaim.reset();
    DialogGiver::OnDestroy();
}

}  // namespace game
