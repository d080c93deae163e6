#pragma once

#include "core/flags/BoolGameFlag.h"
#include "core/flags/IntGameFlag.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"
#include "flow/kits/runner/RunnerDressingRing.h"
#include "flow/kits/runner/RunnerSection.h"
#include "flow/kits/runner/RunnerSectionChain.h"
#include "flow/minigame/MinigameManager.h"
#include "flow/scenes/SceneInfo.h"
#include "minigames/grocery_cart_racer/GroceryCartPlayer.h"

#include <string>
#include <vector>

namespace game {

/// The grocery cart racer: the player pushes a cart up an endless store aisle of ten sections,
/// one of them a Prankel's, laid ahead and recycled behind, with the shelves ringing along
/// beside them. Leaving a section scores a little, a golden cart more (and the streak), a crash
/// costs points and every cart carried. A run with no obstacle hit is a smooth run; three box
/// towers and 1,500 points make a mess maker.
class GroceryCartRacerManager : public MinigameManager {
public:
    static constexpr int kTrackLength = 10;
    static constexpr int kPrankelIndex = 5;
    static constexpr float kRecycleDelay = 5.0f;
    static constexpr int kMessMakerTowers = 2;
    static constexpr int kMessMakerScore = 1500;

    const RunnerSectionChain& Track() const { return _track; }
    const RunnerDressingRing& Dressing() const { return _dressing; }
    GroceryCartPlayer* CartPlayer() const { return _player.Get(); }
    int ObstaclesHit() const { return _obstaclesHit; }
    int BoxTowersHit() const { return _boxTowersHit; }

    /// Empties the track and its dressing (pending recycles too) and lays ten fresh sections,
    /// the sixth a Prankel section, every other one dressed.
    void InitialSpawn();
    void ActivateSection(RunnerSection* section);
    /// The player left the section: a little score, and the section goes 5 s later.
    void ResetSection(RunnerSection* section);
    // Bound to the obstacles', the box towers' and the golden carts' hooks.
    void HandleObstaclesHit() { ++_obstaclesHit; }
    void HandleTowerHit() { ++_boxTowersHit; }
    void HandleCartPickup();

    /// The run framework's common lines, then the racer's own: the intro, the three template
    /// lists and the player's cart mover.
    std::vector<std::string> ContentProblems(const SceneInfo* scene) const override;
    /// A scene that lacks something a run needs is refused: logged, and no run starts.
    void Start() override;

    template <class F>
    void Fields(F& f) {
        MinigameManager::Fields(f);
        f("_sectionPrefabs", _sectionPrefabs);
        f("_environmentPrefabs", _environmentPrefabs);
        f("_prankelSectionPrefabs", _prankelSectionPrefabs);
        f("_cartGrabberFlag", _cartGrabberFlag);
        f("_messMakerFlag", _messMakerFlag);
        f("_smoothRunnerFlag", _smoothRunnerFlag);
        f("_sectionOffset", _sectionOffset);
    }
    template <class M>
    static void Methods(M& m) {
        MinigameManager::Methods(m);
        m("HandleObstaclesHit", &GroceryCartRacerManager::HandleObstaclesHit);
        m("HandleTowerHit", &GroceryCartRacerManager::HandleTowerHit);
        m("HandleCartPickup", &GroceryCartRacerManager::HandleCartPickup);
    }

protected:
    void HandleGameFlags() override;
    void SubscribeToEvents() override;
    void UnsubscribeToEvents() override;
    void Gameplay() override;
    void ExitGameplay() override;
    void Intro() override;

private:
    /// Lays the left section's replacement of the same kind at the front.
    void Replace(RunnerSection* left);

    std::vector<std::string> _sectionPrefabs;
    std::vector<std::string> _environmentPrefabs;
    std::vector<std::string> _prankelSectionPrefabs;
    engine::AssetRef<IntGameFlag> _cartGrabberFlag;
    engine::AssetRef<BoolGameFlag> _messMakerFlag;
    engine::AssetRef<BoolGameFlag> _smoothRunnerFlag;
    float _sectionOffset = 30.0f;

    engine::Ref<GroceryCartPlayer> _player;
    RunnerSectionChain _track;
    RunnerDressingRing _dressing;
    int _obstaclesHit = 0;
    int _boxTowersHit = 0;
    bool _initialSpawn = true;
    engine::Subscription _activateSubscription;
    engine::Subscription _resetSubscription;
};

}  // namespace game
