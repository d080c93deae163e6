/*
 * Drives a run of the minigame and decides beforehand whether its scene can support one. Start
 * gathers the content problems and goes on to the shared run logic only when there are none.
 * During a run, static events from the clubs overlay and the shoppers lead here: opening and
 * finishing the overlay pause and unpause the shoppers, a landing raises the lasting flag, and a
 * shopper that is ready gets another path. The free paths are the main shared state, filled when
 * the intro ends and then exchanged one for one.
 */
#include "minigames/in_the_bag/InTheBagManager.h"

#include "core/utils/RandomDraw.h"
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Scene.h"
#include "engine/serialization/Register.h"
#include "flow/minigame/BaseMinigameViewController.h"
#include "flow/minigame/MinigameContentCheck.h"
#include "flow/scenes/SceneTransitionManager.h"
#include "minigames/in_the_bag/GolfBagUi.h"
#include "minigames/in_the_bag/GolfClub.h"
#include "minigames/in_the_bag/InTheBagClubController.h"

namespace game {

ENGINE_COMPONENT(InTheBagManager);

namespace {

constexpr const char* kManager = "In the bag manager";
/// The grip's clamp keeps 15 from either side of the opening, so a narrower one has no room.
constexpr float kMinOpeningWidth = 2.0f * GolfClub::kOpeningMargin;

// Looks below each root object in turn and returns the first match. Null can mean that the object
// has no scene as well as that nothing was found, and callers treat both as missing.
template <class T>
T* FindInScene(const engine::GameObject* near) {
    engine::Scene* scene = near->scene();
    if (!scene) return nullptr;
    for (engine::GameObject* root : scene->GetRootGameObjects()) {
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    }
    return nullptr;
}

}  // namespace

// --- content ---

std::vector<std::string> InTheBagManager::ContentProblems(const SceneInfo* scene) const {
    // Problems are collected rather than stopping at the first, so one pass lists them together.
    // The pointers are therefore tested again before each use further down.
    std::vector<std::string> problems = CommonContentProblems(scene, kManager);
    const std::string where = std::string(kManager) + " '" + gameObject()->Path() + "'";
    auto report = [&](const std::string& what) { problems.push_back(where + ": " + what); };
    if (!IntroTimeline()) report("no intro timeline");
    game::Resource* supply = _resource.Get();
    if (!supply) report("the clubs supply (Resource) is not set");
    // A missing supply counts as a maximum of 0, so it is reported once and does not also set off
    // the comparison with the player's clubs.
    const int most = supply ? supply->Max() : 0;
    if (MinigameContentCheck::HasEmptyEntry(_playerClubs)) report("a player club entry is empty");
    if (static_cast<int>(_playerClubs.size()) < most)
        report("the player shows " + std::to_string(_playerClubs.size()) + " clubs but the supply holds " + std::to_string(most));
    if (_shoppers.empty()) report("no shoppers");
    if (MinigameContentCheck::HasEmptyEntry(_shoppers)) report("a shopper entry is empty");
    if (MinigameContentCheck::HasEmptyEntry(_paths)) report("a path entry is empty");
    // Equal numbers are not enough. With 4 shoppers and 4 paths, ExitIntro would hand out all 4,
    // and the first shopper asking for another would find none free. A fifth path keeps one in
    // circulation.
    if (_paths.size() <= _shoppers.size())
        report("there must be more paths than shoppers (" + std::to_string(_paths.size()) + " paths, " +
               std::to_string(_shoppers.size()) + " shoppers)");
    for (const auto& ref : _paths) {
        // Empty references are skipped here because they have already been reported above.
        if (PathingController* path = ref.Get(); path && path->Count() == 0)
            report("the path '" + path->gameObject()->Path() + "' has no points");
    }
    for (const auto& ref : _shoppers) {
        if (const InTheBagShopper* shopper = ref.Get()) ShopperProblems(*shopper, problems);
    }
    if (!_outClubbingFlag) report("the clubs-in-bags flag (_outClubbingFlag) is not set");
    if (!_dressThePart.Flag) report("the outfit achievement has no flag");
    if (!_dressThePart.Outfit) report("the outfit achievement has no outfit");
    if (const InTheBagClubController* overlay = FindInScene<InTheBagClubController>(gameObject())) {
        OverlayProblems(*overlay, problems);
    } else {
        report("no InTheBagClubController in the scene");
    }
    return problems;
}

void InTheBagManager::ShopperProblems(const InTheBagShopper& shopper, std::vector<std::string>& problems) const {
    const std::string where = std::string(kManager) + " '" + gameObject()->Path() + "': shopper '" + shopper.gameObject()->Path() + "'";
    auto report = [&](const std::string& what) { problems.push_back(where + " " + what); };
    if (!shopper.Bag()) report("has no golf bag");
    if (!shopper.Awareness()) report("has no awareness meter");
    if (shopper.Exits().empty()) report("has no exits");
    if (MinigameContentCheck::HasEmptyEntry(shopper.Exits())) report("has an empty exit entry");
    if (shopper.Outfits().empty()) report("has no outfits");
    for (const auto& outfit : shopper.Outfits()) {
        if (!outfit) report("has an empty outfit entry");
    }
}

void InTheBagManager::OverlayProblems(const InTheBagClubController& overlay, std::vector<std::string>& problems) const {
    const std::string where = std::string(kManager) + " '" + gameObject()->Path() + "': the clubs overlay '" +
                              overlay.gameObject()->Path() + "'";
    auto report = [&](const std::string& what) { problems.push_back(where + " " + what); };
    if (!overlay.ClubView()) report("has no screen (_clubView)");
    const BaseMinigameViewController* hud = FindInScene<BaseMinigameViewController>(gameObject());
    const UIView* gameplay = hud ? hud->GameplayView() : nullptr;
    // One message covers three cases: the overlay has no gameplay view, the HUD or its gameplay
    // view is missing, or the two refer to different configurations. Hide returns to the overlay's
    // own reference, so it has to match the screen the HUD uses.
    if (!overlay.GameplayView() || !gameplay || gameplay->GetViewConfig() != overlay.GameplayView())
        report("does not go back to the HUD's gameplay screen (_gameplayView)");
    if (!overlay.Hand()) report("has no hand");
    if (!overlay.LeftTimerSlider() || !overlay.RightTimerSlider()) report("lacks a timer bar");
    const int most = _resource ? _resource->Max() : 0;
    // Show draws one spot for each club carried, so a full supply needs as many spots as its
    // maximum. With a maximum of 6, 5 spots are reported and 6 pass.
    if (static_cast<int>(overlay.Spawns().size()) < most)
        report("has " + std::to_string(overlay.Spawns().size()) + " spots but the supply holds " + std::to_string(most));
    if (MinigameContentCheck::HasEmptyEntry(overlay.Spawns())) report("has an empty spot entry");
    if (const GolfBagUi* bag = overlay.GolfBagUI()) {
        const engine::RectTransform* inner = bag->InnerBag();
        if (!inner) report("has a bag picture without an opening (InnerBag)");
        // The limit is 2 * 15 = 30. A width of exactly 30 passes, though it leaves the grip a
        // single position across the opening.
        if (inner && inner->rect().width < kMinOpeningWidth)
            report("has a bag opening narrower than " + std::to_string(static_cast<int>(kMinOpeningWidth)));
        if (!bag->OutterBag()) report("has a bag picture without a front (OutterBag)");
    } else {
        report("has no bag picture (GolfBagUI)");
    }
    const std::string& prefab = overlay.ClubPrefab();
    // Stays false unless the inspection proves otherwise, so an empty name, an unknown prefab, a
    // prefab without roots and an incomplete club all end in the same report. The club is looked
    // for under the first root only.
    bool clubOk = false;
    if (!prefab.empty() && engine::ContentStore::Instance().HasPrefab(prefab)) {
        engine::ContentStore::Instance().InspectPrefab(prefab, [&](const std::vector<engine::GameObject*>& roots) {
            const GolfClub* club = roots.empty() ? nullptr : roots.front()->GetComponentInChildren<GolfClub>(true);
            clubOk = club && !club->Heads().empty() && !MinigameContentCheck::HasEmptyEntry(club->Heads()) && club->GolfHead() &&
                     club->Butt();
        });
    }
    if (!clubOk) report("has no club prefab with heads, a head holder and a grip (_clubPrefab '" + prefab + "')");
}

void InTheBagManager::Start() {
    SceneTransitionManager* scenes = SceneTransitionManager::Instance.Get();
    // Without a transition manager the scene description is passed on as null, and the common
    // checks decide what that means.
    std::vector<std::string> problems = ContentProblems(scenes ? scenes->CurrentSceneInfo() : nullptr);
    if (!problems.empty()) {
        for (const std::string& problem : problems) engine::Log::Error(problem);
        engine::Log::Error("In the bag '{}' is refused: its scene is not complete", gameObject()->name());
        // Returning before MinigameManager::Start is what refuses the run: the shared start is not
        // reached, and the supply is neither made active nor refilled.
        return;
    }
    MinigameManager::Start();
    if (game::Resource* supply = _resource.Get()) {
        // The clubs overlay finds its supply through Resource::Active, so this run's supply has to
        // be made the active one before a bag is opened.
        supply->SetActive();
        SetClubs();
        supply->Reset();
    }
}

// --- events ---

void InTheBagManager::SubscribeToEvents() {
    // The supply's event belongs to that one object, so it needs a null check; the four below are
    // static and can be subscribed to before an overlay or shopper exists. The handlers capture
    // this, and UnsubscribeToEvents releases them.
    if (game::Resource* supply = _resource.Get()) _resourceChanged = supply->Changed.Subscribe(this, [this] { SetClubs(); });
    _placing = InTheBagClubController::Placing.Subscribe(this, [this] { PauseShoppers(); });
    _finishedPlacing = InTheBagClubController::FinishedPlacing.Subscribe(this, [this] { UnpauseShoppers(); });
    _clubPlaced = InTheBagClubController::ClubPlacedInBag.Subscribe(this, [this] { OnClubPlaced(); });
    _readyForNextPath = InTheBagShopper::ReadyForNextPath.Subscribe(this, [this](InTheBagShopper* shopper) { AssignNextPath(shopper); });
}

void InTheBagManager::UnsubscribeToEvents() {
    _resourceChanged.Reset();
    _placing.Reset();
    _finishedPlacing.Reset();
    _clubPlaced.Reset();
    _readyForNextPath.Reset();
}

// --- run steps ---

void InTheBagManager::SetClubs() {
    const int carried = _resource ? _resource->Current() : 0;
    for (size_t i = 0; i < _playerClubs.size(); ++i) {
        // The first clubs in the list are the ones shown: with 5 listed and 3 carried, places 0 to
        // 2 are on and 3 and 4 are off. Without a supply all are hidden.
        if (engine::GameObject* club = _playerClubs[i].Get()) club->SetActive(static_cast<int>(i) < carried);
    }
}

void InTheBagManager::Intro() {
    // Refilled before SetClubs reads the count, so the intro shows the full load even after a run
    // that used clubs up.
    if (game::Resource* supply = _resource.Get()) supply->Reset();
    SetClubs();
    MinigameManager::Intro();
}

void InTheBagManager::ExitIntro() {
    MinigameManager::ExitIntro();
    // Starts again from the full list, since the draws of an earlier run have taken entries out.
    // Copying after the shoppers were given their paths would put those paths back among the free
    // ones.
    _availablePaths = _paths;
    for (const auto& ref : _shoppers) {
        InTheBagShopper* shopper = ref.Get();
        if (!shopper) continue;
        if (PathingController* path = DrawPath()) shopper->Init(path);
    }
}

void InTheBagManager::Gameplay() {
    MinigameManager::Gameplay();
    for (const auto& ref : _shoppers) {
        if (InTheBagShopper* shopper = ref.Get()) shopper->Tick();
    }
}

void InTheBagManager::ExitGameplay() {
    // A run may end with the overlay open: it closes quietly, scoring nothing more, and the
    // results keep the screen.
    if (InTheBagClubController* overlay = InTheBagClubController::Instance.Get()) overlay->CloseWithoutScoring();
    // The quiet close raises no FinishedPlacing, so shoppers paused by an open overlay would stay
    // paused without this call.
    UnpauseShoppers();
}

void InTheBagManager::HandleGameFlags() {
    MinigameManager::HandleGameFlags();
    game::Player* player = Player();
    // Without a player the check still runs, with a null outfit.
    _dressThePart.CheckOutfit(player ? player->Outfit() : nullptr);
}

// --- shoppers ---

void InTheBagManager::PauseShoppers() {
    for (const auto& ref : _shoppers) {
        if (InTheBagShopper* shopper = ref.Get()) shopper->Pause();
    }
}

void InTheBagManager::UnpauseShoppers() {
    for (const auto& ref : _shoppers) {
        if (InTheBagShopper* shopper = ref.Get()) shopper->Unpause();
    }
}

void InTheBagManager::OnClubPlaced() {
    if (IntGameFlag* flag = _outClubbingFlag.Get()) flag->Modify(1);
}

PathingController* InTheBagManager::DrawPath() {
    if (_availablePaths.empty()) {
        engine::Log::Error("In the bag '{}' has no free shopping path to hand out", gameObject()->name());
        return nullptr;
    }
    // AssignNextPath appends the returned path at the end, and leaving the last entry out of the
    // draw keeps that path from being dealt again straight away. With a single free path, that one
    // is taken.
    const int index = RandomDraw::IndexButLast(static_cast<int>(_availablePaths.size()));
    PathingController* path = _availablePaths[index].Get();
    // Taking the entry out keeps two shoppers off the same path, as long as the scene lists each
    // path once.
    _availablePaths.erase(_availablePaths.begin() + index);
    return path;
}

void InTheBagManager::AssignNextPath(InTheBagShopper* shopper) {
    if (!shopper) return;
    PathingController* next = DrawPath();
    // When nothing can be drawn, the shopper keeps its present path and that path is not offered
    // to others.
    if (!next) return;
    // Back after the draw, so the shopper is not handed the same path at once.
    if (PathingController* held = shopper->Path()) _availablePaths.emplace_back(held);
    shopper->SetPathingController(next);
}

}  // namespace game
