#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/events/Subscription.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "flow/ui/TransitionOptionPanel.h"
#include "flow/ui/UIView.h"
#include "flow/ui/ViewConfig.h"
#include "flow/ui/widgets/ProgressBar.h"

#include <string>
#include <vector>

namespace game {

class SceneInfo;
class SceneTransitionTrigger;

/// The travel menu and the minigame info panel, on the scene manager's events. A door handed
/// over with one target starts the trip at once; with more it opens the menu, one entry per
/// target. The panel shows the minigame the player stands at: its name, challenges done, high
/// score and a button that replays its tutorial.
class SceneTransitionManagerView : public engine::Component {
public:
    static constexpr const char* kNoHighScore = "High Score: -----";

    /// The scene the info panel shows, none while it is hidden.
    SceneInfo* TargetSceneInfo() const { return _targetSceneinfo.Get(); }
    /// Entries made so far, reused in order.
    std::vector<TransitionOptionPanel*> TransitionOptionPanels() const;

    /// A door was used (or, with none, a trip started or a load ended).
    void HandleSceneInfo(SceneTransitionTrigger* door);
    /// The info panel opens on the scene, or closes with none.
    void HandleMinigameInfo(SceneInfo* scene);
    /// The challenge status bar was tapped.
    void AchievementButtonClicked();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_transitionView", _transitionView);
        f("_exitButton", _exitButton);
        f("_optionsPanel", _optionsPanel);
        f("_transitionOptionTemplate", _transitionOptionTemplate);
        f("_scrollRect", _scrollRect);
        f("_contentFitter", _contentFitter);
        f("_minigameInfoView", _minigameInfoView);
        f("_minigameLabel", _minigameLabel);
        f("_minigameScore", _minigameScore);
        f("_minigameTutorialButton", _minigameTutorialButton);
        f("_minigameProgressBar", _minigameProgressBar);
    }

private:
    engine::Routine WireExitButton();
    TransitionOptionPanel* Entry(size_t index);
    void BuildList(SceneTransitionTrigger* door);
    void ReplayTutorial(SceneInfo* scene);
    engine::Button* AchievementButton() const;
    static std::string HighScoreText(const SceneInfo& scene);

    engine::Ref<UIView> _transitionView;
    engine::Ref<engine::Button> _exitButton;
    engine::Ref<engine::GameObject> _optionsPanel;
    /// Prefab key of one entry.
    std::string _transitionOptionTemplate;
    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Ref<engine::ContentSizeFitter> _contentFitter;
    engine::AssetRef<ViewConfig> _minigameInfoView;
    engine::Ref<engine::Text> _minigameLabel;
    engine::Ref<engine::Text> _minigameScore;
    engine::Ref<engine::Button> _minigameTutorialButton;
    engine::Ref<ProgressBar> _minigameProgressBar;
    std::vector<engine::Ref<TransitionOptionPanel>> _transitionOptionPanels;
    engine::Ref<SceneInfo> _targetSceneinfo;
    engine::Subscription _sceneTransitionCalled;
    engine::Subscription _showMinigameInfo;
    engine::Subscription _tutorialClosed;
    engine::Ref<engine::Button> _achievementButton;
    engine::AuthoredEvent<>::ListenerId _achievementListener = 0;
};

}  // namespace game
