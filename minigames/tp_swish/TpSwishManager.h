#pragma once

#include "core/audio/SFXDefinition.h"
#include "core/flags/BoolGameFlag.h"
#include "core/flags/IntGameFlag.h"
#include "engine/content/AssetRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Subscription.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "flow/minigame/MinigameManager.h"
#include "minigames/tp_swish/TPSwishShopper.h"
#include "world/input/EventInputJoystick.h"
#include "world/npc/paths/PathingController.h"

#include <string>
#include <vector>

namespace game {

class ThrownObject;

/// The TP swish run: shoppers push carts along the lanes across the aisle, filling every free
/// lane up to the cap once the first second of play has passed, Prankel walkers join at a fixed
/// interval, and the player throws rolls into the carts with a stick that appears where the
/// screen is touched. Spills, obstacles and stacks of rolls are set out afresh each run.
class TpSwishManager : public MinigameManager {
public:
    /// Where a free lane is missing for a walker to start on (logged each frame it happens).
    static constexpr const char* kNoLaneForShopper = "Cannot spawn shopper; no available lane";
    static constexpr const char* kNoLaneForPrankel = "Cannot spawn prankel; no available lane";
    static constexpr float kClearDelay = 0.1f;
    static constexpr float kPromptFade = 0.3f;

    /// Everything back to the start: player, walkers off, lanes off and turned back, the set-up
    /// cleared and the tap prompt shown.
    void Reset();
    /// Sets out the spills, obstacles and stacks, each on a spot of its own.
    void SpawnObstacles();
    /// The first shoppers, up to the cap, walk on from where they stand on their own lanes.
    void InitShoppers();
    void InitShopper(TPSwishShopper* shopper, PathingController* lane, bool teleport);
    void OnShopperFinished(TPSwishShopper* shopper);
    /// One gameplay frame of the shoppers: a free lane and a free slot start the next shopper.
    void UpdateShoppers();
    void SpawnPrankel();
    void HandleTargetHit(ThrownObject* thrownObject, int points);
    /// Every roll of a stack landed in carts.
    void FullStack() { _fullStackAchieved = true; }

    // The aim panel.
    void OnTapToAim(engine::PointerEventData& eventData);
    void OnDragAim(engine::PointerEventData& eventData);
    void OnReleaseAimDrag(engine::PointerEventData& eventData);

    const std::vector<engine::Ref<TPSwishShopper>>& Shoppers() const { return _shoppers; }
    const std::vector<engine::Ref<TPSwishShopper>>& PrankelWalkers() const { return _prankels; }
    const std::vector<engine::Ref<PathingController>>& ShoppingLanes() const { return _shoppingLanes; }
    const std::vector<engine::Ref<TPSwishShopper>>& ActiveShoppers() const { return _activeShoppers; }
    const std::vector<engine::Ref<PathingController>>& ActiveShoppingLanes() const { return _activeShoppingLanes; }
    const std::vector<engine::Ref<engine::GameObject>>& SpawnedObstacles() const { return _spawnObstacles; }
    int MaxActiveShoppers() const { return _maxActiveShoppers; }
    float ShopperTimer() const { return _shopperTimer; }
    float PrankelTimer() const { return _prankelTimer; }
    float PrankelSpawnRate() const { return _prankelSpawnRate; }
    int ObjectsKnocked() const { return _objectsKnocked; }
    bool FullStackAchieved() const { return _fullStackAchieved; }
    engine::CanvasGroup* JoystickGroup() const { return _joystickGroup.Get(); }
    engine::CanvasGroup* TapPrompt() const { return _tapPrompt.Get(); }
    EventInputJoystick* AimJoystick() const { return _aimJoystick.Get(); }

    /// The run framework's lines, then the lanes and their walkers, the spots and templates of
    /// the set-up and the aim stick.
    std::vector<std::string> ContentProblems(const SceneInfo* scene) const override;

    void Start() override;
    void ShowDiorama() override;

    template <class F>
    void Fields(F& f) {
        MinigameManager::Fields(f);
        f("_shoppers", _shoppers);
        f("_shoppingLanes", _shoppingLanes);
        f("_maxActiveShoppers", _maxActiveShoppers);
        f("_shopperSpawnDelay", _shopperSpawnDelay);
        f("_prankels", _prankels);
        f("_prankelAppearSFX", _prankelAppearSFX);
        f("_spawnPoints", _spawnPoints);
        f("_elevatedSpawns", _elevatedSpawns);
        f("_stackedTp", _stackedTp);
        f("_maxNumberOfStacks", _maxNumberOfStacks);
        f("_spillObstaclePrefab", _spillObstaclePrefab);
        f("_maxNumberOfSpills", _maxNumberOfSpills);
        f("_obstaclePrefab", _obstaclePrefab);
        f("_maxNumberOfObstacles", _maxNumberOfObstacles);
        f("_tapPrompt", _tapPrompt);
        f("_aimJoystick", _aimJoystick);
        f("_joystickGroup", _joystickGroup);
        f("_rollsThrown", _rollsThrown);
        f("_everythingMustGoFlag", _everythingMustGoFlag);
        f("_perfectShotFlag", _perfectShotFlag);
    }
    template <class M>
    static void Methods(M& m) {
        MinigameManager::Methods(m);
        m("FullStack", &TpSwishManager::FullStack);
        m("OnTapToAim", &TpSwishManager::OnTapToAim);
        m("OnDragAim", &TpSwishManager::OnDragAim);
        m("OnReleaseAimDrag", &TpSwishManager::OnReleaseAimDrag);
    }

protected:
    void SubscribeToEvents() override;
    void UnsubscribeToEvents() override;
    /// Holds the walkers where they are, and pauses the game as every run does.
    void PauseGameState(bool paused) override;
    void EnterTutorial() override;
    void Intro() override;
    void ExitIntro() override;
    void Gameplay() override;
    void ExitGameplay() override;
    void HandleGameFlags() override;

private:
    struct Walk {
        engine::Ref<TPSwishShopper> walker;
        engine::Subscription finished;
    };

    /// A uniform pick among the lanes whose object is off, or none.
    PathingController* FreeLane() const;
    /// The first walker of the list whose object is off, or none.
    static TPSwishShopper* FirstInactive(const std::vector<engine::Ref<TPSwishShopper>>& walkers);
    void SetWalkersPaused(bool paused);
    void HideJoystick();
    /// Takes a spot from the list by an index in [0, count - 1), so the last only when alone.
    static engine::Transform* TakeSpot(std::vector<engine::Ref<engine::Transform>>& spots);
    void PlacePieces(const std::string& prefab, int count, std::vector<engine::Ref<engine::Transform>>& spots);
    void WalkerProblems(const TPSwishShopper& walker, const std::string& where, std::vector<std::string>& problems) const;

    std::vector<engine::Ref<TPSwishShopper>> _shoppers;
    std::vector<engine::Ref<PathingController>> _shoppingLanes;
    int _maxActiveShoppers = 4;
    float _shopperSpawnDelay = 1.0f;
    std::vector<engine::Ref<TPSwishShopper>> _prankels;
    engine::AssetRef<SFXDefinition> _prankelAppearSFX;
    std::vector<engine::Ref<engine::Transform>> _spawnPoints;
    std::vector<engine::Ref<engine::Transform>> _elevatedSpawns;
    std::string _stackedTp;
    int _maxNumberOfStacks = 4;
    std::string _spillObstaclePrefab;
    int _maxNumberOfSpills = 3;
    std::string _obstaclePrefab;
    int _maxNumberOfObstacles = 4;
    engine::Ref<engine::CanvasGroup> _tapPrompt;
    engine::Ref<EventInputJoystick> _aimJoystick;
    engine::Ref<engine::CanvasGroup> _joystickGroup;
    engine::AssetRef<IntGameFlag> _rollsThrown;
    engine::AssetRef<IntGameFlag> _everythingMustGoFlag;
    engine::AssetRef<BoolGameFlag> _perfectShotFlag;

    engine::Ref<engine::RectTransform> _joystickRect;
    engine::Ref<engine::Canvas> _joystickCanvas;
    float _shopperTimer = 0.0f;
    float _prankelTimer = 0.0f;
    float _prankelSpawnRate = 0.0f;
    std::vector<engine::Ref<PathingController>> _activeShoppingLanes;
    std::vector<engine::Ref<TPSwishShopper>> _activeShoppers;
    std::vector<engine::Ref<engine::GameObject>> _spawnObstacles;
    int _objectsKnocked = 0;
    bool _fullStackAchieved = false;

    std::vector<Walk> _walks;
    engine::Subscription _itemsHitSubscription;
    std::vector<engine::Subscription> _hitSubscriptions;
};

}  // namespace game
