#include "progression/quests/Quest.h"

#include "engine/serialization/Register.h"
#include "flow/scenes/SceneInfo.h"

namespace game {

ENGINE_ASSET(Quest);

SceneInfo* Quest::ChallengeLocation() const { return _challengeLocation.Get(); }

const QuestStep* Quest::CurrentQuestStep() const { return _currentStep < _steps.size() ? &_steps[_currentStep] : nullptr; }

// Steps carry no objectives yet, so there is no flag to meet.
void Quest::Complete() {}

void Quest::CompleteStep() {}

}  // namespace game
