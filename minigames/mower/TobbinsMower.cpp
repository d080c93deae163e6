/*
 * Runs the mowing game from scene start to the final flags. Start refuses an incomplete scene;
 * otherwise SetUpRoutine ties the painters to the lawn, sets the coverage reference and calls
 * Init. Intro clears the last run, ExitIntro puts the mower to work, Gameplay ticks and spawns
 * moles, and a repeating check between EnterGameplay and ExitGameplay turns mowed percent into
 * score. Moles pass between _moles, those waiting, and _activeMoles, those out, while each spawn
 * uses up one entry of _moleTargets.
 */
#include "minigames/mower/TobbinsMower.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "engine/util/Random.h"
#include "flow/minigame/MinigameContentCheck.h"
#include "flow/scenes/SceneTransitionManager.h"
#include "flow/scenes/SceneTransitionTrigger.h"
#include "minigames/paint_mask/PaintManager.h"

#include <algorithm>
#include <cmath>

namespace game {

ENGINE_COMPONENT(TobbinsMower);

float TobbinsMower::Now() { return static_cast<float>(engine::Time::time); }

// --- content ---

namespace {

// A mesh passes only with at least one texture coordinate per vertex and triangles in its first
// submesh: 100 vertices with 80 coordinates fail. A missing filter or mesh fails too.
bool HasTextureCoordinates(const Paintable& lawn) {
    const engine::MeshFilter* filter = lawn.gameObject()->GetComponent<engine::MeshFilter>();
    const engine::Mesh* mesh = filter ? filter->mesh() : nullptr;
    return mesh && !mesh->uv().empty() && mesh->uv().size() >= mesh->vertices().size() && !mesh->GetTriangles(0).empty();
}

}  // namespace

// Gathers problems instead of stopping at the first, so one pass shows as much as possible. Start
// goes on only if the list comes back empty, and later code leans on that.
std::vector<std::string> TobbinsMower::ContentProblems(const SceneInfo* scene) const {
    std::vector<std::string> problems = CommonContentProblems(scene, kManagerName);
    const std::string where = std::string(kManagerName) + " '" + gameObject()->Path() + "'";
    auto report = [&](const std::string& what) { problems.push_back(where + ": " + what); };
    if (!IntroTimeline()) report("no intro timeline");
    if (!gameObject()->GetComponent<SceneTransitionTrigger>()) report("no exit door on its own object");

    const PaintManager* painter = nullptr;
    if (const engine::Scene* own = gameObject()->scene()) {
        for (engine::GameObject* root : own->GetRootGameObjects()) {
            if (!painter) painter = root->GetComponentInChildren<PaintManager>(true);
        }
    }
    if (!painter) {
        report("the scene has no PaintManager");
    } else if (engine::Texture::Encode(painter->BaseColor())[3] == 0) {
        report("the PaintManager '" + painter->gameObject()->Path() + "' has a clear BaseColor, which bare texels show too");
    }

    const Paintable* lawn = _mainPaintTarget.Get();
    if (!lawn) {
        report("the lawn (_mainPaintTarget) is not set");
    } else if (!HasTextureCoordinates(*lawn)) {
        report("the lawn '" + lawn->gameObject()->Path() + "' has no mesh with texture coordinates");
    }
    if (!_worldPainter) report("the lawn's restoring painter (_worldPainter) is not set");

    const game::Mower* mower = _mower.Get();
    if (!mower) {
        report("the mower is not set");
    } else {
        const std::string name = "the mower '" + mower->gameObject()->Path() + "'";
        if (!mower->Painter()) report(name + " has no painter");
        if (!mower->Mover() || !mower->baseMovement()) report(name + " has no mover");
        if (mower->GrassTrimmingEffects().empty()) report(name + " has no grass trimming effects");
        if (MinigameContentCheck::HasEmptyEntry(mower->GrassTrimmingEffects())) report(name + " has an empty grass trimming effect entry");
        if (!mower->MowerTransform()) report(name + " has no grass test point (_mowerTransform)");
    }

    if (_moles.empty()) report("no moles");
    if (_moleSpawns.empty()) report("no mole holes (_moleSpawns)");
    if (_moleTargets.empty()) report("no mole targets");
    if (MinigameContentCheck::HasEmptyEntry(_moles)) report("a mole entry is empty");
    if (MinigameContentCheck::HasEmptyEntry(_moleSpawns)) report("a mole hole entry is empty");
    if (MinigameContentCheck::HasEmptyEntry(_moleTargets)) report("a mole target entry is empty");
    for (const auto& ref : _moles) {
        const Mole* mole = ref.Get();
        // Empty entries have been reported above, so they are just passed over here.
        if (!mole) continue;
        const std::string name = "mole '" + mole->gameObject()->Path() + "'";
        if (!mole->Trap()) report(name + " has no puddle");
        if (!mole->Painter()) report(name + " has no painter");
        if (!mole->ScoreTarget()) report(name + " has no score target");
        if (!mole->gameObject()->GetComponent<game::BaseMovement>()) report(name + " has no mover");
    }
    // Written as a negated comparison so that NaN is refused along with zero and negative rates.
    // At a rate of 0 the spawn timer would be due again on every frame.
    if (!(_moleSpawnRate > 0.0f)) report("the mole spawn rate is not above 0");
    if (!(_pointCheckRate > 0.0f)) report("the coverage check rate is not above 0");

    if (!PlaysFlag()) report("the plays flag is not set");
    if (!HighscoreFlag()) report("the high-score flag is not set");
    if (!StreakFlag()) report("the streak flag is not set");
    if (!_gameFlag) report("the played flag (_gameFlag) is not set");
    if (!_molesScaredFlag) report("the moles-scared flag is not set");
    if (!_bringTheRainFlag) report("the bring-the-rain flag is not set");
    if (!_proFlag) report("the pro flag is not set");
    return problems;
}

// --- scene start ---

void TobbinsMower::Start() {
    // Without a transition manager the checks get a null scene description.
    SceneTransitionManager* scenes = SceneTransitionManager::Instance.Get();
    std::vector<std::string> problems = ContentProblems(scenes ? scenes->CurrentSceneInfo() : nullptr);
    if (!problems.empty()) {
        for (const std::string& problem : problems) engine::Log::Error(problem);
        engine::Log::Error("The mower run '{}' is refused: its scene is not complete", gameObject()->name());
        // Leaving here means SetUpRoutine never starts, so Init is not called from it and the run
        // does not begin.
        return;
    }
    StartRoutine(SetUpRoutine());
    if (game::Player* player = Player()) _dressThePart.CheckOutfit(player->Outfit());
}

engine::Routine TobbinsMower::SetUpRoutine() {
    SetSceneTransition(gameObject()->GetComponent<SceneTransitionTrigger>());
    Paintable* lawn = _mainPaintTarget.Get();
    if (game::Mower* mower = _mower.Get()) mower->SetTarget(lawn);
    for (const auto& ref : _moles) {
        if (Mole* mole = ref.Get()) mole->SetTarget(lawn);
    }
    if (RaycastPainter* painter = _worldPainter.Get()) painter->SetTarget(lawn);
    co_await engine::Wait::Frame();
    if (RaycastPainter* painter = _worldPainter.Get()) painter->Paint();
    // The order matters: the lawn is painted over first and only then given to SetMax, because
    // CheckPercentCovered counts down from a full lawn. The manager is used without a null test,
    // relying on Start having found one in the scene.
    if (Paintable* paintable = _mainPaintTarget.Get()) PaintManager::instance()->SetMax(*paintable);
    Init();
}

// --- events ---

void TobbinsMower::SubscribeToEvents() {
    // Dropping the old subscriptions first keeps a second call from handling one despawn twice.
    // Only moles in _moles are subscribed below, so this has to run while none is out, or that
    // one's despawn goes unheard.
    _despawnSubscriptions.clear();
    for (const auto& ref : _moles) {
        if (Mole* mole = ref.Get()) _despawnSubscriptions.push_back(mole->Despawned.Subscribe(this, [this](Mole* gone) { OnDespawn(gone); }));
    }
    // Scared belongs to the class, not to a single mole, so one subscription covers them all.
    _scaredSubscription = Mole::Scared.Subscribe(this, [this] { MoleScared(); });
    if (game::Mower* mower = _mower.Get()) _poweredUpSubscription = mower->PoweredUp.Subscribe(this, [this] { _usedPowerUp = true; });
}

void TobbinsMower::UnsubscribeToEvents() {
    _despawnSubscriptions.clear();
    _scaredSubscription.Reset();
}

void TobbinsMower::OnDisable() {
    MinigameManager::OnDisable();
    ReturnActiveMoles();
}

// Moves list entries only: the moles themselves are neither reset nor hidden, which Intro does
// afterwards. Empty references are dropped, and a mole already waiting is not added twice.
void TobbinsMower::ReturnActiveMoles() {
    for (const auto& ref : _activeMoles) {
        if (ref && std::find(_moles.begin(), _moles.end(), ref) == _moles.end()) _moles.push_back(ref);
    }
    _activeMoles.clear();
}

// --- run steps ---

void TobbinsMower::Intro() {
    _obstaclesHit = 0;
    _usedPowerUp = false;
    if (game::Player* player = Player()) player->gameObject()->SetActive(true);
    for (PrankelStateMachineController* prankel : Prankels()) prankel->gameObject()->SetActive(true);
    _scoreTotal = 0;
    AddScore(0);
    _previousPercent = 0;
    if (game::Mower* mower = _mower.Get()) mower->Place(glm::vec3(0.0f));
    // The first mole is timed from here, not from the start of gameplay. With a rate of 5 s and 8
    // s spent before gameplay, the timer is 3 s overdue and the first Gameplay call spawns at
    // once.
    _timer = Now() + _moleSpawnRate;
    if (RaycastPainter* painter = _worldPainter.Get()) painter->Paint();
    PausePlayer(false);
    // Has to come before the loop, which walks only _moles; moles still out from the last run
    // would otherwise miss their reset.
    ReturnActiveMoles();
    for (const auto& ref : _moles) {
        Mole* mole = ref.Get();
        if (!mole) continue;
        mole->Reset();
        // ExitGameplay pauses the moles that are out, and EnterGameplay unpauses only active ones,
        // of which there are none after the lists were merged. This call is what frees them for
        // the next run.
        if (game::BaseMovement* mover = mole->BaseMovement()) mover->Unpause();
        mole->gameObject()->SetActive(false);
    }
    MinigameManager::Intro();
}

void TobbinsMower::ExitIntro() {
    MinigameManager::ExitIntro();
    // Moves the mower from the origin, where Intro placed it, to its authored pose, and lets it
    // mow from now on.
    if (game::Mower* mower = _mower.Get()) mower->Init();
}

void TobbinsMower::EnterGameplay() {
    PausePlayer(false);
    PauseMoles(false);
    MinigameManager::EnterGameplay();
    GameStart.Invoke();
    // The first check comes one full interval in. The same name has to be used to cancel it, as
    // ExitGameplay and Reset do.
    InvokeRepeating(kCheckMethod, _pointCheckRate, _pointCheckRate);
}

void TobbinsMower::Gameplay() {
    MinigameManager::Gameplay();
    // A mole leaving the list during its own tick must not cost another its tick.
    _ticking.assign(_activeMoles.begin(), _activeMoles.end());
    for (const auto& ref : _ticking) {
        if (Mole* mole = ref.Get()) mole->Tick();
    }
    // While either list is empty the timer stays overdue, so a mole comes out on the first frame
    // both have an entry again. At most one spawns per frame.
    if (_timer <= Now() && !_moles.empty() && !_moleTargets.empty()) SpawnMole();
}

void TobbinsMower::ExitGameplay() {
    CancelInvoke(kCheckMethod);
    if (game::Mower* mower = _mower.Get()) {
        if (game::BaseMovement* mover = mower->baseMovement()) mover->StopAgent();
    }
    GameExit.Invoke();
    if (BoolGameFlag* played = _gameFlag.Get(); played && !played->Value()) played->Set(true);
    PausePlayer(true);
    PauseMoles(true);
}

void TobbinsMower::ShowDiorama() {
    MinigameManager::ShowDiorama();
    for (const auto& ref : _moles) {
        if (Mole* mole = ref.Get()) mole->gameObject()->SetActive(false);
    }
}

void TobbinsMower::ExitComplete() {
    for (PrankelStateMachineController* prankel : Prankels()) {
        game::Character* character = prankel->Character();
        if (character && character->GetMovement()) character->GetMovement()->Reset();
    }
}

// The pro flag asks for a run without a power-up; the rain flag needs both its score and its
// obstacle count in the same run, as Intro zeroes the two. Flags already true are left alone.
void TobbinsMower::HandleGameFlags() {
    MinigameManager::HandleGameFlags();
    if (!AchievementsEnabled()) return;
    if (BoolGameFlag* pro = _proFlag.Get(); pro && !_usedPowerUp && !pro->Value()) pro->Set(true);
    BoolGameFlag* rain = _bringTheRainFlag.Get();
    if (rain && !rain->Value() && _scoreTotal >= kBringTheRainScore && _obstaclesHit >= kBringTheRainHits) rain->Set(true);
}

void TobbinsMower::PausePlayer(bool paused) {
    game::Player* player = Player();
    if (Movement* movement = player ? player->GetMovement() : nullptr) movement->Pause(paused);
}

// Reaches only moles that are out; waiting ones are unpaused in Intro.
void TobbinsMower::PauseMoles(bool paused) {
    for (const auto& ref : _activeMoles) {
        Mole* mole = ref.Get();
        if (game::BaseMovement* mover = mole ? mole->BaseMovement() : nullptr) mover->Pause(paused);
    }
}

// --- moles ---

void TobbinsMower::SpawnMole() {
    _timer = Now() + _moleSpawnRate;
    // The index is used as it comes, relying on an upper bound that is never drawn: 3 targets give
    // 0, 1 or 2.
    const int index = engine::Random::Range(0, static_cast<int>(_moleTargets.size()));
    engine::Ref<engine::Transform> target = _moleTargets[static_cast<size_t>(index)];
    engine::Ref<Mole> mole = _moles.front();
    game::Mower* mower = _mower.Get();
    if (Mole* m = mole.Get()) m->Init(target.Get(), _moleSpawns, mower ? mower->transform() : nullptr);
    _moles.erase(_moles.begin());
    _activeMoles.push_back(mole);
    // A target in use leaves the list so that no second mole is sent to it; it becomes available
    // again only through AddMoleTarget.
    _moleTargets.erase(_moleTargets.begin() + index);
}

// Can run from inside a mole's own Tick, which is why Gameplay walks a copy of the active list.
// The search keeps a mole already put back by ReturnActiveMoles from waiting twice.
void TobbinsMower::OnDespawn(Mole* mole) {
    engine::Ref<Mole> ref = mole;
    std::erase(_activeMoles, ref);
    if (std::find(_moles.begin(), _moles.end(), ref) == _moles.end()) _moles.push_back(ref);
}

void TobbinsMower::MoleScared() {
    if (IntGameFlag* scared = _molesScaredFlag.Get()) scared->Modify(1);
}

void TobbinsMower::IncrementObstaclesHit() { ++_obstaclesHit; }

// Refusing duplicates keeps the draw in SpawnMole even, as a target listed twice would come up
// twice as often.
void TobbinsMower::AddMoleTarget(engine::Ref<engine::Transform> target) {
    if (target && std::find(_moleTargets.begin(), _moleTargets.end(), target) == _moleTargets.end()) _moleTargets.push_back(target);
}

// A target already taken by a mole is no longer listed, so removing it then changes nothing.
void TobbinsMower::RemoveMoleTarget(engine::Ref<engine::Transform> target) {
    if (auto it = std::find(_moleTargets.begin(), _moleTargets.end(), target); target && it != _moleTargets.end()) _moleTargets.erase(it);
}

// --- coverage ---

void TobbinsMower::CheckPercentCovered() {
    Paintable* lawn = _mainPaintTarget.Get();
    if (!lawn) return;
    const float covered = PaintManager::instance()->GetPercentCovered(*lawn);
    // With 96.4 percent still covered, 3.6 rounds to 4; if the last value was 3, one award is
    // given and 4 is kept.
    const int mowed = static_cast<int>(std::lround(100.0f - covered));
    // Only a new highest percent scores, so grass covered again and mown again earns nothing until
    // the old mark is passed. A jump from 4 to 9 within one interval still gives a single award.
    if (mowed <= _previousPercent) return;
    _previousPercent = mowed;
    AddScore(AwardPoints::AddMinor, _mowerScoreTransform.Get(), StreakType::None, 1.0f);
}

void TobbinsMower::Reset() {
    if (game::Mower* mower = _mower.Get()) mower->Reset();
    // A run reset during gameplay has not been through ExitGameplay, so the repeating check is
    // cancelled here as well.
    CancelInvoke(kCheckMethod);
}

}  // namespace game
