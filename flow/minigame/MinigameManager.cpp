/*
 * Carries a minigame from its tutorial to the way out. Init builds a state machine whose
 * transitions test the public request flags; the HUD's calls, the run timer and the back key set
 * those flags, and Update ticks the machine that reads them. Scores pass through the AddScore
 * overloads, from award to streak rules to plain total. Completion writes the flags and closes
 * scoring, and Init opens it again for a replay.
 */
#include "flow/minigame/MinigameManager.h"

#include "core/analytics/AnalyticsManager.h"
#include "core/flags/FlagManager.h"
#include "core/game/GameManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/core/Find.h"
#include "engine/input/Input.h"
#include "engine/services/EngagementService.h"
#include "engine/core/Scene.h"
#include "flow/episode/EpisodeManager.h"
#include "flow/minigame/BaseMinigameViewController.h"
#include "flow/minigame/MinigameCleanUpItem.h"
#include "flow/scenes/SceneTransitionManager.h"
#include "flow/scenes/SceneTransitionTrigger.h"
#include "progression/quests/QuestManager.h"
#include "progression/rewards/RewardTargets.h"

#include <algorithm>
#include <cstdlib>

namespace game {

namespace {

// Points one press of F8 adds.
constexpr int kDeveloperScore = 500;

SceneInfo* CurrentScene() {
    SceneTransitionManager* scenes = SceneTransitionManager::Instance.Get();
    return scenes ? scenes->CurrentSceneInfo() : nullptr;
}

}  // namespace

// --- lifecycle ---

void MinigameManager::Awake() {
    Singleton::Awake();
    // Rebuilt in a fixed order from the links that are set, so Prankels() has no gaps.
    _prankels.clear();
    for (PrankelStateMachineController* prankel : {_dorrit.Get(), _pellow.Get(), _tobbin.Get()}) {
        if (prankel) _prankels.emplace_back(prankel);
    }
}

void MinigameManager::Start() { Init(); }

void MinigameManager::OnEnable() {
    // The timer must be authored: this runs before Init reads it from the object.
    if (game::GameTimer* timer = _gameTimer.Get())
        _timerComplete = timer->TimerComplete.Subscribe(this, [this] { TimerExpired(); });
    // PauseGame and ResumeGame reach the GameManager by this route: they raise OnPause, and this
    // handler passes the value on.
    _pauseSubscription = OnPause.Subscribe(this, [this](bool paused) { PauseGameState(paused); });
    SubscribeToEvents();
}

void MinigameManager::OnDisable() {
    _timerComplete.Reset();
    _pauseSubscription.Reset();
    UnsubscribeToEvents();
}

void MinigameManager::Update() {
    // The machine stands still while paused or being left, so a request flag set meanwhile waits
    // until it ticks again.
    if (_stateMachine && _stateMachine->CurrentState() && !Paused && !_leaving) _stateMachine->Tick();
    // Read after the tick, so a back press ends the run on the next tick at the earliest.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && BackEndsRun()) Gameover = true;
    // Uses the plain overload: no streak step, no doubling and no pop-up.
    if (engine::Input::GetKeyDown(engine::KeyCode::F8)) AddScore(kDeveloperScore);
}

bool MinigameManager::InGameplay() const {
    return _stateMachine && _gameplayState && _stateMachine->CurrentState() == _gameplayState.get();
}

bool MinigameManager::BackEndsRun() const { return InGameplay() && !Paused && !_leaving; }

std::vector<PrankelStateMachineController*> MinigameManager::Prankels() const {
    std::vector<PrankelStateMachineController*> out;
    for (const auto& ref : _prankels) {
        if (PrankelStateMachineController* prankel = ref.Get()) out.push_back(prankel);
    }
    return out;
}

void MinigameManager::SetPrankels(std::vector<PrankelStateMachineController*> prankels) {
    _prankels.assign(prankels.begin(), prankels.end());
}

// --- the run machine ---

void MinigameManager::Init() {
    // Scoring has to be open again before a replay enters gameplay, or its opening AddScore(0) and
    // StreakReset would be refused.
    _scoringClosed = false;
    _lateScoreLogged = false;
    _scoreTotal = 0;
    OnScoreAdded.Raise(0, 0);
    // From here on the timer on this object replaces the authored link, which OnEnable has already
    // used for its subscription.
    _gameTimer = gameObject()->GetComponent<game::GameTimer>();
    // The old machine goes before the states it points to are replaced below; it holds them by raw
    // pointer.
    _stateMachine = std::make_unique<qvtools::statemachine::StateMachine>();
    Gameover = false;
    if (game::GameTimer* timer = _gameTimer.Get()) {
        // Zeroes the clock and makes it the active one, but does not start it; EnterGameplay does
        // that.
        timer->SetActive();
    } else {
        engine::Log::Error("The minigame manager on '{}' has no GameTimer on its object", gameObject()->name());
    }
    Paused = false;

    _tutorialState = std::make_unique<MinigameTutorialState>(*this);
    _gameplayState = std::make_unique<MinigameGameplayState>(*this);
    _completeState = std::make_unique<MinigameCompleteState>(*this);
    // Without an intro sequence this is null, and the transitions below lead around it.
    _introState = IntroTimeline() ? std::make_unique<MinigameIntroState>(*this) : nullptr;

    auto& machine = *_stateMachine;
    if (_introState) {
        machine.AddTransition(_tutorialState.get(), _introState.get(), [this] { return Play; });
        machine.AddTransition(_introState.get(), _gameplayState.get(), [this] { return IntroFinished; });
        machine.AddTransition(_gameplayState.get(), _completeState.get(), [this] { return Gameover; });
        machine.AddTransition(_completeState.get(), _introState.get(), [this] { return Replay; });
    } else {
        machine.AddTransition(_tutorialState.get(), _gameplayState.get(), [this] { return Play; });
        machine.AddTransition(_gameplayState.get(), _completeState.get(), [this] { return Gameover; });
        machine.AddTransition(_completeState.get(), _gameplayState.get(), [this] { return Replay; });
    }
    qvtools::statemachine::IState* first = _tutorialState.get();
    // A replay skips the tutorial.
    if (Replay) first = _introState ? static_cast<qvtools::statemachine::IState*>(_introState.get()) : _gameplayState.get();
    machine.SetState(first);
    // Cleared only after the first state is chosen. Left true, it would send the run out of its
    // complete state as soon as that was reached.
    Replay = false;
}

void MinigameManager::EnterTutorial() { OnTutorial.Raise(); }

void MinigameManager::Intro() {
    // The player may still be inactive here, so it is switched on before its reset.
    if (game::Player* player = _player.Get()) {
        player->gameObject()->SetActive(true);
        player->Reset();
    }
    if (engine::TimelinePlayer* intro = IntroTimeline()) intro->Play();
    // The best streak belongs to one run; without this a replay could save the earlier run's
    // value.
    _highestStreak = 0;
    OnIntro.Raise();
    SendRunAnalytics("start");
    engine::EngagementService::Instance().LogCustomEvent("Minigame Played");
}

void MinigameManager::ExitIntro() {
    _streak = 0;
    // Each Prankel is switched on before its Init.
    for (PrankelStateMachineController* prankel : Prankels()) {
        prankel->gameObject()->SetActive(true);
        prankel->Init();
    }
}

void MinigameManager::EnterGameplay() {
    // A back press or a request made while the run was elsewhere must not end this gameplay.
    Gameover = false;
    // StartTimer keeps the elapsed time, so a full countdown relies on Init having zeroed the
    // clock through SetActive.
    if (game::GameTimer* timer = _gameTimer.Get()) timer->StartTimer(0.0f);
    _scoreTotal = 0;
    // Adds nothing, but announces the zeroed total to the listeners of OnScoreAdded.
    AddScore(0);
    StreakReset();
    OnGameplay.Raise();
}

void MinigameManager::Gameplay() {
    // Runs before the Prankels, so a streak step they score in this frame starts with its full
    // time.
    TickStreakTimer();
    for (PrankelStateMachineController* prankel : Prankels()) {
        if (prankel->gameObject()->activeSelf()) prankel->Tick();
    }
}

// The streak is lost one frame after the time runs out: with 0.01 left, a frame of 0.016 gives
// -0.006, and the next call takes the other branch. The active flag makes that happen once per
// expiry.
void MinigameManager::TickStreakTimer() {
    if (_streakTimer > 0.0f) {
        _streakTimer -= engine::Time::deltaTime;
    } else if (_streakTimerActive) {
        _streakTimerActive = false;
        // A score of 0 leaves the total alone; the call is made for the streak reset and the
        // pop-up event.
        AddScore(0, _player ? _player->transform() : nullptr, StreakType::Lost, 1.0f);
    }
}

void MinigameManager::EnterComplete() {
    // Scoring is still open here, so points a listener adds during this event count towards the
    // high score.
    OnComplete.Raise();
    HandleGameFlags();
    // The high score is written: a late landing or pop routine would pay tiers for a total
    // the save never sees.
    _scoringClosed = true;
    SendRunAnalytics("complete", _scoreTotal);
}

void MinigameManager::HandleGameFlags() {
    // Plays are counted whether or not quests are enabled; the two records below are not.
    if (IntGameFlag* plays = _playsFlag.Get()) plays->Modify(1);
    if (FlagManager* flags = FlagManager::Instance.Get()) {
        flags->Modify("ChallengesPlayed", 1);
    } else {
        engine::Log::Error("No FlagManager is running; \"ChallengesPlayed\" is not counted");
    }
    if (!AchievementsEnabled()) return;
    // Written only when beaten: with 1200 saved, a run of 900 or of 1200 changes nothing.
    if (IntGameFlag* best = _highscoreFlag.Get(); best && best->Value() < _scoreTotal) best->Set(_scoreTotal);
    if (IntGameFlag* streak = _streakFlag.Get(); streak && streak->Value() < _highestStreak) streak->Set(_highestStreak);
}

// A missing QuestManager or flag counts as switched off.
bool MinigameManager::AchievementsEnabled() const {
    QuestManager* quests = QuestManager::Instance.Get();
    BoolGameFlag* enabled = quests ? quests->QuestsEnabledFlag() : nullptr;
    return enabled && enabled->Value();
}

// --- content ---

std::vector<std::string> MinigameManager::ContentProblems(const SceneInfo* scene) const {
    return CommonContentProblems(scene, "Minigame manager");
}

std::vector<std::string> MinigameManager::CommonContentProblems(const SceneInfo* scene, const std::string& manager,
                                                                SceneExit exit) const {
    std::vector<std::string> problems;
    const std::string where = manager + " '" + gameObject()->Path() + "'";
    // Problems are gathered rather than stopping at the first, so one check names them all.
    auto report = [&](const std::string& what) { problems.push_back(where + ": " + what); };
    if (!_player) report("the player is not set");
    // The link and the component are checked separately because both are used: OnEnable subscribes
    // through the link, Init fetches the component.
    if (!_gameTimer) report("the run timer (_gameTimer) is not set");
    if (!gameObject()->GetComponent<game::GameTimer>()) report("no GameTimer on the manager's object");
    if (exit == SceneExit::Door) {
        if (SceneTransitionTrigger* door = _sceneTransition.Get(); !door) {
            report("no exit door (_sceneTransition)");
        } else if (!door->FirstTarget()) {
            report("the exit door '" + door->gameObject()->Path() + "' has no target");
        }
    }
    if (!HudInScene()) report("no BaseMinigameViewController in the scene");
    // The remaining checks read the description, so without one the list ends here.
    if (!scene) return problems;
    if (scene->SceneType() != game::SceneType::Minigame && scene->SceneType() != game::SceneType::Punishment)
        report("the scene '" + scene->name() + "' is not of kind Minigame or Punishment");
    const RewardTargets* targets = scene->RewardTargets();
    if (!targets || targets->Targets().size() < 3)
        report("the scene '" + scene->name() + "' has fewer than three reward targets");
    return problems;
}

bool MinigameManager::HudInScene() const {
    engine::Scene* scene = gameObject()->scene();
    if (!scene) return false;
    for (engine::GameObject* root : scene->GetRootGameObjects()) {
        if (root->GetComponentInChildren<BaseMinigameViewController>(true)) return true;
    }
    return false;
}

// --- scoring ---

void MinigameManager::AddScore(AwardPoints points, engine::Transform* position, StreakType streakType, float scale) {
    int score = 0;
    switch (points) {
        case AwardPoints::AddMajor: score = _points.Add.Major; break;
        // The sign in the table does not matter: 50 and -50 both take 50 away.
        case AwardPoints::MinusMajor: score = -std::abs(_points.Minus.Major); break;
        case AwardPoints::MinusMinor: score = -std::abs(_points.Minus.Minor); break;
        case AwardPoints::AddMinor:
        // An award value outside the known ones scores as a minor gain.
        default: score = _points.Add.Minor; break;
    }
    AddScore(score, position, streakType, scale);
}

void MinigameManager::AddScore(int score, engine::Transform* position, StreakType streakType, float scale) {
    // The calls below refuse late scores by themselves, but without this check the streak timer
    // would restart and the pop-up would still show.
    if (RefuseLateScore("score")) return;
    if (streakType == StreakType::Lost) {
        StreakReset();
    } else if (streakType == StreakType::Add) {
        // The streak grows before the bonus is decided, so the third step in a row is already
        // doubled: streak 2 becomes 3, and 100 points become 200.
        IncrementStreak();
        _streakTimer = _streakTimerDuration;
        _streakTimerActive = true;
    }
    // Stays Subtract for a score of 0 as well as for a negative one.
    ScoreType kind = ScoreType::Subtract;
    if (score > 0 && _streak > 2) {
        kind = ScoreType::Bonus;
        score *= 2;
    } else if (score > 0) {
        kind = ScoreType::Add;
    }
    // The doubled value goes to both the total and the pop-up, and the total is up to date before
    // the pop-up's listeners run.
    AddScore(score);
    OnShowScore.Raise(kind, score, position, streakType, scale);
}

void MinigameManager::AddScore(int score) {
    if (RefuseLateScore("score")) return;
    // With a total of 30, a score of -50 leaves 0, yet the event below reports -50.
    _scoreTotal = std::max(0, _scoreTotal + score);
    OnScoreAdded.Raise(_scoreTotal, score);
}

void MinigameManager::IncrementStreak() {
    if (RefuseLateScore("streak step")) return;
    ++_streak;
    OnStreakExtended.Raise(_streak);
    // Raised after the event, so a listener reading HighestStreak in OnStreakExtended still gets
    // the earlier best.
    _highestStreak = std::max(_highestStreak, _streak);
}

void MinigameManager::StreakReset() {
    if (RefuseLateScore("streak reset")) return;
    // Remembered before the streak is cleared, because listeners are told whether there was one.
    const bool hadStreak = _streak > 0;
    _streak = 0;
    OnStreakReset.Raise(hadStreak);
}

// Callers return at once on true. The log flag keeps a stream of late scores to one line, until
// Init clears it.
bool MinigameManager::RefuseLateScore(const char* what) {
    if (!_scoringClosed) return false;
    if (!_lateScoreLogged) {
        _lateScoreLogged = true;
        engine::Log::Debug("'{}' ignores a {} after its run's flags were written", gameObject()->name(), what);
    }
    return true;
}

// --- pause, replay, leaving ---

void MinigameManager::PauseGame() {
    Paused = true;
    if (game::GameTimer* timer = _gameTimer.Get()) timer->Pause();
    OnPause.Raise(true);
}

void MinigameManager::ResumeGame() {
    Paused = false;
    if (game::GameTimer* timer = _gameTimer.Get()) timer->Resume();
    OnPause.Raise(false);
    // OnGameplay is raised on resuming too, without EnterGameplay, so score, streak and clock
    // carry on. Listeners must not take it for the start of a run.
    OnGameplay.Raise();
}

void MinigameManager::PauseGameState(bool paused) {
    if (GameManager* game = GameManager::Instance.Get()) game->Pause(paused);
}

void MinigameManager::ReplayGame() {
    SendRunAnalytics("replay");
    // Brings the player and the Prankels back before the run is rebuilt.
    HideDiorama();
    Replay = true;
    // Left true from the last run, it would end the replayed intro at once.
    IntroFinished = false;
    Init();
}

void MinigameManager::Complete() {
    SendRunAnalytics("done click", _scoreTotal);
    GameManager* game = GameManager::Instance.Get();
    EpisodeManager* episodes = EpisodeManager::Instance.Get();
    // Game-select mode comes first, then the episode, then the door. In select mode a missing
    // EpisodeManager is logged, and the door is not tried.
    if (game && game->SelectGames()) {
        if (episodes) episodes->ExitEpisodeMode();
        else engine::Log::Error("Leaving a minigame in game-select mode needs an EpisodeManager");
    } else if (episodes && episodes->EpisodeMode()) {
        episodes->LoadNext();
    } else if (SceneTransitionTrigger* exit = _sceneTransition.Get()) {
        exit->LoadNextScene();
    } else {
        engine::Log::Error("The minigame manager on '{}' has no exit door to leave through", gameObject()->name());
    }
}

void MinigameManager::ShowDiorama() {
    // Done before the diorama is looked up, so leftovers go even in a scene that has none.
    for (MinigameCleanUpItem* item : engine::FindObjectsOfType<MinigameCleanUpItem>()) engine::Object::Destroy(item->gameObject());
    engine::GameObject* diorama = _diorama.Get();
    if (!diorama) return;
    if (game::Player* player = _player.Get()) player->gameObject()->SetActive(false);
    for (PrankelStateMachineController* prankel : Prankels()) prankel->gameObject()->SetActive(false);
    diorama->SetActive(true);
}

void MinigameManager::HideDiorama() {
    engine::GameObject* diorama = _diorama.Get();
    if (!diorama) return;
    if (game::Player* player = _player.Get()) player->gameObject()->SetActive(true);
    for (PrankelStateMachineController* prankel : Prankels()) prankel->gameObject()->SetActive(true);
    diorama->SetActive(false);
}

// --- analytics ---

void MinigameManager::SendRunAnalytics(const char* action) const {
    // With no current scene description there is nothing to report against, so the event is
    // dropped silently.
    if (SceneInfo* scene = CurrentScene()) AnalyticsManager::MinigameInteraction(*scene, action);
}

void MinigameManager::SendRunAnalytics(const char* action, int score) const {
    if (SceneInfo* scene = CurrentScene()) AnalyticsManager::MinigameInteraction(*scene, action, score);
}

}  // namespace game
