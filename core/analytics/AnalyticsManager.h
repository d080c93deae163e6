#pragma once

#include "core/flags/Currency.h"
#include "core/singletons/Singleton.h"
#include "engine/content/AssetRef.h"

#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace game {

/// Reports the player's use of the game. Callers update shared parameters and then send an
/// event by name; nothing is sent until the analytics service has reported ready. It also holds
/// the currency counters that spending and earning feed.
class SceneInfo;

class AnalyticsManager : public Singleton<AnalyticsManager> {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;

    /// The shared parameters in send order; filled with their initial values when the manager
    /// is created.
    static inline Params ParamValues;

    /// Stores a parameter: a page name also sets the page's title, type and section when it is
    /// one of the fixed pages, and gets the app prefix; a non-empty content title gets the app
    /// name in front.
    static void UpdateParam(const std::string& key, std::string value);
    /// The stored value of a parameter, empty when it has none.
    static std::string Param(const std::string& key);
    /// Sends one event with the current parameters. Before the service is ready nothing is sent
    /// and nothing is cleared.
    static void TrackEvent(const std::string& eventName);
    /// A claimed reward, or (purchased) a merchant purchase, by the reward's name.
    static void ClaimRewardEvent(const std::string& rewardName, bool purchased);
    /// A scene's unlock: "zone unlock" for a zone, "mini game unlock" for any other kind.
    static void SceneUnlockEvent(const SceneInfo& scene);
    /// The lower-cased display name of the current scene; empty while no scene is current.
    static std::string GetZoneName();

    /// Copies the currency flags into their parameters.
    void UpdateCurrencyParams();

    /// Whether the analytics service has reported ready. Written once from the service's
    /// worker thread, read on the main thread.
    bool IsReady() const { return _ready.load(); }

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
    }

    void Awake() override;

private:
    static void ResetParams();
    static void ClearSentParams();
    static std::string* FindParam(const std::string& key);

    engine::AssetRef<Currency> _currentCoins;
    engine::AssetRef<Currency> _totalCoinsEarned;
    engine::AssetRef<Currency> _totalCoinsSpent;
    engine::AssetRef<Currency> _currentGems;
    engine::AssetRef<Currency> _totalGemsEarned;
    engine::AssetRef<Currency> _totalGemsSpent;
    std::atomic<bool> _ready{false};
};

}  // namespace game
