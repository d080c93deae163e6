/*
 * Fills one row of the travel menu for a door and a target scene. Bind collects the challenges
 * that belong to the scene, shows their completed share as a percentage, and sets the lock, the
 * banner, the story icon and the click that starts the trip. It also subscribes to those
 * challenges, so UpdateProgress can refresh the percentage while the row exists. Reaching 100
 * percent on either path completes the scene's completionist quest.
 */
#include "flow/ui/TransitionOptionPanel.h"

#include "core/analytics/AnalyticsEvent.h"
#include "core/analytics/AnalyticsManager.h"
#include "core/analytics/AnalyticsParam.h"
#include "core/flags/BoolGameFlag.h"
#include "engine/serialization/Register.h"
#include "engine/services/EngagementService.h"
#include "flow/scenes/SceneInfo.h"
#include "flow/scenes/SceneTransitionManager.h"
#include "flow/scenes/SceneTransitionTrigger.h"
#include "progression/quests/Quest.h"
#include "progression/quests/QuestManager.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

ENGINE_COMPONENT(TransitionOptionPanel);

namespace {

SceneInfo* CurrentScene() {
    SceneTransitionManager* manager = SceneTransitionManager::Instance.Get();
    return manager ? manager->CurrentSceneInfo() : nullptr;
}

// A challenge counts for the scene it takes place in and for the scene that is its location's
// zone, so one set in a minigame adds to both rows. A challenge without a location counts for
// neither.
bool CountsFor(const Quest& quest, const SceneInfo& scene) {
    SceneInfo* location = quest.ChallengeLocation();
    return location && (location == &scene || location->Zone() == &scene);
}

}  // namespace

// Lets a row go without any of its optional parts: an unassigned object is skipped.
void TransitionOptionPanel::SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void TransitionOptionPanel::CollectChallenges(const SceneInfo& scene) {
    // Emptied before the manager check, so a row bound to a new scene does not keep the previous
    // scene's challenges.
    _zoneChallenges.clear();
    QuestManager* quests = QuestManager::Instance.Get();
    if (!quests) return;
    for (Quest* quest : quests->allQuests()) {
        // The completionist quest is left out because this panel completes it once the rest are
        // done. Counted in, four finished challenges would read 4 of 5, or 80%, and it could not
        // be reached.
        if (quest->QuestType() == QuestType::Challenges && quest != scene.CompletionistQuest() && CountsFor(*quest, scene))
            _zoneChallenges.emplace_back(quest);
    }
}

// Returns the whole number it shows, so Bind reports the same figure. In the default rounding mode
// 1 of 8, 12.5, shows as 12%, and 3 of 8, 37.5, as 38%.
int TransitionOptionPanel::ShowPercent(float percent) {
    // Halves go to the even neighbour.
    const int rounded = static_cast<int>(std::nearbyint(percent));
    if (engine::Text* text = _progressText.Get()) {
        text->SetText(fmt::format("{}%", rounded));
        // White is set explicitly because a reused row may still have the completed colour.
        text->SetColor(rounded == 100 ? _progressCompleteColor : engine::Color::White());
    }
    return rounded;
}

void TransitionOptionPanel::CompleteCompletionist() const {
    SceneInfo* scene = _sceneInfo.Get();
    Quest* completionist = scene ? scene->CompletionistQuest() : nullptr;
    // Bind and UpdateProgress can both get here repeatedly; the check keeps a finished quest from
    // being completed again.
    if (completionist && !completionist->Completed()) completionist->Complete();
}

void TransitionOptionPanel::Bind(SceneTransitionTrigger* door, SceneInfo* scene) {
    if (!scene) return;
    BoolGameFlag* requirement = scene->RequirementMet();
    // A scene without a requirement flag is open from the start.
    const bool unlocked = !requirement || requirement->Value();
    _sceneInfo = scene;
    if (engine::Text* name = _sceneName.Get()) name->SetText(scene->DisplayName().empty() ? scene->Scene() : scene->DisplayName());

    CollectChallenges(*scene);
    float ratio = 0.0f;
    // With no challenges the ratio stays 0: this avoids dividing by zero, and an empty scene shows
    // 0% rather than completing its completionist quest.
    if (!_zoneChallenges.empty()) {
        int completed = 0;
        for (const auto& quest : _zoneChallenges) {
            _challengeSubscriptions.push_back(quest->Changed.Subscribe(this, [this] { UpdateProgress(); }));
            completed += quest->Completed() ? 1 : 0;
        }
        ratio = static_cast<float>(completed) / static_cast<float>(_zoneChallenges.size());
    }

    if (engine::Image* thumbnail = _thumbnail.Get()) thumbnail->SetSprite(scene->PreviewImage());
    engine::Ref<SceneTransitionTrigger> doorRef = door;
    engine::Ref<SceneInfo> sceneRef = scene;
    if (engine::Button* button = _transitionButton.Get()) {
        // Rows are reused, so the previous door's listener has to go or one click would start two
        // trips.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(this, [this, doorRef, sceneRef] {
            if (SceneTransitionManager* manager = SceneTransitionManager::Instance.Get())
                manager->Transition(doorRef.Get(), sceneRef.Get());
            FireLocationAnalytics(sceneRef.Get());
        });
    }
    SetActive(_progressContainer, unlocked);
    SetActive(_lockedOverlay, !unlocked);
    SetActive(_storyQuestIcon, false);

    const int percent = ShowPercent(ratio * 100.0f);
    engine::EngagementService::Instance().SetCustomAttribute(scene->DisplayName() + " Trophy %", percent);
    if (percent == 100) CompleteCompletionist();

    const bool current = scene == CurrentScene();
    // The scene the player is already in cannot be picked, even when unlocked.
    if (engine::Button* button = _transitionButton.Get()) button->SetInteractable(unlocked && !current);
    SetActive(_youAreHereBanner, current);

    QuestManager* quests = QuestManager::Instance.Get();
    Quest* story = quests ? quests->CurrentWorldQuest() : nullptr;
    const QuestStep* step = story ? story->CurrentQuestStep() : nullptr;
    // Marks the row where the current story step takes place; no story quest, or one without a
    // current step, leaves the icon off.
    SetActive(_storyQuestIcon, step && step->Location.Get() == scene);
}

void TransitionOptionPanel::UpdateProgress() {
    if (_zoneChallenges.empty()) return;
    int completed = 0;
    // Recounted from zero on each change, so several notices from one quest cannot count it twice.
    // A destroyed quest counts as unfinished but stays in the total.
    for (const auto& quest : _zoneChallenges) completed += quest && quest->Completed() ? 1 : 0;
    const float percent = static_cast<float>(completed) / static_cast<float>(_zoneChallenges.size()) * 100.0f;
    ShowPercent(percent);
    // The exact comparison holds: when all are done the division gives exactly 1, and 1 times 100
    // is exact in a float.
    if (percent == 100.0f) CompleteCompletionist();
}

void TransitionOptionPanel::FireLocationAnalytics(SceneInfo* scene) {
    if (!scene) return;
    SceneInfo* current = CurrentScene();
    AnalyticsManager::UpdateParam(AnalyticsParam::Interaction, "location click");
    AnalyticsManager::UpdateParam(AnalyticsParam::PageName, "transition");
    AnalyticsManager::UpdateParam(AnalyticsParam::Section, "transition");
    // The title names the destination, while the zone below names the scene the player is in, or
    // is empty when there is none.
    AnalyticsManager::UpdateParam(AnalyticsParam::ContentTitle, "location change|" + scene->name());
    AnalyticsManager::UpdateParam(AnalyticsParam::ContentType, "transition");
    AnalyticsManager::UpdateParam(AnalyticsParam::Zone, current ? current->name() : std::string());
    AnalyticsManager::TrackEvent(AnalyticsEvent::Interaction);
}

}  // namespace game
