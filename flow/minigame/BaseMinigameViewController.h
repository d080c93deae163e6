#pragma once

#include "core/audio/SFXDefinition.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Subscription.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/minigame/ScoreElement.h"
#include "flow/minigame/ScoreType.h"
#include "flow/minigame/StreakType.h"
#include "flow/ui/UIViewAnimated.h"
#include "flow/ui/ViewConfig.h"
#include "flow/ui/widgets/ProgressBar.h"
#include "flow/ui/widgets/ToggleButton.h"
#include "progression/rewards/RewardElement.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace game {

class MinigameManager;
class SceneInfo;

/// The heads-up display of a minigame scene: it turns the run's events into screens and
/// feedback (the tutorial with "Play!", the intro countdown, the score counter, the streak
/// badge with its dots and ring, score pop-ups, pause with its sound switches and quit
/// confirmation) and ends each run with the results: the tableau, the score counted up, three
/// tier bars that pay each tier reached, Done and Replay; in an episode it hands over to the
/// episode's round results instead. The game is saved (in the background) once the count-up
/// has ended, since the way back to the zone saves nothing.
///
/// It binds in its start step, which runs before the manager's (whose first Init opens the
/// tutorial). Done, Replay and the quit confirmation act once per results or pause screen.
class BaseMinigameViewController : public engine::Component {
public:
    static constexpr int kStartOrder = -100;
    static constexpr const char* kMissingManager = "Missinig Minigame Manager in scene";
    static constexpr const char* kPlay = "Play!";

    /// Countdown steps, called by the countdown's authored sequence.
    void SetCount(int count);
    void SetCountComplete(std::string finish);
    void IntroComplete();

    void Bind();
    /// Replaces the button's run-time listeners with the one action.
    void BindButton(engine::Button* button, std::function<void()> action);
    void ResetCompleteValues();

    MinigameManager* Manager() const;
    const std::vector<engine::Ref<ScoreElement>>& ScoreElements() const { return _scoreElements; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_countdown", _countdown);
        f("_gameplay", _gameplay);
        f("_complete", _complete);
        f("_modal", _modal);
        f("_pause", _pause);
        f("_episodeModeComplete", _episodeModeComplete);
        f("_fullFadeOverlay", _fullFadeOverlay);
        f("_countLabel", _countLabel);
        f("_countStartColor", _countStartColor);
        f("_countFinishColor", _countFinishColor);
        f("_countFinishScale", _countFinishScale);
        f("_countScaleDuration", _countScaleDuration);
        f("_countdownSFX", _countdownSFX);
        f("_countdownOverSFX", _countdownOverSFX);
        f("_escapeButton", _escapeButton);
        f("_score", _score);
        f("_streak", _streak);
        f("_streakGroup", _streakGroup);
        f("_scoreElementTemplate", _scoreElementTemplate);
        f("_scoreAddSFX", _scoreAddSFX);
        f("_scoreSubtractSFX", _scoreSubtractSFX);
        f("_streakDots", _streakDots);
        f("_streakMultiplier", _streakMultiplier);
        f("_streakTimer", _streakTimer);
        f("_streakTimerFill", _streakTimerFill);
        f("_streakFill", _streakFill);
        f("_streakBonus", _streakBonus);
        f("_streakEmpty", _streakEmpty);
        f("_streakIncreaseSFX", _streakIncreaseSFX);
        f("_streakResetSFX", _streakResetSFX);
        f("_streakFillGreen", _streakFillGreen);
        f("_streakFillYellow", _streakFillYellow);
        f("_streakFillRed", _streakFillRed);
        f("_gameplayRectTransform", _gameplayRectTransform);
        f("_scoreParent", _scoreParent);
        f("_progressBars", _progressBars);
        f("_scoreTargets", _scoreTargets);
        f("_rewardElements", _rewardElements);
        f("_defaultRewardElement", _defaultRewardElement);
        f("_finalScoreLabel", _finalScoreLabel);
        f("_achievementProgressBar", _achievementProgressBar);
        f("_replayButton", _replayButton);
        f("_doneButton", _doneButton);
        f("_overlay", _overlay);
        f("_fadeDuration", _fadeDuration);
        f("_fadeDelay", _fadeDelay);
        f("_musicToggle", _musicToggle);
        f("_sfxToggle", _sfxToggle);
        f("_quitButton", _quitButton);
        f("_resumeButton", _resumeButton);
        f("_tutorialButton", _tutorialButton);
        f("_confirmButton", _confirmButton);
        f("_declineButton", _declineButton);
        f("_playerJoystick", _playerJoystick);
        f("_playerButtons", _playerButtons);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("SetCount", &BaseMinigameViewController::SetCount);
        m("SetCountComplete", &BaseMinigameViewController::SetCountComplete);
        m("IntroComplete", &BaseMinigameViewController::IntroComplete);
    }

private:
    engine::Routine StartStep();
    void BindButtons();
    void InitAchievementBar();

    // The run's events.
    void ShowTutorialView();
    void ShowCompleteView();
    void ShowIntroView();
    void ShowGameplayView();
    void ShowPauseView(bool paused);
    void ScoreAdded(int total, int change);
    void StreakExtended(int streak);
    void StreakReset(bool hadStreak);
    void ScoreElementAdded(ScoreType kind, int score, engine::Transform* position, StreakType streakType, float scale);

    // The results.
    engine::Routine CompleteRoutine();
    engine::Routine ResultsRoutine();
    engine::Routine TallyScore();
    void Transition(UIViewAnimated* view);
    void Quit();
    void Done();
    void Replay();
    static void Count(engine::Text* label, int from, int to, float seconds);
    static void Play(SFXDefinition* sound);
    static void PunchBack(engine::Transform* target, float amount, float seconds);

    engine::Ref<UIViewAnimated> _countdown;
    engine::Ref<UIViewAnimated> _gameplay;
    engine::Ref<UIViewAnimated> _complete;
    engine::Ref<UIViewAnimated> _modal;
    engine::Ref<UIViewAnimated> _pause;
    engine::AssetRef<ViewConfig> _episodeModeComplete;
    engine::Ref<engine::CanvasGroup> _fullFadeOverlay;
    engine::Ref<engine::Text> _countLabel;
    engine::Color _countStartColor = engine::Color::White();
    engine::Color _countFinishColor = engine::Color::White();
    glm::vec3 _countFinishScale{1.0f};
    float _countScaleDuration = 0.5f;
    engine::AssetRef<SFXDefinition> _countdownSFX;
    engine::AssetRef<SFXDefinition> _countdownOverSFX;
    engine::Ref<engine::Button> _escapeButton;
    engine::Ref<engine::Text> _score;
    engine::Ref<engine::Text> _streak;
    engine::Ref<engine::CanvasGroup> _streakGroup;
    /// The prefab key of one pop-up.
    std::string _scoreElementTemplate;
    engine::AssetRef<SFXDefinition> _scoreAddSFX;
    engine::AssetRef<SFXDefinition> _scoreSubtractSFX;
    std::vector<engine::Ref<engine::Image>> _streakDots;
    engine::Ref<engine::RectTransform> _streakMultiplier;
    engine::Ref<engine::RectTransform> _streakTimer;
    engine::Ref<engine::Image> _streakTimerFill;
    engine::Color _streakFill = engine::Color::White();
    engine::Color _streakBonus = engine::Color::FromRgb(255, 230, 0);
    engine::Color _streakEmpty = engine::Color::FromRgb(49, 78, 116);
    engine::AssetRef<SFXDefinition> _streakIncreaseSFX;
    engine::AssetRef<SFXDefinition> _streakResetSFX;
    engine::Color _streakFillGreen = engine::Color::FromRgb(19, 201, 114);
    engine::Color _streakFillYellow = engine::Color::FromRgb(255, 230, 0);
    engine::Color _streakFillRed = engine::Color::FromRgb(241, 16, 58);
    engine::Ref<engine::RectTransform> _gameplayRectTransform;
    engine::Ref<engine::RectTransform> _scoreParent;
    std::array<engine::Ref<ProgressBar>, 3> _progressBars;
    std::array<engine::Ref<engine::Text>, 3> _scoreTargets;
    std::array<engine::Ref<RewardElement>, 3> _rewardElements;
    engine::Ref<RewardElement> _defaultRewardElement;
    engine::Ref<engine::Text> _finalScoreLabel;
    engine::Ref<ProgressBar> _achievementProgressBar;
    engine::Ref<engine::Button> _replayButton;
    engine::Ref<engine::Button> _doneButton;
    engine::Ref<engine::CanvasGroup> _overlay;
    float _fadeDuration = 1.0f;
    float _fadeDelay = 1.0f;
    engine::Ref<engine::Button> _achievementButton;
    engine::Ref<ToggleButton> _musicToggle;
    engine::Ref<ToggleButton> _sfxToggle;
    engine::Ref<engine::Button> _quitButton;
    engine::Ref<engine::Button> _resumeButton;
    engine::Ref<engine::Button> _tutorialButton;
    engine::Ref<engine::Button> _confirmButton;
    engine::Ref<engine::Button> _declineButton;
    engine::Ref<MinigameManager> _minigameManager;
    engine::Ref<SceneInfo> _minigameInfo;
    int _previousScore = 0;
    engine::AssetRef<ViewConfig> _playerJoystick;
    engine::AssetRef<ViewConfig> _playerButtons;
    std::vector<engine::Ref<ScoreElement>> _scoreElements;

    std::vector<engine::Subscription> _runEvents;
    engine::Routine _completeRoutine;
    /// Done or Replay was pressed on these results; cleared when the next results open.
    bool _resultsActed = false;
    /// The quit was confirmed on this pause screen.
    bool _quitting = false;
};

}  // namespace game
