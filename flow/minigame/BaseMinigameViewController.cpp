/*
 * Drives a minigame's screens from the static events of MinigameManager: Bind subscribes to them,
 * and each handler moves a view, label, tween or sound. Button presses travel the other way, as
 * calls on the manager, whose next event then changes the screen. Results run as a chain of
 * coroutines, from CompleteRoutine through ResultsRoutine to TallyScore, with a full-screen
 * overlay hiding the swap. Objects are held as references that may be empty, so they are fetched
 * and tested at each use, and again after a wait. The scene info cached by Bind feeds the
 * tutorial, the achievement bar and the reward tiers.
 */
#include "flow/minigame/BaseMinigameViewController.h"

#include "core/analytics/AnalyticsManager.h"
#include "core/audio/AudioManager.h"
#include "core/game/GameManager.h"
#include "core/save/GamePersistence.h"
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "engine/tween/Tweening.h"
#include "flow/episode/EpisodeManager.h"
#include "flow/minigame/MinigameManager.h"
#include "flow/scenes/SceneInfo.h"
#include "flow/scenes/SceneTransitionManager.h"
#include "flow/tutorial/TutorialManager.h"
#include "flow/ui/UIManager.h"
#include "progression/quests/QuestManager.h"
#include "progression/rewards/RewardTargets.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

ENGINE_COMPONENT(BaseMinigameViewController);

namespace {

constexpr float kScoreCountSeconds = 0.5f;
// Shared by the streak label and its dots; only their durations differ.
constexpr float kStreakPunch = 1.1f;
constexpr float kStreakPunchSeconds = 0.4f;
constexpr float kDotPunchSeconds = 0.2f;
constexpr float kMultiplierScale = 1.2f;
constexpr float kMultiplierPulseSeconds = 0.2f;
constexpr float kStreakShowSeconds = 0.2f;
constexpr float kStreakHideSeconds = 0.1f;
constexpr double kBeforeResultsSeconds = 1.0;
constexpr float kOverlayOutSeconds = 1.0f;
constexpr float kTallySeconds = 1.0f;
// From this streak on, the multiplier shows and every dot takes the bonus colour, however many
// dots there are.
constexpr int kBonusStreak = 3;

// Null both when there is no transition manager and when it has no current scene; StartStep polls
// this until it gives a scene.
SceneInfo* CurrentScene() {
    SceneTransitionManager* scenes = SceneTransitionManager::Instance.Get();
    return scenes ? scenes->CurrentSceneInfo() : nullptr;
}

UIManager* Ui() { return UIManager::Instance.Get(); }

}  // namespace

// Null until StartStep has found the manager, and for good if the scene has none, so callers test
// it.
MinigameManager* BaseMinigameViewController::Manager() const { return _minigameManager.Get(); }

// Sounds are optional: an unset one is simply silent.
void BaseMinigameViewController::Play(SFXDefinition* sound) {
    if (sound) sound->Play();
}

// The punch ends at scale 1 whatever the scale was before, so it suits only targets that rest at
// 1.
void BaseMinigameViewController::PunchBack(engine::Transform* target, float amount, float seconds) {
    engine::Tweening::PunchScaleBackTo(target, glm::vec3(amount), seconds, glm::vec3(1.0f));
}

// --- start and binding ---

void BaseMinigameViewController::Start() { StartRoutine(StartStep()); }

// Waits frame by frame until the scene is known, because Bind caches the scene info and fills the
// tutorial and the achievement bar from it.
engine::Routine BaseMinigameViewController::StartStep() {
    while (!CurrentScene()) co_await engine::Wait::Frame();
    _minigameManager = MinigameManager::Instance.Get();
    if (!_minigameManager) {
        // Without a manager only Bind is skipped; the sound switches and the achievement button
        // below still get wired.
        engine::Log::Error(kMissingManager);
    } else {
        Bind();
    }
    // A rect set in the scene wins; otherwise the gameplay view's own is used. ScoreElementAdded
    // falls back to it when no score parent is set.
    if (!_gameplayRectTransform) {
        if (UIViewAnimated* gameplay = _gameplay.Get()) _gameplayRectTransform = gameplay->gameObject()->GetComponent<engine::RectTransform>();
    }
    AudioManager* audio = AudioManager::Instance.Get();
    if (ToggleButton* music = _musicToggle.Get()) {
        // The switch starts off if there is no audio manager. The callback ignores the value it is
        // given and flips the manager's own setting, so the two stay in step only if they start
        // equal.
        music->Bind(audio && audio->MusicEnabled(), this, [](bool) {
            if (AudioManager* a = AudioManager::Instance.Get()) a->ToggleMusic();
        });
    }
    if (ToggleButton* sfx = _sfxToggle.Get()) {
        sfx->Bind(audio && audio->SfxEnabled(), this, [](bool) {
            if (AudioManager* a = AudioManager::Instance.Get()) a->ToggleSFX();
        });
    }
    if (ProgressBar* bar = _achievementProgressBar.Get()) {
        _achievementButton = bar->gameObject()->GetComponentInParent<engine::Button>();
        if (engine::Button* button = _achievementButton.Get()) {
            // Added beside the listeners already on the button, unlike BindButton, which clears
            // them. The scene and score are read at the click, so the report carries the score of
            // that moment.
            button->onClick.AddListener(this, [this] {
                // Without a run there is no score to report.
                MinigameManager* manager = _minigameManager.Get();
                if (SceneInfo* scene = CurrentScene()) AnalyticsManager::ChallengeStatusEvent(*scene, manager ? manager->TotalScore() : 0);
            });
        }
    }
}

void BaseMinigameViewController::Bind() {
    // Dropping the old subscriptions first keeps a repeated Bind from handling each event twice.
    _runEvents.clear();
    _runEvents.push_back(MinigameManager::OnTutorial.Subscribe(this, [this] { ShowTutorialView(); }));
    _runEvents.push_back(MinigameManager::OnComplete.Subscribe(this, [this] { ShowCompleteView(); }));
    _runEvents.push_back(MinigameManager::OnIntro.Subscribe(this, [this] { ShowIntroView(); }));
    _runEvents.push_back(MinigameManager::OnGameplay.Subscribe(this, [this] { ShowGameplayView(); }));
    _runEvents.push_back(MinigameManager::OnPause.Subscribe(this, [this](bool paused) { ShowPauseView(paused); }));
    _runEvents.push_back(MinigameManager::OnScoreAdded.Subscribe(this, [this](int total, int change) { ScoreAdded(total, change); }));
    _runEvents.push_back(MinigameManager::OnStreakExtended.Subscribe(this, [this](int streak) { StreakExtended(streak); }));
    _runEvents.push_back(MinigameManager::OnStreakReset.Subscribe(this, [this](bool hadStreak) { StreakReset(hadStreak); }));
    _runEvents.push_back(MinigameManager::OnShowScore.Subscribe(
        this, [this](ScoreType kind, int score, engine::Transform* position, StreakType streakType, float scale) {
            ScoreElementAdded(kind, score, position, streakType, scale);
        }));
    // Must come before the tutorial and InitAchievementBar below, which both read the cached
    // scene.
    _minigameInfo = CurrentScene();
    // The streak badge starts invisible; StreakExtended fades it in at the first streak above
    // zero.
    if (engine::CanvasGroup* group = _streakGroup.Get()) group->SetAlpha(0.0f);
    if (TutorialManager* tutorial = TutorialManager::Instance.Get(); tutorial && _minigameInfo)
        tutorial->Bind(_minigameInfo->DisplayName(), _minigameInfo->TutorialSteps(), kPlay);
    BindButtons();
    InitAchievementBar();
    if (engine::RectTransform* ring = _streakTimer.Get()) ring->gameObject()->SetActive(true);
}

// Runs at Bind and again in TallyScore, so that quests completed during the run are counted on the
// results. Without a quest manager the bar is set to 0 of 0.
void BaseMinigameViewController::InitAchievementBar() {
    ProgressBar* bar = _achievementProgressBar.Get();
    QuestManager* quests = QuestManager::Instance.Get();
    SceneInfo* scene = _minigameInfo.Get();
    if (!bar) return;
    bar->Init(quests ? quests->GetCompletedSceneQuestsCount(scene) : 0, quests ? quests->GetSceneQuestsCount(scene) : 0);
}

void BaseMinigameViewController::BindButton(engine::Button* button, std::function<void()> action) {
    if (!button) return;
    // Clearing first lets ShowTutorialView bind the same button at each showing without one press
    // starting the run several times.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(this, std::move(action));
}

void BaseMinigameViewController::BindButtons() {
    BindButton(_escapeButton.Get(), [this] {
        if (MinigameManager* manager = Manager()) manager->PauseGame();
    });
    BindButton(_replayButton.Get(), [this] { Replay(); });
    BindButton(_doneButton.Get(), [this] { Done(); });
    BindButton(_resumeButton.Get(), [this] {
        if (MinigameManager* manager = Manager()) manager->ResumeGame();
    });
    BindButton(_tutorialButton.Get(), [this] {
        SceneInfo* scene = _minigameInfo.Get();
        if (TutorialManager* tutorial = TutorialManager::Instance.Get(); tutorial && scene)
            tutorial->Show(scene->DisplayName(), scene->TutorialSteps(), kPlay);
        if (scene) AnalyticsManager::MinigameInteraction(*scene, "mini game tutorial replay click");
    });
    // Quitting takes two steps: this button only opens the confirmation, declining goes back to
    // the pause screen, and confirming calls Quit.
    BindButton(_quitButton.Get(), [this] { Transition(_modal.Get()); });
    BindButton(_declineButton.Get(), [this] { Transition(_pause.Get()); });
    BindButton(_confirmButton.Get(), [this] { Quit(); });
}

void BaseMinigameViewController::Transition(UIViewAnimated* view) {
    // The cast selects the form of TransitionView that takes a view in the scene; ResultsRoutine
    // also calls it with a ViewConfig. A missing view leaves the current screen as it is.
    if (UIManager* ui = Ui(); ui && view) ui->TransitionView(static_cast<UIView*>(view));
}

// The events are static and outlive this component, and their handlers capture it, so the
// subscriptions must go with it.
void BaseMinigameViewController::OnDestroy() { _runEvents.clear(); }

// --- the run's screens ---

void BaseMinigameViewController::ShowTutorialView() {
    TutorialManager* tutorial = TutorialManager::Instance.Get();
    SceneInfo* scene = _minigameInfo.Get();
    if (!tutorial || !scene) return;
    // Show comes before the button is bound, so that the action set below is the last one put on
    // it.
    tutorial->Show(scene->DisplayName(), scene->TutorialSteps(), kPlay);
    // Play! only starts the run; the manager's next state switches the screen.
    BindButton(tutorial->Button(), [this] {
        if (MinigameManager* manager = Manager()) manager->PlayGame();
    });
}

void BaseMinigameViewController::ShowIntroView() { Transition(_countdown.Get()); }

void BaseMinigameViewController::ShowGameplayView() { Transition(_gameplay.Get()); }

void BaseMinigameViewController::ShowPauseView(bool paused) {
    // Resuming changes no screen here; the gameplay view returns with OnGameplay.
    if (!paused) return;
    // Each new pause screen accepts one quit confirmation again.
    _quitting = false;
    Transition(_pause.Get());
}

// --- the countdown ---

void BaseMinigameViewController::SetCount(int count) {
    engine::Text* label = _countLabel.Get();
    if (!label) return;
    // Stops the previous number's growth, which would otherwise keep driving the scale after the
    // reset to 1 below.
    engine::Tweening::Kill(label->transform());
    label->SetColor(_countStartColor);
    label->SetText(fmt::format("{}", count));
    label->transform()->SetLocalScale(glm::vec3(1.0f));
    engine::Tweening::Scale(label->transform(), _countFinishScale, _countScaleDuration);
    Play(_countdownSFX.Get());
}

void BaseMinigameViewController::SetCountComplete(std::string finish) {
    engine::Text* label = _countLabel.Get();
    if (!label) return;
    // Same restart as in SetCount, since the last number may still be growing when the finish text
    // replaces it.
    engine::Tweening::Kill(label->transform());
    label->SetColor(_countFinishColor);
    label->SetText(finish);
    label->transform()->SetLocalScale(glm::vec3(1.0f));
    engine::Tweening::Scale(label->transform(), _countFinishScale, _countScaleDuration);
    Play(_countdownOverSFX.Get());
}

void BaseMinigameViewController::IntroComplete() {
    // Only informs the manager; ShowGameplayView switches the screen when OnGameplay is raised.
    if (MinigameManager* manager = Manager()) manager->IntroComplete();
}

// --- score and streak ---

void BaseMinigameViewController::Count(engine::Text* label, int from, int to, float seconds) {
    if (!label) return;
    // One count at a time per label: two running together would both write its text.
    engine::Tweening::Kill(label);
    engine::Tweening::Count(label, from, to, seconds);
}

void BaseMinigameViewController::ScoreAdded(int total, int change) {
    // Counts from the last total, not from the number on screen. If 100 goes to 150 and then to
    // 180 within half a second, the second count starts at 150 even if the first had only shown
    // 120.
    Count(_score.Get(), _previousScore, total, kScoreCountSeconds);
    if (change > 0) Play(_scoreAddSFX.Get());
    // A change of zero still refreshes the label but plays neither sound.
    if (change < 0) Play(_scoreSubtractSFX.Get());
    _previousScore = total;
}

void BaseMinigameViewController::ScoreElementAdded(ScoreType kind, int score, engine::Transform* position, StreakType streakType,
                                                   float scale) {
    // The parent set for pop-ups comes first, then the gameplay area; with neither, the pop-up is
    // made without a parent.
    engine::RectTransform* area = _scoreParent ? _scoreParent.Get() : _gameplayRectTransform.Get();
    engine::Transform* parent = area ? area->transform() : nullptr;
    engine::GameObject* made = engine::ContentStore::Instance().Instantiate(_scoreElementTemplate, parent);
    ScoreElement* element = made ? made->GetComponentInChildren<ScoreElement>(true) : nullptr;
    if (!element) return;
    made->transform()->SetLocalScale(glm::vec3(scale));
    element->Bind(kind, score, position, streakType);
    // Pop-ups that are already gone are dropped at each addition, so the list does not grow
    // through the whole run.
    std::erase_if(_scoreElements, [](const engine::Ref<ScoreElement>& e) { return e.IsNull(); });
    _scoreElements.emplace_back(element);
}

void BaseMinigameViewController::StreakExtended(int streak) {
    if (engine::Text* label = _streak.Get()) {
        label->SetText(fmt::format("STREAK <size=16>x{}</size>", streak));
        engine::Tweening::Kill(label->transform());
        // Streaks can follow faster than a punch lasts; starting from 1 keeps a punch cut off
        // midway from adding to the next.
        label->transform()->SetLocalScale(glm::vec3(1.0f));
        PunchBack(label->transform(), kStreakPunch, kStreakPunchSeconds);
    }
    // The inactive test makes this happen once per streak: the pulse and sound start when the
    // streak reaches 3, and 4 or 5 neither stacks a second pulse nor repeats the sound.
    if (engine::RectTransform* multiplier = _streakMultiplier.Get(); streak >= kBonusStreak && multiplier && !multiplier->gameObject()->activeSelf()) {
        multiplier->gameObject()->SetActive(true);
        // Loops without end, so StreakReset has to kill it.
        engine::Tweening::Scale(multiplier->transform(), glm::vec3(kMultiplierScale), kMultiplierPulseSeconds)->SetLoops(-1, engine::LoopType::Yoyo);
        Play(_streakIncreaseSFX.Get());
    }
    for (size_t i = 0; i < _streakDots.size(); ++i) {
        engine::Image* dot = _streakDots[i].Get();
        if (!dot) continue;
        dot->transform()->SetLocalScale(glm::vec3(1.0f));
        const engine::Color before = dot->color();
        // At a streak of 2 the dots 0 and 1 are filled and the rest are empty; at 3 or more all
        // turn to the bonus colour.
        const engine::Color now = streak >= kBonusStreak ? _streakBonus : static_cast<int>(i) < streak ? _streakFill : _streakEmpty;
        dot->SetColor(now);
        // Only dots whose colour changed are punched: going from 1 to 2 moves dot 1 alone, while
        // reaching 3 moves them all.
        if (!(now == before)) PunchBack(dot->transform(), kStreakPunch, kDotPunchSeconds);
    }
    if (engine::CanvasGroup* group = _streakGroup.Get(); group && streak > 0 && group->alpha() < 1.0f)
        engine::Tweening::Fade(group, 1.0f, kStreakShowSeconds);
}

void BaseMinigameViewController::StreakReset(bool hadStreak) {
    if (engine::CanvasGroup* group = _streakGroup.Get(); group && group->alpha() > 0.0f) engine::Tweening::Fade(group, 0.0f, kStreakHideSeconds);
    for (const auto& ref : _streakDots) {
        if (engine::Image* dot = ref.Get()) dot->SetColor(_streakEmpty);
    }
    if (engine::RectTransform* multiplier = _streakMultiplier.Get()) {
        // The endless pulse must be killed before the scale is set back, or it would go on writing
        // it. Hiding the multiplier also lets StreakExtended start it again.
        engine::Tweening::Kill(multiplier->transform());
        multiplier->gameObject()->SetActive(false);
        multiplier->transform()->SetLocalScale(glm::vec3(1.0f));
    }
    if (engine::Text* label = _streak.Get()) {
        engine::Tweening::Kill(label->transform());
        label->transform()->SetLocalScale(glm::vec3(1.0f));
    }
    // A reset with no streak to lose clears the display silently.
    if (hadStreak) Play(_streakResetSFX.Get());
}

void BaseMinigameViewController::Update() {
    MinigameManager* manager = Manager();
    engine::Image* fill = _streakTimerFill.Get();
    if (!manager || !fill) return;
    const float progress = manager->StreakTimerProgress();
    fill->SetFillAmount(progress);
    // The bounds belong to the lower colour: exactly 0.5 is already yellow and exactly 0.25
    // already red.
    fill->SetColor(progress > 0.5f ? _streakFillGreen : progress > 0.25f ? _streakFillYellow : _streakFillRed);
}

// --- the results ---

void BaseMinigameViewController::ShowCompleteView() {
    // Reopens Done and Replay, which share this flag, for the new results.
    _resultsActed = false;
    if (UIManager* ui = Ui()) {
        ui->HideView(_playerJoystick.Get());
        ui->HideView(_playerButtons.Get());
    }
    // A second completion restarts the sequence, so that two do not fade the same overlay and pay
    // rewards side by side.
    if (_completeRoutine.IsRunning()) StopRoutine(_completeRoutine);
    _completeRoutine = StartRoutine(CompleteRoutine());
}

engine::Routine BaseMinigameViewController::CompleteRoutine() {
    co_await engine::Wait::Seconds(_fadeDelay);
    // The overlay is fully opaque before ResultsRoutine shows the diorama, which hides the change
    // of scenery. Without an overlay the results follow at once.
    if (engine::CanvasGroup* overlay = _fullFadeOverlay.Get()) co_await engine::Tweening::Fade(overlay, 1.0f, _fadeDuration);
    co_await ResultsRoutine();
}

engine::Routine BaseMinigameViewController::ResultsRoutine() {
    if (MinigameManager* manager = Manager()) manager->ShowDiorama();
    co_await engine::Wait::Seconds(kBeforeResultsSeconds);
    EpisodeManager* episodes = EpisodeManager::Instance.Get();
    // In an episode this branch ends the routine: no default reward, tier or save is handled here,
    // and the episode manager tallies once the overlay has cleared.
    if (episodes && episodes->EpisodeMode()) {
        if (UIManager* ui = Ui()) ui->TransitionView(_episodeModeComplete.Get());
        co_await engine::Wait::Frame();
        if (engine::CanvasGroup* overlay = _fullFadeOverlay.Get()) co_await engine::Tweening::Fade(overlay, 0.0f, kOverlayOutSeconds);
        if (EpisodeManager* e = EpisodeManager::Instance.Get()) e->TallyScores();
        co_return;
    }
    Transition(_complete.Get());
    // Done while the overlay still covers the screen, so the values of an earlier run are not
    // seen.
    ResetCompleteValues();
    co_await engine::Wait::Frame();
    co_await TallyScore();
    // The way back to the zone saves nothing, and the count-up has only now paid the tiers:
    // a game killed before the next door would lose the whole run.
    if (GamePersistence* save = GamePersistence::Instance.Get()) save->SaveGame();
}

void BaseMinigameViewController::ResetCompleteValues() {
    if (engine::Text* label = _finalScoreLabel.Get()) label->SetText("0");
    SceneInfo* scene = _minigameInfo.Get();
    RewardTargets* targets = scene ? scene->RewardTargets() : nullptr;
    // Without reward targets only the final score is reset; the reward widgets keep what they had.
    if (!targets) return;
    if (RewardElement* element = _defaultRewardElement.Get()) element->Bind(targets->DefaultReward());
    const auto& tiers = targets->Targets();
    // The widget arrays all hold three entries, so one index fits them all; tiers beyond the third
    // are not shown, and with fewer tiers the spare widgets stay untouched.
    for (size_t i = 0; i < _rewardElements.size() && i < tiers.size(); ++i) {
        if (RewardElement* element = _rewardElements[i].Get()) element->Bind(tiers[i].Reward());
        if (engine::Text* label = _scoreTargets[i].Get()) label->SetText(fmt::format("{}", tiers[i].TargetScore()));
        // Each bar covers only its own stretch. Targets of 100, 250 and 500 give the ranges 0 to
        // 100, 100 to 250 and 250 to 500, each starting empty.
        const int previous = i == 0 ? 0 : tiers[i - 1].TargetScore();
        if (ProgressBar* bar = _progressBars[i].Get()) bar->Init(previous, previous, tiers[i].TargetScore());
    }
}

engine::Routine BaseMinigameViewController::TallyScore() {
    InitAchievementBar();
    if (engine::CanvasGroup* overlay = _fullFadeOverlay.Get()) co_await engine::Tweening::Fade(overlay, 0.0f, kOverlayOutSeconds);
    MinigameManager* manager = Manager();
    const int score = manager ? manager->TotalScore() : 0;
    // Paid whatever the score, even 0, and before the tiers are looked up.
    if (RewardElement* element = _defaultRewardElement.Get()) element->Claim();
    // Not awaited: the number counts up while the first bar fills, both over the same second.
    Count(_finalScoreLabel.Get(), 0, score, kTallySeconds);
    SceneInfo* scene = _minigameInfo.Get();
    RewardTargets* targets = scene ? scene->RewardTargets() : nullptr;
    // Without tiers the score still shows; there is nothing to fill or pay.
    if (!targets) co_return;
    const auto& tiers = targets->Targets();
    const size_t count = std::min({tiers.size(), _progressBars.size(), _rewardElements.size()});
    for (size_t i = 0; i < count; ++i) {
        ProgressBar* bar = _progressBars[i].Get();
        // An unset bar ends the tally, so the tiers after it neither fill nor pay.
        if (!bar || !bar->Slider()) co_return;
        const int target = tiers[i].TargetScore();
        // Bars fill one after another, a second each. With targets 100, 250 and 500 and a score of
        // 300, the first two fill and pay, and the third stops at 300 unpaid.
        co_await engine::Tweening::SliderValue(bar->Slider(), static_cast<float>(std::min(score, target)), kTallySeconds);
        // Fetched again because the bar may have gone during the wait.
        bar = _progressBars[i].Get();
        if (!bar) co_return;
        if (bar->Complete()) {
            if (RewardElement* element = _rewardElements[i].Get()) element->Claim();
        }
        // A score equal to the target has paid this tier above and has nothing left for the next
        // one.
        if (score <= target) co_return;
    }
}

void BaseMinigameViewController::Done() {
    // The first press of Done or Replay wins; later presses of either do nothing until new results
    // open.
    if (_resultsActed) return;
    _resultsActed = true;
    if (MinigameManager* manager = Manager()) manager->Complete();
}

void BaseMinigameViewController::Replay() {
    if (_resultsActed) return;
    _resultsActed = true;
    if (MinigameManager* manager = Manager()) manager->ReplayGame();
}

void BaseMinigameViewController::Quit() {
    // Ignores further confirmations until ShowPauseView clears the flag.
    if (_quitting) return;
    _quitting = true;
    MinigameManager* manager = Manager();
    if (SceneInfo* scene = CurrentScene()) AnalyticsManager::MinigameInteraction(*scene, "exit");
    if (manager) {
        manager->Paused = false;
        // The scene is about to go: nothing of the run may move or answer the back key now.
        manager->MarkLeaving();
    }
    EpisodeManager* episodes = EpisodeManager::Instance.Get();
    GameManager* game = GameManager::Instance.Get();
    // Leaving an episode, or a game started with SelectGames set, does not go through Complete;
    // any other run ends with the same call as Done.
    if ((episodes && episodes->EpisodeMode()) || (game && game->SelectGames())) {
        if (episodes) episodes->ExitEpisodeMode();
    } else if (manager) {
        manager->Complete();
    }
}

}  // namespace game
