#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/narrative/StoryAsset.h"
#include "flow/zone/ZoneActivity.h"
#include "progression/dialog/DialogGiver.h"
#include "progression/dialog/TriviaQuestionList.h"
#include "progression/rewards/Reward.h"

#include <memory>

namespace game {

struct TriviaRewardClaim;

/// A dialog giver that asks one question from its list per scene visit: a random one not yet
/// asked (the whole list again once every question has been). An answer completes its zone
/// activity; a correct one pays the reward a second after the conversation ends. Once answered,
/// or while the activity is completed, it runs its already-answered script instead.
class TriviaGiver : public DialogGiver {
public:
    engine::AuthoredEvent<> TriviaQuestionComplete;

    void Action() override;
    void FinishDialog() override;
    /// The runner's report of the answer taken.
    void SetResult(bool correct);

    bool Answered() const { return _answered; }
    bool AnsweredCorrect() const { return _answeredCorrect; }
    bool Claimed() const { return _claimed; }
    TriviaQuestionList* TriviaQuestions() const { return _triviaQuestions.Get(); }

    void Awake() override;
    /// A reward still on its way is paid now: leaving the scene in that second loses nothing.
    void OnDestroy() override;

    template <class F>
    void Fields(F& f) {
        DialogGiver::Fields(f);
        f("TriviaQuestions", _triviaQuestions);
        f("_zoneActivity", _zoneActivity);
        f("Reward", _reward);
        f("TriviaQuestionComplete", TriviaQuestionComplete);
        f("_questionText", _questionText);
        f("_alreadyAnsweredText", _alreadyAnsweredText);
    }

private:
    void ClaimReward();

    engine::AssetRef<TriviaQuestionList> _triviaQuestions;
    engine::Ref<ZoneActivity> _zoneActivity;
    engine::AssetRef<Reward> _reward;
    engine::AssetRef<engine::narrative::StoryAsset> _questionText;
    engine::AssetRef<engine::narrative::StoryAsset> _alreadyAnsweredText;

    bool _answered = false;
    bool _answeredCorrect = false;
    bool _claimed = false;
    std::shared_ptr<TriviaRewardClaim> _pendingClaim;
};

}  // namespace game
