#pragma once

#include "core/flags/IntGameFlag.h"
#include "engine/content/AssetRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"
#include "flow/minigame/MinigameManager.h"
#include "flow/scenes/SceneInfo.h"
#include "minigames/in_the_bag/InTheBagShopper.h"
#include "progression/rewards/DressThePart.h"
#include "world/npc/paths/PathingController.h"
#include "world/resources/Resource.h"

#include <string>
#include <vector>

namespace game {

class InTheBagClubController;

/// The in-the-bag run: the player carries a supply of clubs through a shop of strolling
/// shoppers and slips them into the shoppers' golf bags on the clubs overlay. Every club that
/// lands scores and counts for the lasting "out clubbing" flag; an outraged shopper costs
/// points. The manager ticks the shoppers, deals out the shopping paths (always one more than
/// shoppers) and holds the shoppers still while the overlay is open. The supply is refilled at
/// every intro; wearing the outfit earns its achievement when the run's flags are written.
class InTheBagManager : public MinigameManager {
public:
    game::Resource* Resource() const { return _resource.Get(); }
    const std::vector<engine::Ref<engine::GameObject>>& PlayerClubs() const { return _playerClubs; }
    const std::vector<engine::Ref<InTheBagShopper>>& Shoppers() const { return _shoppers; }
    const std::vector<engine::Ref<PathingController>>& Paths() const { return _paths; }
    const std::vector<engine::Ref<PathingController>>& AvailablePaths() const { return _availablePaths; }
    const DressThePart& Outfit() const { return _dressThePart; }

    /// What the scene lacks for a run: the run framework's common lines, then in the bag's own
    /// (intro, supply, shoppers, paths, the clubs overlay); empty when it is complete.
    std::vector<std::string> ContentProblems(const SceneInfo* scene) const override;

    /// Shows as many clubs on the player as the supply holds.
    void SetClubs();
    void PauseShoppers();
    void UnpauseShoppers();
    void OnClubPlaced();
    /// Deals the shopper another path; the one it held goes back after the draw.
    void AssignNextPath(InTheBagShopper* shopper);

    /// A scene that lacks something a run needs is refused: logged, and no run starts.
    void Start() override;

    template <class F>
    void Fields(F& f) {
        MinigameManager::Fields(f);
        f("Resource", _resource);
        f("PlayerClubs", _playerClubs);
        f("Shoppers", _shoppers);
        f("Paths", _paths);
        f("_outClubbingFlag", _outClubbingFlag);
        f("_dressThePart", _dressThePart);
    }

protected:
    void SubscribeToEvents() override;
    void UnsubscribeToEvents() override;
    void Intro() override;
    void ExitIntro() override;
    void Gameplay() override;
    void ExitGameplay() override;
    void HandleGameFlags() override;

private:
    /// A path from the free ones (never the last, unless it is alone), taken out; null when none.
    PathingController* DrawPath();
    void OverlayProblems(const InTheBagClubController& overlay, std::vector<std::string>& problems) const;
    void ShopperProblems(const InTheBagShopper& shopper, std::vector<std::string>& problems) const;

    engine::Ref<game::Resource> _resource;
    std::vector<engine::Ref<engine::GameObject>> _playerClubs;
    std::vector<engine::Ref<InTheBagShopper>> _shoppers;
    std::vector<engine::Ref<PathingController>> _paths;
    engine::AssetRef<IntGameFlag> _outClubbingFlag;
    DressThePart _dressThePart;
    std::vector<engine::Ref<PathingController>> _availablePaths;

    engine::Subscription _resourceChanged;
    engine::Subscription _placing;
    engine::Subscription _finishedPlacing;
    engine::Subscription _clubPlaced;
    engine::Subscription _readyForNextPath;
};

}  // namespace game
