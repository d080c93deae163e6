/*
 * Runs the golf minigame from content check to end-of-run flags. Start lets the base run begin
 * only when the scene is complete; Intro then clears the two ball counters and starts the golfers
 * afresh, and Gameplay ticks them. Hole events raise the counters in between, and HandleGameFlags
 * reads them to decide two flags. The pool of free greens is refilled by InitialSpawn and
 * afterwards changes only through GetNewGreen.
 */
#include "minigames/shank_shot/ShankShotMinigameManager.h"

#include "engine/Log.h"
#include "engine/serialization/Register.h"
#include "engine/util/Random.h"
#include "flow/kits/golf/GolfHole.h"
#include "flow/kits/golf/Golfer.h"
#include "flow/minigame/MinigameContentCheck.h"
#include "world/character/Character.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(ShankShotMinigameManager);

// --- content ---

std::vector<std::string> ShankShotMinigameManager::ContentProblems(const SceneInfo* scene) const {
    // Starts from the shared problems and never returns early, so one call lists the findings of
    // all the checks below.
    std::vector<std::string> problems = CommonContentProblems(scene, "Shank shot manager");
    const std::string where = "Shank shot manager '" + gameObject()->Path() + "'";
    auto report = [&](const std::string& what) { problems.push_back(where + ": " + what); };
    if (!IntroTimeline()) report("no intro timeline");
    if (_greens.empty()) report("no greens");
    if (MinigameContentCheck::HasEmptyEntry(_greens)) report("a green entry is empty");
    // Empty entries are passed over because the check above has already reported them; the golfer
    // loop below does the same.
    for (const auto& ref : _greens) {
        if (GolfGreen* green = ref.Get(); green && !green->gameObject()->GetComponentInChildren<GolfHole>(true))
            report("the green '" + green->gameObject()->Path() + "' has no hole");
    }
    if (_golfers.empty()) report("no golfers");
    if (MinigameContentCheck::HasEmptyEntry(_golfers)) report("a golfer entry is empty");
    for (const auto& ref : _golfers) {
        ShankShotGolferController* golfer = ref.Get();
        if (!golfer) continue;
        const std::string name = "the golfer '" + golfer->gameObject()->Path() + "'";
        if (!golfer->gameObject()->GetComponent<Golfer>()) report(name + " has no Golfer");
        if (!golfer->gameObject()->GetComponent<Character>()) report(name + " has no Character");
        if (!golfer->TargetPosition()) report(name + " has no target position");
    }
    return problems;
}

void ShankShotMinigameManager::Start() {
    if (MinigameContentCheck::SceneComplete(*this, "Shank shot")) MinigameManager::Start();
}

// --- events ---

void ShankShotMinigameManager::SubscribeToEvents() {
    _ballInHoleSubscription = GolfHole::BallInHole.Subscribe(this, [this](GolfBall* ball) { OnBallInHole(ball); });
    _golferBallInHoleSubscription = GolfHole::GolferBallInHole.Subscribe(this, [this](GolfBall* ball) { OnGolferBallInHole(ball); });
}

void ShankShotMinigameManager::UnsubscribeToEvents() {
    _ballInHoleSubscription.Reset();
    _golferBallInHoleSubscription.Reset();
}

void ShankShotMinigameManager::OnBallInHole(GolfBall*) {
    ++_ballsInHole;
    // The flag goes up with each ball as it drops, while the counter holds this run's total and
    // restarts in Intro.
    if (IntGameFlag* flag = _golfBallerFlag.Get()) flag->Modify(1);
}

void ShankShotMinigameManager::OnGolferBallInHole(GolfBall*) { ++_golferBallsInHole; }

// --- run steps ---

void ShankShotMinigameManager::Intro() {
    // Zeroed before the base intro and the spawn, so a replay does not inherit the last run's
    // totals.
    _ballsInHole = 0;
    _golferBallsInHole = 0;
    if (engine::GameObject* cart = _cart.Get()) cart->SetActive(true);
    MinigameManager::Intro();
    InitialSpawn();
}

void ShankShotMinigameManager::InitialSpawn() {
    // Copying the whole course brings back greens that were taken out of the pool in an earlier
    // run; _greens itself stays untouched.
    _availableGreens = _greens;
    for (const auto& ref : _golfers) {
        ShankShotGolferController* golfer = ref.Get();
        if (!golfer) continue;
        if (Character* character = golfer->Character(); character && character->GetMovement()) character->GetMovement()->Reset();
        golfer->Init();
    }
}

void ShankShotMinigameManager::Gameplay() {
    MinigameManager::Gameplay();
    for (const auto& ref : _golfers) {
        if (ShankShotGolferController* golfer = ref.Get()) golfer->Tick();
    }
}

void ShankShotMinigameManager::ShowDiorama() {
    if (engine::GameObject* cart = _cart.Get()) cart->SetActive(false);
    MinigameManager::ShowDiorama();
}

void ShankShotMinigameManager::HandleGameFlags() {
    MinigameManager::HandleGameFlags();
    // With the limit at 20, 19 balls leave the flag alone and the 20th earns it.
    if (_ballsInHole >= kPuttProBalls) {
        if (BoolGameFlag* flag = _puttProFlag.Get()) flag->Set(true);
    }
    // Holds only if no golfer-ball event has arrived since Intro; a single one keeps this run from
    // setting the flag.
    if (_golferBallsInHole == 0) {
        if (BoolGameFlag* flag = _ballBlockerFlag.Get()) flag->Set(true);
    }
}

// --- greens ---

GolfGreen* ShankShotMinigameManager::DrawGreen() const {
    if (_greens.empty()) {
        engine::Log::Error("Shank shot '{}' has no greens to draw from", gameObject()->name());
        return nullptr;
    }
    // The result can still be null when the drawn entry is empty, so callers must check it.
    return _greens[engine::Random::Range(0, static_cast<int>(_greens.size()))].Get();
}

GolfGreen* ShankShotMinigameManager::GetNewGreen(GolfGreen* currentGreen) {
    if (currentGreen) {
        // DrawGreen leaves the pool as it is, so a golfer's current green may still be listed. A
        // second entry would double its odds and let it be handed out twice.
        const bool listed = std::any_of(_availableGreens.begin(), _availableGreens.end(),
                                        [currentGreen](const engine::Ref<GolfGreen>& ref) { return ref.Get() == currentGreen; });
        if (!listed) _availableGreens.emplace_back(currentGreen);
    }
    // Reached only with an empty pool and no current green, since a current one has just been put
    // back; the value returned is therefore null.
    if (_availableGreens.empty()) {
        engine::Log::Error("Shank shot '{}' has no green left to move on to", gameObject()->name());
        return currentGreen;
    }
    // Pool {B, C} with current green A becomes {B, C, A}; index 1 then hands out C and leaves {B,
    // A}. A golfer can also draw the green it is leaving.
    const int index = engine::Random::Range(0, static_cast<int>(_availableGreens.size()));
    GolfGreen* drawn = _availableGreens[index].Get();
    _availableGreens.erase(_availableGreens.begin() + index);
    return drawn;
}

}  // namespace game
