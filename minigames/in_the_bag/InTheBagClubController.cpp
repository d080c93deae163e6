/*
 * Runs one session of dragging clubs into a golf bag, from opening to storing the result. Show
 * fills the club pool from the bag's records and then from the player's supply, and ClubPlaced
 * handles each landing that arrives through the OnInTheBag event. The session ends in Hide, on the
 * last landing or when Update finds the time used up, or in CloseWithoutScoring. Both hand the
 * bagged clubs to the bag before letting go of it, and _open turns a second close into nothing.
 */
#include "minigames/in_the_bag/InTheBagClubController.h"

#include "engine/Time.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "flow/minigame/MinigameManager.h"
#include "minigames/in_the_bag/GolfBag.h"
#include "world/resources/Resource.h"

namespace game {

ENGINE_COMPONENT(InTheBagClubController);

void InTheBagClubController::Awake() {
    Singleton::Awake();
    _rect = gameObject()->GetComponent<engine::RectTransform>();
}

void InTheBagClubController::OnEnable() {
    _inTheBag = GolfClub::OnInTheBag.Subscribe(this, [this](GolfClub* club) { ClubPlaced(club); });
}

void InTheBagClubController::OnDisable() { _inTheBag.Reset(); }

std::string InTheBagClubController::Owner() const { return "The clubs overlay '" + gameObject()->Path() + "'"; }

// --- opening ---

void InTheBagClubController::Show(GolfBag* bag) {
    if (!bag || _open) return;
    Placing.Raise();
    _currentBag = bag;
    _open = true;
    _overlay.Open(this, _clubView.Get(), _timerDuration);
    _overlay.RefillSpots(_spawns);
    Resource* clubs = Resource::Active();
    // Taken once at opening and left alone while landings use up the supply, so ClubPlaced can
    // compare against it. Without an active supply it is 0 and no loose club is laid out.
    _numberOfClubsSpawned = clubs ? clubs->Current() : 0;
    _clubsPlaced = 0;
    // Pooled clubs are reused between openings. Without this reset, one bagged last time could be
    // gathered by ClubsInTheBag into the wrong bag.
    for (size_t i = 0; i < _spawnedClubs.Count(); ++i) {
        if (GolfClub* club = _spawnedClubs.At(i)) {
            club->Reset();
            club->gameObject()->SetActive(false);
        }
    }
    ShowBaggedClubs(*bag);
    // Loose clubs take the pool places after the bagged ones: with 2 records and a supply of 3,
    // the records use 0 and 1 and the loose clubs 2, 3 and 4.
    ShowLooseClubs(bag->PlacedClubs().size());
    // Drawn over the loose clubs.
    if (GolfBagUi* picture = _golfBagUi.Get()) picture->transform()->SetAsLastSibling();
}

void InTheBagClubController::ShowBaggedClubs(const GolfBag& bag) {
    GolfBagUi* picture = _golfBagUi.Get();
    engine::RectTransform* rect = _rect.Get();
    if (!rect) return;
    const std::vector<GolfClubData>& records = bag.PlacedClubs();
    for (size_t k = 0; k < records.size(); ++k) {
        GolfClub* club = _spawnedClubs.Take(k, _clubPrefab, rect->transform());
        if (!club) continue;
        if (picture) club->transform()->SetRotation(picture->transform()->rotation());
        club->Bind(records[k]);
        club->gameObject()->SetActive(true);
    }
}

void InTheBagClubController::ShowLooseClubs(size_t first) {
    engine::RectTransform* rect = _rect.Get();
    if (!rect) return;
    const std::string owner = Owner();
    for (int i = 0; i < _numberOfClubsSpawned; ++i) {
        engine::RectTransform* spot = _overlay.DrawSpot(owner);
        if (!spot) continue;
        GolfClub* club = _spawnedClubs.Take(first + static_cast<size_t>(i), _clubPrefab, spot->transform());
        if (!club) continue;
        engine::Transform* t = club->transform();
        t->SetParent(spot->transform(), false);
        // These values are relative to the spot, so they are set while it is still the parent.
        t->SetLocalPosition(glm::vec3(0.0f));
        t->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        t->SetLocalScale(glm::vec3(kLooseScale));
        club->gameObject()->SetActive(true);
        DragOverlay::KeepPlaceUnder(t, rect->transform());
        club->SetHead();
    }
}

// --- landing and closing ---

void InTheBagClubController::ClubPlaced(GolfClub* club) {
    // A drag let go after the overlay closed lands nowhere.
    if (!_open || !club) return;
    ++_clubsPlaced;
    if (MinigameManager* run = MinigameManager::Instance.Get())
        run->AddScore(AwardPoints::AddMinor, club->ScoreTransform(), StreakType::Add, kScoreScale);
    ClubPlacedInBag.Raise();
    if (Resource* clubs = Resource::Active()) clubs->Use(1);
    // Closing comes last, so the landing is scored and paid for first. With 3 loose clubs, the
    // third landing closes the overlay.
    if (_clubsPlaced >= _numberOfClubsSpawned) Hide();
}

std::vector<GolfClub*> InTheBagClubController::ClubsInTheBag() const {
    std::vector<GolfClub*> clubs;
    // Searches the whole pool, so clubs bagged in earlier openings are stored again beside the new
    // ones.
    for (size_t i = 0; i < _spawnedClubs.Count(); ++i) {
        GolfClub* club = _spawnedClubs.At(i);
        if (club && club->InTheBag()) clubs.push_back(club);
    }
    return clubs;
}

void InTheBagClubController::Hide() {
    if (!_open) return;
    if (GolfBag* bag = _currentBag.Get()) bag->SetData(ClubsInTheBag());
    _currentBag.Reset();
    _open = false;
    _overlay.Close(_gameplayView.Get());
    FinishedPlacing.Raise();
}

void InTheBagClubController::CloseWithoutScoring() {
    if (!_open) return;
    if (GolfBag* bag = _currentBag.Get()) bag->SetData(ClubsInTheBag());
    _currentBag.Reset();
    _open = false;
    // FinishedPlacing is not raised here, so its listeners do not react;
    // InTheBagManager::ExitGameplay unpauses the shoppers itself.
    _overlay.CloseQuietly(_clubView.Get());
}

void InTheBagClubController::Update() {
    if (_open && _overlay.Tick(engine::Time::deltaTime, _leftTimerSlider.Get(), _rightTimerSlider.Get())) Hide();
}

}  // namespace game
