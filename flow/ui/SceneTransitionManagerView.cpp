/*
 * Turns the scene manager's two events into screens. A door event either starts a trip or fills
 * the travel menu through BuildList, which takes its rows from Entry; a minigame event fills and
 * shows the info panel, or hides it. Rows are pooled: they are made on demand, hidden at the next
 * door event and bound again. _targetSceneinfo links the info panel to the achievement click, and
 * ReplayTutorial swaps the panel for the tutorial and brings it back on close.
 */
#include "flow/ui/SceneTransitionManagerView.h"

#include "core/analytics/AnalyticsManager.h"
#include "core/flags/IntGameFlag.h"
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/serialization/Register.h"
#include "flow/scenes/SceneInfo.h"
#include "flow/scenes/SceneTransitionManager.h"
#include "flow/scenes/SceneTransitionTrigger.h"
#include "flow/tutorial/TutorialManager.h"
#include "flow/ui/UIManager.h"
#include "progression/quests/QuestManager.h"

namespace game {

ENGINE_COMPONENT(SceneTransitionManagerView);

// --- wiring ---

void SceneTransitionManagerView::OnEnable() {
    // Without a manager at this moment neither event is subscribed, and the view stays deaf to
    // both until it is enabled again.
    if (SceneTransitionManager* manager = SceneTransitionManager::Instance.Get()) {
        _sceneTransitionCalled =
            manager->SceneTransitionCalled.Subscribe(this, [this](SceneTransitionTrigger* door) { HandleSceneInfo(door); });
        _showMinigameInfo = manager->ShowMinigameInfo.Subscribe(this, [this](SceneInfo* scene) { HandleMinigameInfo(scene); });
    }
    // The button is remembered so that OnDisable takes the listener off the same one, even if the
    // progress bar has since moved to another parent.
    _achievementButton = AchievementButton();
    if (engine::Button* button = _achievementButton.Get())
        _achievementListener = button->onClick.AddListener(this, [this] { AchievementButtonClicked(); });
}

void SceneTransitionManagerView::OnDisable() {
    _sceneTransitionCalled.Reset();
    _showMinigameInfo.Reset();
    // Removed by id, so listeners that others put on this button stay.
    if (engine::Button* button = _achievementButton.Get()) button->onClick.RemoveListener(_achievementListener);
    _achievementButton = nullptr;
}

void SceneTransitionManagerView::Start() { StartRoutine(WireExitButton()); }

engine::Routine SceneTransitionManagerView::WireExitButton() {
    co_await engine::Wait::Frame();
    if (engine::Button* exit = _exitButton.Get()) {
        exit->onClick.AddListener(this, [] {
            if (UIManager* ui = UIManager::Instance.Get()) ui->SetDefaultView();
        });
    }
}

// The clickable area is the nearest button on or above the progress bar, so it needs no reference
// of its own; without a bar there is none.
engine::Button* SceneTransitionManagerView::AchievementButton() const {
    ProgressBar* bar = _minigameProgressBar.Get();
    return bar ? bar->gameObject()->GetComponentInParent<engine::Button>() : nullptr;
}

// Skips slots whose entry was destroyed, so a position in this list can differ from the slot index
// Entry uses.
std::vector<TransitionOptionPanel*> SceneTransitionManagerView::TransitionOptionPanels() const {
    std::vector<TransitionOptionPanel*> out;
    for (const auto& ref : _transitionOptionPanels) {
        if (TransitionOptionPanel* panel = ref.Get()) out.push_back(panel);
    }
    return out;
}

// --- the travel menu ---

void SceneTransitionManagerView::HandleSceneInfo(SceneTransitionTrigger* door) {
    // All rows go dark first because BuildList lights up only as many as it needs: after a door
    // with five targets, one with three would otherwise still show the last two.
    for (const auto& entry : _transitionOptionPanels) {
        if (entry) entry->gameObject()->SetActive(false);
    }
    if (!door) {
        if (engine::GameObject* panel = _optionsPanel.Get()) panel->SetActive(false);
        return;
    }
    if (engine::ScrollRect* scroll = _scrollRect.Get()) scroll->SetNormalizedPosition({1.0f, 1.0f});
    if (engine::ContentSizeFitter* fitter = _contentFitter.Get()) fitter->SetEnabled(false);

    std::vector<SceneInfo*> targets = door->TargetSceneInfos();
    // Fewer than two targets leave nothing to choose, so the manager is asked for the trip
    // directly and the menu is not opened.
    if (targets.size() < 2) {
        if (SceneTransitionManager* manager = SceneTransitionManager::Instance.Get())
            manager->Transition(door, door->FirstTarget());
        return;
    }
    BuildList(door);
    if (UIManager* ui = UIManager::Instance.Get(); ui && _transitionView) ui->TransitionView(_transitionView->GetViewConfig());
}

// Returns the row for a slot, making it if needed. With three rows made, a door with five targets
// reuses 0 to 2 and instantiates 3 and 4. Callers must ask for indices in rising order without
// gaps, as BuildList does, since a new row is appended at the end whatever index was asked for.
// Null means the template could not supply a row.
TransitionOptionPanel* SceneTransitionManagerView::Entry(size_t index) {
    if (index < _transitionOptionPanels.size() && _transitionOptionPanels[index]) return _transitionOptionPanels[index].Get();
    engine::ContentSizeFitter* fitter = _contentFitter.Get();
    engine::Transform* parent = fitter ? fitter->transform() : transform();
    engine::GameObject* made = engine::ContentStore::Instance().Instantiate(_transitionOptionTemplate, parent);
    auto* entry = made ? made->GetComponent<TransitionOptionPanel>() : nullptr;
    if (!entry) {
        engine::Log::Error("Travel menu entry '{}' is not a prefab with a TransitionOptionPanel", _transitionOptionTemplate);
        // An object of the wrong kind is already parented in the list, so it has to be destroyed
        // or it would stay there as a stray row.
        if (made) engine::Object::Destroy(made);
        return nullptr;
    }
    // A slot whose row was destroyed is refilled in place, which keeps the later rows at their
    // indices.
    if (index < _transitionOptionPanels.size()) {
        _transitionOptionPanels[index] = entry;
    } else {
        _transitionOptionPanels.emplace_back(entry);
    }
    return entry;
}

void SceneTransitionManagerView::BuildList(SceneTransitionTrigger* door) {
    std::vector<SceneInfo*> targets = door->TargetSceneInfos();
    for (size_t i = 0; i < targets.size(); ++i) {
        TransitionOptionPanel* entry = Entry(i);
        if (!entry) return;
        entry->Bind(door, targets[i]);
        entry->gameObject()->SetActive(true);
    }
    // Switched on before the layout pass, so that the pass measures the panel and its rows in the
    // state the player will see.
    if (engine::GameObject* panel = _optionsPanel.Get()) panel->SetActive(true);
    engine::Canvas::ForceUpdateCanvases();
    if (engine::ContentSizeFitter* fitter = _contentFitter.Get()) {
        // The fitter runs just for this rebuild. Switched off again, it leaves the content at the
        // size found here until the next list is built.
        fitter->SetEnabled(true);
        fitter->SetLayoutHorizontal();
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(fitter->gameObject()->GetComponent<engine::RectTransform>());
        fitter->SetEnabled(false);
    }
    // Set last because a normalized position is relative to the content's size, which is final
    // only after the rebuild.
    if (engine::ScrollRect* scroll = _scrollRect.Get()) scroll->SetNormalizedPosition({0.0f, 0.0f});
}

// --- the minigame info panel ---

std::string SceneTransitionManagerView::HighScoreText(const SceneInfo& scene) {
    IntGameFlag* score = scene.ScoreFlag();
    // A missing flag, zero or a negative score gives the dashes; a score of 1200 gives "High
    // Score: 1200".
    return score && score->Value() > 0 ? "High Score: " + std::to_string(score->Value()) : kNoHighScore;
}

void SceneTransitionManagerView::HandleMinigameInfo(SceneInfo* scene) {
    UIManager* ui = UIManager::Instance.Get();
    if (!scene) {
        _targetSceneinfo = nullptr;
        if (ui) ui->HideView(_minigameInfoView.Get());
        return;
    }
    _targetSceneinfo = scene;
    if (ProgressBar* bar = _minigameProgressBar.Get()) {
        QuestManager* quests = QuestManager::Instance.Get();
        // Completed count first, then the total; both are zero when there is no QuestManager.
        bar->Init(quests ? quests->GetCompletedSceneQuestsCount(scene) : 0, quests ? quests->GetSceneQuestsCount(scene) : 0);
    }
    if (engine::Text* label = _minigameLabel.Get()) label->SetText(scene->DisplayName());
    if (engine::Text* score = _minigameScore.Get()) score->SetText(HighScoreText(*scene));
    if (engine::Button* button = _minigameTutorialButton.Get()) {
        // The listener holds a reference, not the raw pointer, so a scene gone by the time of the
        // click arrives as null and ReplayTutorial returns.
        engine::Ref<SceneInfo> sceneRef = scene;
        // One button serves every minigame. Without this, opening the panel for three scenes would
        // leave three listeners, and one click would replay three tutorials.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(this, [this, sceneRef] { ReplayTutorial(sceneRef.Get()); });
    }
    if (ui) ui->ShowView(_minigameInfoView.Get());
}

void SceneTransitionManagerView::ReplayTutorial(SceneInfo* scene) {
    if (!scene) return;
    UIManager* ui = UIManager::Instance.Get();
    if (ui) ui->HideView(_minigameInfoView.Get());
    if (TutorialManager* tutorial = TutorialManager::Instance.Get()) {
        tutorial->Show(scene->DisplayName(), scene->TutorialSteps(), "Back");
        // Once only: the panel comes back when these pages close, not after later tutorials.
        _tutorialClosed = tutorial->Closed.Subscribe(this, [this] {
            _tutorialClosed.Reset();
            if (UIManager* manager = UIManager::Instance.Get()) manager->ShowView(_minigameInfoView.Get());
        });
    }
    // Reported even when there is no TutorialManager to show the pages.
    AnalyticsManager::MinigameInteraction(*scene, "mini game tutorial replay click");
}

void SceneTransitionManagerView::AchievementButtonClicked() {
    if (SceneInfo* scene = _targetSceneinfo.Get()) AnalyticsManager::ChallengeStatusEvent(*scene, 0);
}

}  // namespace game
