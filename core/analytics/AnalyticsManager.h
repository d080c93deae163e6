#pragma once

#include "core/flags/Currency.h"
#include "core/singletons/Singleton.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "progression/quests/QuestType.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game {

class CustomizationItem;
class MerchantItem;
class SceneInfo;
class ZoneActivityInfo;

/// Reports the player's use of the game. Callers update shared parameters and then send an
/// event by name; every event carries every non-empty parameter, lower-cased, in the fixed key
/// order. Nothing is sent until the analytics service's readiness check (answered on a worker
/// thread) has succeeded. Sends the game-time heartbeat every 60 s of game time, and holds the
/// currency counters that spending and earning feed.
class AnalyticsManager : public Singleton<AnalyticsManager> {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;

    /// Seconds of game time between two heartbeats (and before the first).
    static constexpr double kHeartbeatSeconds = 60.0;

    /// The shared parameters in send order; filled with their initial values when the manager
    /// is created. Main thread only.
    static inline Params ParamValues;

    /// Stores a parameter: a page name also sets the page's title, type and section when it is
    /// one of the fixed pages, and gets the app prefix; a non-empty content title gets the app
    /// name in front. An empty value is stored as it is.
    static void UpdateParam(const std::string& key, std::string value);
    /// The stored value of a parameter, empty when it has none.
    static std::string Param(const std::string& key);
    /// Sends one event with the current parameters, then clears the per-event ones. Before
    /// the service is ready nothing is sent and nothing is cleared.
    static void TrackEvent(const std::string& eventName);
    /// The non-empty parameters in order, values lower-cased, after setting the game mode;
    /// logs them as stored.
    static Params GetParamsForPost();
    /// The text of the last parameter log.
    static const std::string& Output() { return _output; }
    /// The lower-cased display name of the current scene; empty while no scene is current.
    static std::string GetZoneName();

    static void DailyChampionEvent();
    /// A claimed reward, or (purchased) a merchant purchase, by the reward's name.
    static void ClaimRewardEvent(const std::string& rewardName, bool purchased);
    /// A customization item unlocked, or (purchased) bought; a purchase also counts up the
    /// engagement attribute of its price tier.
    static void UnlockSkinEvent(const CustomizationItem& item, bool purchased);
    static void UnlockMerchantItemEvent(const MerchantItem& item);
    static void ZoneActivityCompleteEvent(const ZoneActivityInfo& activity, bool outcome);
    /// A scene's unlock: "zone unlock" for a zone (also setting its engagement attribute),
    /// "mini game unlock" for any other kind.
    static void SceneUnlockEvent(const SceneInfo& scene);
    /// A tap on a scene's challenge status bar; a score above 0 goes with it.
    static void ChallengeStatusEvent(const SceneInfo& scene, int32_t score);
    /// An action in a minigame (or punishment) scene.
    static void MinigameInteraction(const SceneInfo& scene, const std::string& action);
    /// The same with the run's score (0 and below are sent too).
    static void MinigameInteraction(const SceneInfo& scene, const std::string& action, int32_t score);
    /// A quest's start or completion (eventType "start" or "complete"), by the quest's type,
    /// name and challenge location (none: the current zone). Unlike the other events it waits
    /// for the service to be ready, one frame at a time, for at most _questEventTimeout seconds
    /// of real time; then it is dropped. Default quests send nothing.
    static void QuestEvent(QuestType questType, SceneInfo* challengeLocation, const std::string& name,
                           const std::string& eventType);

    /// Copies the currency flags into their parameters and the engagement attributes.
    void UpdateCurrencyParams();

    /// Whether the analytics service has reported ready. Written once from the service's
    /// worker thread, read on the main thread.
    bool IsReady() const { return _ready->load(); }

    Currency* CurrentCoins() const { return _currentCoins.Get(); }
    Currency* TotalCoinsEarned() const { return _totalCoinsEarned.Get(); }
    Currency* TotalCoinsSpent() const { return _totalCoinsSpent.Get(); }
    Currency* CurrentGems() const { return _currentGems.Get(); }
    Currency* TotalGemsEarned() const { return _totalGemsEarned.Get(); }
    Currency* TotalGemsSpent() const { return _totalGemsSpent.Get(); }

    template <class F>
    void Fields(F& f) {
        Singleton::Fields(f);
        f("currentCoins", _currentCoins);
        f("totalCoinsEarned", _totalCoinsEarned);
        f("totalCoinsSpent", _totalCoinsSpent);
        f("currentGems", _currentGems);
        f("totalGemsEarned", _totalGemsEarned);
        f("totalGemsSpent", _totalGemsSpent);
        f("_questEventTimeout", _questEventTimeout);
    }

    void Awake() override;
    void Start() override;

private:
    static void ResetParams();
    static void ClearSentParams();
    static std::string* FindParam(const std::string& key);
    /// Sets section and content type to the current zone, the currency parameters, and sends
    /// the interaction event: the common end of the event methods.
    static void TrackInteraction();
    void CheckReadiness();
    engine::Routine Heartbeat();
    engine::Routine QuestEventRoutine(std::string tag, engine::Ref<SceneInfo> location, std::string name,
                                      std::string eventType);

    static inline std::string _output;

    engine::AssetRef<Currency> _currentCoins;
    engine::AssetRef<Currency> _totalCoinsEarned;
    engine::AssetRef<Currency> _totalCoinsSpent;
    engine::AssetRef<Currency> _currentGems;
    engine::AssetRef<Currency> _totalGemsEarned;
    engine::AssetRef<Currency> _totalGemsSpent;
    float _questEventTimeout = 30.0f;
    /// Shared with the readiness check's callback, which may answer after this manager is gone.
    std::shared_ptr<std::atomic<bool>> _ready = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace game
