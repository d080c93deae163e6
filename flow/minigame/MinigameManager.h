#pragma once

#include "core/flags/IntGameFlag.h"
#include "core/singletons/Singleton.h"
#include "core/statemachine/StateMachine.h"
#include "engine/animation/TimelinePlayer.h"
#include "engine/content/AssetRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"
#include "flow/minigame/AwardPoints.h"
#include "flow/minigame/GameTimer.h"
#include "flow/minigame/MinigamePoints.h"
#include "flow/minigame/MinigameRunStates.h"
#include "flow/minigame/ScoreType.h"
#include "flow/minigame/StreakType.h"
#include "flow/scenes/SceneTransitionTrigger.h"
#include "world/character/Player.h"
#include "world/npc/PrankelStateMachineController.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

/// Abstract base of every minigame's run, one per minigame scene: the run machine (tutorial,
/// an intro when an intro sequence is set, gameplay, complete), the score with its streak
/// bonus and streak timer, the run timer, the scene's Prankels, the end-of-run flags and the
/// way out (exit door, next episode round, or out of the episode mode). Everything it does is
/// announced through its static events, which the HUD turns into screens.
///
/// The back key ends a running, unpaused gameplay as the timer would, and does nothing at any
/// other time; a run being left (the quit confirmation) no longer ticks. Once the run's flags
/// are written, scores and streak steps change nothing until the next Init (a replay's).
class MinigameManager : public Singleton<MinigameManager> {
public:
    static constexpr float kDefaultStreakTimerDuration = 10.0f;

    static inline engine::Event<> OnTutorial;
    static inline engine::Event<> OnIntro;
    static inline engine::Event<> OnGameplay;
    static inline engine::Event<bool> OnPause;
    /// Raised when a run enters its completion state, before its end-of-run flags are written.
    static inline engine::Event<> OnComplete;
    /// The new total and the change asked for (also when the total was held at 0).
    static inline engine::Event<int, int> OnScoreAdded;
    static inline engine::Event<int> OnStreakExtended;
    /// Whether there was a streak to lose.
    static inline engine::Event<bool> OnStreakReset;
    /// A score to show: its kind, the points, the object it shows over, its streak effect and
    /// the pop-up's scale.
    static inline engine::Event<ScoreType, int, engine::Transform*, StreakType, float> OnShowScore;

    // The requests the machine's transitions test.
    bool Play = false;
    bool Gameover = false;
    bool Paused = false;
    bool Replay = false;
    bool IntroFinished = false;

    game::Player* Player() const { return _player.Get(); }
    PrankelStateMachineController* Dorrit() const { return _dorrit.Get(); }
    PrankelStateMachineController* Tobbin() const { return _tobbin.Get(); }
    PrankelStateMachineController* Pellow() const { return _pellow.Get(); }
    /// The scene's Prankels in the order Dorrit, Pellow, Tobbin (those that are set).
    std::vector<PrankelStateMachineController*> Prankels() const;
    void SetPrankels(std::vector<PrankelStateMachineController*> prankels);
    engine::TimelinePlayer* IntroTimeline() const { return _introTimeline.Get(); }
    void SetIntroTimeline(engine::TimelinePlayer* timeline) { _introTimeline = timeline; }
    game::GameTimer* GameTimer() const { return _gameTimer.Get(); }
    int TotalScore() const { return _scoreTotal; }
    int Streak() const { return _streak; }
    void SetStreak(int streak) { _streak = streak; }
    int HighestStreak() const { return _highestStreak; }
    float StreakTimerProgress() const { return _streakTimerDuration > 0.0f ? _streakTimer / _streakTimerDuration : 0.0f; }
    const MinigamePoints& Points() const { return _points; }
    qvtools::statemachine::StateMachine* RunMachine() const { return _stateMachine.get(); }
    /// The run is in its gameplay state.
    bool InGameplay() const;
    /// The run is being left: the machine no longer ticks.
    bool Leaving() const { return _leaving; }
    /// Stops the machine for good: the scene is about to be left without completing the run.
    void MarkLeaving() { _leaving = true; }

    // Requests from the HUD.
    void PlayGame() { Play = true; }
    void IntroComplete() { IntroFinished = true; }
    void PauseGame();
    void ResumeGame();
    void ReplayGame();
    /// Leaves the scene: the exit door, the next episode round, or out of the episode mode.
    virtual void Complete();

    /// (Re)builds the run machine; a replay starts at the intro (or the gameplay).
    void Init();

    // Scoring.
    /// Looks the award up in the point table, then scores it with the streak rules.
    void AddScore(AwardPoints points, engine::Transform* position, StreakType streakType, float scale);
    /// Scores with the streak rules and shows a pop-up at the position.
    virtual void AddScore(int score, engine::Transform* position, StreakType streakType, float scale);
    /// Adds to the total (never below 0), without streak or pop-up.
    virtual void AddScore(int score);
    virtual void IncrementStreak();
    virtual void StreakReset();
    void TickStreakTimer();
    /// Whether the quests are switched on for the player (the high-score and best-streak flags
    /// rise only then).
    bool AchievementsEnabled() const;

    /// How the scene is left: through its exit door, or only ever through the episode flow
    /// (which needs no door).
    enum class SceneExit { Door, EpisodeFlowOnly };
    /// What the scene lacks for a run, one text each naming the object; empty when it is
    /// complete. A minigame's override returns CommonContentProblems first, then its own lines
    /// (see MinigameContentCheck).
    virtual std::vector<std::string> ContentProblems(const SceneInfo* scene) const;
    /// What the run and its HUD need of every minigame scene, each line starting
    /// "<manager> '<path>': ": the player, the run timer (authored, and a GameTimer on this
    /// object), the exit door with a target (unless the scene is left only through the episode
    /// flow), a BaseMinigameViewController in the scene and, when the scene's description is
    /// given, its kind (Minigame or Punishment) and three reward targets.
    std::vector<std::string> CommonContentProblems(const SceneInfo* scene, const std::string& manager,
                                                   SceneExit exit = SceneExit::Door) const;

    virtual void ShowDiorama();
    virtual void HideDiorama();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    template <class F>
    void Fields(F& f) {
        Singleton::Fields(f);
        f("Player", _player);
        f("Dorrit", _dorrit);
        f("Tobbin", _tobbin);
        f("Pellow", _pellow);
        f("_gameTimer", _gameTimer);
        f("_sceneTransition", _sceneTransition);
        f("_diorama", _diorama);
        f("IntroTimeline", _introTimeline);
        f("_playsFlag", _playsFlag);
        f("_highscoreFlag", _highscoreFlag);
        f("_streakFlag", _streakFlag);
        f("_streakTimerDuration", _streakTimerDuration);
        f("Points", _points);
    }
    template <class M>
    static void Methods(M& m) {
        Singleton::Methods(m);
        m("PlayGame", &MinigameManager::PlayGame);
        m("IntroComplete", &MinigameManager::IntroComplete);
        m("PauseGame", &MinigameManager::PauseGame);
        m("ResumeGame", &MinigameManager::ResumeGame);
        m("ReplayGame", &MinigameManager::ReplayGame);
        m("Complete", &MinigameManager::Complete);
    }

protected:
    friend class MinigameTutorialState;
    friend class MinigameIntroState;
    friend class MinigameGameplayState;
    friend class MinigameCompleteState;

    virtual void PauseGameState(bool paused);
    virtual void HandleGameFlags();
    virtual void SubscribeToEvents() = 0;
    virtual void UnsubscribeToEvents() = 0;
    virtual void TimerExpired() { Gameover = true; }
    /// One gameplay frame: the streak timer, then every active Prankel.
    virtual void Gameplay();
    virtual void EnterGameplay();
    virtual void ExitGameplay() = 0;
    virtual void GameOver() {}
    virtual void EnterTutorial();
    virtual void EnterComplete();
    virtual void ExitComplete() {}
    virtual void Intro();
    virtual void ExitIntro();

    IntGameFlag* PlaysFlag() const { return _playsFlag.Get(); }
    IntGameFlag* HighscoreFlag() const { return _highscoreFlag.Get(); }
    IntGameFlag* StreakFlag() const { return _streakFlag.Get(); }
    SceneTransitionTrigger* SceneTransition() const { return _sceneTransition.Get(); }
    void SetSceneTransition(SceneTransitionTrigger* exit) { _sceneTransition = exit; }

    int _scoreTotal = 0;

private:
    /// The back key ends the run only while it plays.
    bool BackEndsRun() const;
    bool HudInScene() const;
    void SendRunAnalytics(const char* action) const;
    void SendRunAnalytics(const char* action, int score) const;
    /// True (logged once per run) when scoring is closed and the caller must change nothing.
    bool RefuseLateScore(const char* what);

    engine::Ref<game::Player> _player;
    engine::Ref<PrankelStateMachineController> _dorrit;
    engine::Ref<PrankelStateMachineController> _tobbin;
    engine::Ref<PrankelStateMachineController> _pellow;
    engine::Ref<game::GameTimer> _gameTimer;
    engine::Ref<SceneTransitionTrigger> _sceneTransition;
    engine::Ref<engine::GameObject> _diorama;
    std::unique_ptr<qvtools::statemachine::StateMachine> _stateMachine;
    std::vector<engine::Ref<PrankelStateMachineController>> _prankels;
    engine::Ref<engine::TimelinePlayer> _introTimeline;
    engine::AssetRef<IntGameFlag> _playsFlag;
    engine::AssetRef<IntGameFlag> _highscoreFlag;
    engine::AssetRef<IntGameFlag> _streakFlag;
    int _streak = 0;
    bool _streakTimerActive = false;
    float _streakTimer = 0.0f;
    int _highestStreak = 0;
    float _streakTimerDuration = kDefaultStreakTimerDuration;
    MinigamePoints _points;

    std::unique_ptr<MinigameTutorialState> _tutorialState;
    std::unique_ptr<MinigameIntroState> _introState;
    std::unique_ptr<MinigameGameplayState> _gameplayState;
    std::unique_ptr<MinigameCompleteState> _completeState;
    bool _leaving = false;
    /// From the end of the run's flags to the next Init, scores and streak steps change nothing.
    bool _scoringClosed = false;
    bool _lateScoreLogged = false;
    engine::Subscription _timerComplete;
    engine::Subscription _pauseSubscription;
};

}  // namespace game
