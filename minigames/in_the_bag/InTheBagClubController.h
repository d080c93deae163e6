#pragma once

#include "core/singletons/Singleton.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "flow/ui/ViewConfig.h"
#include "minigames/drag_overlay/DragOverlay.h"
#include "minigames/in_the_bag/GolfBag.h"
#include "minigames/in_the_bag/GolfBagUi.h"
#include "minigames/in_the_bag/GolfClub.h"

#include <string>
#include <vector>

namespace game {

/// The clubs overlay: opened on a shopper's bag, it shows the clubs already in that bag where
/// they lay and one loose club for every club the player carries, and gives the player 5 s to
/// drag them in. Every club that lands scores, uses a club of the supply and counts for the
/// lasting flag; the overlay closes once every loose club is in or the time is up, and the bag
/// keeps what it holds. Clubs left outside are dropped.
///
/// One overlay is open at a time. The run's end closes an open one without scoring more: the
/// bag keeps what is in it and the overlay goes without switching back to the gameplay HUD.
class InTheBagClubController : public Singleton<InTheBagClubController> {
public:
    static constexpr float kDefaultTimerDuration = 5.0f;
    static constexpr float kLooseScale = 0.75f;
    static constexpr float kScoreScale = 1.5f;

    static inline engine::Event<> Placing;
    static inline engine::Event<> ClubPlacedInBag;
    static inline engine::Event<> FinishedPlacing;

    GolfBag* CurrentBag() const { return _currentBag.Get(); }
    bool IsOpen() const { return _open; }
    engine::RectTransform* Hand() const { return _hand.Get(); }
    GolfBagUi* GolfBagUI() const { return _golfBagUi.Get(); }
    engine::RectTransform* Rect() const { return _rect.Get(); }
    const DragPiecePool<GolfClub>& SpawnedClubs() const { return _spawnedClubs; }
    const std::vector<engine::Ref<engine::RectTransform>>& Spawns() const { return _spawns; }
    float TimeLeft() const { return _overlay.TimeLeft(); }
    float TimerDuration() const { return _timerDuration; }
    int ClubsPlaced() const { return _clubsPlaced; }
    int NumberOfClubsSpawned() const { return _numberOfClubsSpawned; }
    engine::Slider* LeftTimerSlider() const { return _leftTimerSlider.Get(); }
    engine::Slider* RightTimerSlider() const { return _rightTimerSlider.Get(); }
    ViewConfig* ClubView() const { return _clubView.Get(); }
    ViewConfig* GameplayView() const { return _gameplayView.Get(); }
    const std::string& ClubPrefab() const { return _clubPrefab; }

    /// Opens the overlay on the bag; nothing while it is open already.
    void Show(GolfBag* bag);
    /// Closes it: the bag keeps the clubs that are in, and the gameplay HUD comes back.
    void Hide();
    /// A club landed in the bag; nothing once the overlay has closed.
    void ClubPlaced(GolfClub* club);
    /// The run ended: an open overlay closes without scoring, the bag keeping what is in it.
    void CloseWithoutScoring();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    template <class F>
    void Fields(F& f) {
        Singleton::Fields(f);
        f("_clubView", _clubView);
        f("_gameplayView", _gameplayView);
        f("_clubPrefab", _clubPrefab);
        f("_spawns", _spawns);
        f("Hand", _hand);
        f("GolfBagUI", _golfBagUi);
        f("_timerDuration", _timerDuration);
        f("_leftTimerSlider", _leftTimerSlider);
        f("_rightTimerSlider", _rightTimerSlider);
    }

private:
    void ShowBaggedClubs(const GolfBag& bag);
    void ShowLooseClubs(size_t first);
    std::vector<GolfClub*> ClubsInTheBag() const;
    std::string Owner() const;

    engine::AssetRef<ViewConfig> _clubView;
    engine::AssetRef<ViewConfig> _gameplayView;
    std::string _clubPrefab;
    std::vector<engine::Ref<engine::RectTransform>> _spawns;
    engine::Ref<engine::RectTransform> _hand;
    engine::Ref<GolfBagUi> _golfBagUi;
    float _timerDuration = kDefaultTimerDuration;
    engine::Ref<engine::Slider> _leftTimerSlider;
    engine::Ref<engine::Slider> _rightTimerSlider;

    DragPiecePool<GolfClub> _spawnedClubs;
    DragOverlay _overlay;
    engine::Ref<engine::RectTransform> _rect;
    engine::Ref<GolfBag> _currentBag;
    bool _open = false;
    int _clubsPlaced = 0;
    int _numberOfClubsSpawned = 0;
    engine::Subscription _inTheBag;
};

}  // namespace game
