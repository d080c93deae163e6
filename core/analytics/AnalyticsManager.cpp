#include "core/analytics/AnalyticsManager.h"

#include "core/analytics/AnalyticsEvent.h"
#include "core/analytics/AnalyticsParam.h"
#include "core/analytics/AnalyticsRewardTag.h"
#include "engine/Log.h"
#include "engine/serialization/TypeRegistry.h"
#include "engine/util/Invariant.h"
#include "flow/scenes/SceneInfo.h"
#include "flow/scenes/SceneTransitionManager.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace game {

ENGINE_COMPONENT(AnalyticsManager);

namespace {

// The application's version text, as the store lists it.
constexpr const char* kAppVersion = "0.1.0";

// Pages whose name also names their title, type and section.
constexpr std::array<const char*, 7> kFixedPages = {"world", "settings", "startup", "challenges",
                                                    "login", "travel",   "daily"};

std::string Prefixed(const char* prefix, const std::string& value) { return std::string(prefix) + "|" + value; }

}  // namespace

void AnalyticsManager::Awake() {
    Singleton::Awake();
    if (Instance.Get() == this) ResetParams();
}

void AnalyticsManager::ResetParams() {
    using P = AnalyticsParam;
    ParamValues = {
        {P::Interaction, ""},
        {P::PageName, ""},
        {P::AppName, Prefixed("app", P::AppNameValue)},
        {P::Section, ""},
        {P::ContentTitle, ""},
        {P::ContentType, ""},
        {P::MarketRegion, "na"},
        {P::Market, "us|united states"},
        {P::UserLanguage, "en_us|default"},
        {P::Brand, "telvane"},
        {P::Franchise, "quorble prankels"},
        {P::Zone, ""},
        {P::GameItem, ""},
        {P::GameMode, "minigame mode"},
        {P::FinalScore, ""},
        {P::GameOutcome, ""},
        {P::PlayerCurrentCoinCount, ""},
        {P::TotalCoinsEarned, ""},
        {P::TotalCoinsSpent, ""},
        {P::PlayerCurrentGemCount, ""},
        {P::TotalGemsEarned, ""},
        {P::TotalGemsSpent, ""},
        {P::Sponsor, ""},
        {P::AuthState, "unauthenticated"},
        {P::Version, Prefixed("app", kAppVersion)},
    };
}

std::string* AnalyticsManager::FindParam(const std::string& key) {
    auto it = std::find_if(ParamValues.begin(), ParamValues.end(), [&](const auto& p) { return p.first == key; });
    return it == ParamValues.end() ? nullptr : &it->second;
}

std::string AnalyticsManager::Param(const std::string& key) {
    const std::string* value = FindParam(key);
    return value ? *value : std::string();
}

void AnalyticsManager::UpdateParam(const std::string& key, std::string value) {
    using P = AnalyticsParam;
    if (key == P::PageName && !value.empty()) {
        if (std::find(kFixedPages.begin(), kFixedPages.end(), value) != kFixedPages.end()) {
            UpdateParam(P::ContentTitle, value);
            UpdateParam(P::ContentType, value);
            UpdateParam(P::Section, value);
        }
        value = Prefixed("app", Prefixed(P::CountryCode, Prefixed(P::AppNameValue, value)));
    } else if (key == P::ContentTitle && !value.empty()) {
        value = Prefixed(P::AppNameValue, value);
    }
    if (std::string* stored = FindParam(key)) {
        *stored = std::move(value);
    } else {
        ParamValues.emplace_back(key, std::move(value));
    }
}

void AnalyticsManager::TrackEvent(const std::string& eventName) {
    if (!Instance || !Instance->IsReady()) return;
    engine::Log::Info("###### " + eventName + " ########");
    // Handing the parameters to the analytics service comes with that service.
    ClearSentParams();
}

void AnalyticsManager::ClearSentParams() {
    using P = AnalyticsParam;
    for (const char* key : {P::Interaction, P::ContentTitle, P::GameItem, P::FinalScore, P::PlayerCurrentCoinCount,
                            P::PlayerCurrentGemCount, P::TotalCoinsEarned, P::TotalGemsEarned, P::TotalCoinsSpent,
                            P::TotalGemsSpent}) {
        if (std::string* value = FindParam(key)) value->clear();
    }
}

void AnalyticsManager::ClaimRewardEvent(const std::string& rewardName, bool purchased) {
    using P = AnalyticsParam;
    const std::string zone = GetZoneName();
    if (purchased) {
        UpdateParam(P::Interaction, AnalyticsRewardTag::ItemPurchased);
        UpdateParam(P::ContentTitle, "merchant purchase|" + rewardName);
        UpdateParam(P::GameItem, "merchant purchase|" + rewardName);
    } else {
        UpdateParam(P::Interaction, AnalyticsRewardTag::RewardClaimed);
        UpdateParam(P::ContentTitle, "reward|" + rewardName);
        UpdateParam(P::GameItem, "reward claimed|" + rewardName);
    }
    UpdateParam(P::Section, zone);
    UpdateParam(P::ContentType, zone);
    if (Instance) Instance->UpdateCurrencyParams();
    TrackEvent(AnalyticsEvent::Interaction);
}

void AnalyticsManager::SceneUnlockEvent(const SceneInfo& scene) {
    using P = AnalyticsParam;
    const std::string zone = GetZoneName();
    const std::string title = (scene.IsZone() ? "zone unlock|" : "minigame unlock|") + scene.DisplayName();
    UpdateParam(P::Interaction, scene.IsZone() ? "zone unlock" : "mini game unlock");
    UpdateParam(P::ContentTitle, title);
    UpdateParam(P::GameItem, title);
    UpdateParam(P::Section, zone);
    UpdateParam(P::ContentType, zone);
    if (Instance) Instance->UpdateCurrencyParams();
    TrackEvent(AnalyticsEvent::Interaction);
}

std::string AnalyticsManager::GetZoneName() {
    SceneTransitionManager* scenes = SceneTransitionManager::Instance.Get();
    SceneInfo* current = scenes ? scenes->CurrentSceneInfo() : nullptr;
    if (!current) return std::string();
    std::string zone = current->DisplayName();
    std::transform(zone.begin(), zone.end(), zone.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return zone;
}

void AnalyticsManager::UpdateCurrencyParams() {
    using P = AnalyticsParam;
    const std::pair<const char*, Currency*> counters[] = {
        {P::PlayerCurrentCoinCount, CurrentCoins()}, {P::PlayerCurrentGemCount, CurrentGems()},
        {P::TotalCoinsEarned, TotalCoinsEarned()},   {P::TotalGemsEarned, TotalGemsEarned()},
        {P::TotalCoinsSpent, TotalCoinsSpent()},     {P::TotalGemsSpent, TotalGemsSpent()},
    };
    for (const auto& [key, flag] : counters) {
        if (flag) UpdateParam(key, engine::Invariant::FormatInt(flag->Value()));
    }
}

}  // namespace game
