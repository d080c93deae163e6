/*
 * Keeps an ordered list of named parameters describing what the player is doing and posts it with
 * events to the analytics service. The event methods fill in some parameters and hand over to
 * TrackEvent, which drops the event until the service's dependencies have been found available. An
 * event that passes takes a copy of the non-empty values, is logged and sent, and then has its
 * one-time values cleared, while others, such as the section, remain for later events. Some
 * methods also update attributes on the engagement service, and these do not wait for analytics to
 * be ready.
 */
#include "core/analytics/AnalyticsManager.h"

#include "core/analytics/AnalyticSkinTag.h"
#include "core/analytics/AnalyticsQuestTag.h"
#include "core/analytics/AnalyticsEvent.h"
#include "core/analytics/AnalyticsParam.h"
#include "core/analytics/AnalyticsRewardTag.h"
#include "core/analytics/AnalyticsSceneUnlockTag.h"
#include "core/flags/FlagText.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/EngagementService.h"
#include "engine/util/Invariant.h"
#include "flow/episode/EpisodeManager.h"
#include "flow/scenes/SceneInfo.h"
#include "flow/scenes/SceneTransitionManager.h"
#include "flow/zone/ZoneActivityInfo.h"
#include "progression/customization/CustomizationItem.h"
#include "progression/merchant/MerchantItem.h"

#include <algorithm>
#include <array>

namespace game {

ENGINE_COMPONENT(AnalyticsManager);

using P = AnalyticsParam;
using engine::Log;

namespace {

// The application's version text, as the store lists it.
constexpr const char* kAppVersion = "0.1.0";

// Pages whose name also names their title, type and section.
constexpr std::array<const char*, 7> kFixedPages = {"world", "settings", "startup", "challenges",
                                                    "login", "travel",   "daily"};

std::string Prefixed(const char* prefix, const std::string& value) { return std::string(prefix) + "|" + value; }

}  // namespace

// The base class runs first because the check needs Instance to be settled. A manager that is not
// the Instance leaves its parameter list unfilled.
void AnalyticsManager::Awake() {
    Singleton::Awake();
    if (Instance.Get() == this) ResetParams();
}

void AnalyticsManager::Start() {
    Log::Info(">> Analytics Manager START");
    CheckReadiness();
    StartRoutine(Heartbeat());
}

// The callback captures a copy of the _ready handle and not the manager itself, so the worker
// thread never reaches into the parameter list, which has no lock here.
void AnalyticsManager::CheckReadiness() {
    // The switch is closed until the answer arrives, so TrackEvent drops whatever comes in
    // between. If the check fails it stays closed, as the callback returns before opening it.
    _ready->store(false);
    engine::AnalyticsService& service = engine::AnalyticsService::Instance();
    // Answered on the service's worker thread: this touches the service and the switch only.
    service.CheckDependencies([&service, ready = _ready](engine::DependencyStatus status) {
        if (status != engine::DependencyStatus::Available) {
            Log::Error("Analytics dependencies were not resolved: {}", engine::DependencyStatusName(status));
            return;
        }
        service.SetVerboseLogging(true);
        service.SetCollectionEnabled(true);
        // These two events go straight to the service, since TrackEvent would still drop them at
        // this point. They therefore carry none of the stored parameters.
        service.LogEvent(engine::AnalyticsService::kAppOpenEvent, {});
        service.LogEvent(engine::AnalyticsService::kScreenViewEvent,
                         {{engine::AnalyticsService::kScreenNameParameter, "startup"}});
        // Only now: an event let through earlier would reach a service not yet collecting.
        ready->store(true);
        Log::Info("Analytics is ready");
    });
}

// The wait comes before the loop, so the first event is sent after one full interval and not at
// start-up.
engine::Routine AnalyticsManager::Heartbeat() {
    co_await engine::Wait::Seconds(kHeartbeatSeconds);
    while (true) {
        UpdateParam(P::Interaction, "game time spent");
        UpdateParam(P::ContentTitle, "game time spent");
        UpdateParam(P::ContentType, "game");
        // An empty value is left out of the post, so this removes the section and zone an earlier
        // event may have left behind.
        UpdateParam(P::Section, "");
        UpdateParam(P::Zone, "");
        TrackEvent(AnalyticsEvent::GameTimeSpent);
        // Counted even when the event was dropped.
        engine::EngagementService::Instance().IncrementCustomAttribute("Time spent in game", 1);
        co_await engine::Wait::Seconds(kHeartbeatSeconds);
    }
}

// ---- parameters ----

void AnalyticsManager::ResetParams() {
    // The assignment replaces the whole list, including keys added since. Parameters without a
    // value yet are listed too, which fixes the order in which they are later logged and posted.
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

// The pointer leads into ParamValues and holds only until the list is reset or grows, because
// appending may move the entries. A missing key gives nullptr.
std::string* AnalyticsManager::FindParam(const std::string& key) {
    auto it = std::find_if(ParamValues.begin(), ParamValues.end(), [&](const auto& p) { return p.first == key; });
    return it == ParamValues.end() ? nullptr : &it->second;
}

// A missing key and an empty value look the same to the caller. The text is the stored form, with
// any prefix UpdateParam added.
std::string AnalyticsManager::Param(const std::string& key) {
    const std::string* value = FindParam(key);
    return value ? *value : std::string();
}

// Stores a value, adding the prefixes that page names and titles need. Setting the page name to
// "world" also sets the type and section to "world" and the title to AppNameValue|world, while the
// page name itself becomes app|CountryCode|AppNameValue|world, with the constants' values in place
// of their names. An empty value gets no prefix, so it stays empty and is not posted.
void AnalyticsManager::UpdateParam(const std::string& key, std::string value) {
    if (key == P::PageName && !value.empty()) {
        if (std::find(kFixedPages.begin(), kFixedPages.end(), value) != kFixedPages.end()) {
            // These calls must come before the value is prefixed, as they need the bare name. They
            // recurse only one level, because none of the three keys is the page name.
            UpdateParam(P::ContentTitle, value);
            UpdateParam(P::ContentType, value);
            UpdateParam(P::Section, value);
        }
        value = Prefixed("app", Prefixed(P::CountryCode, Prefixed(P::AppNameValue, value)));
    } else if (key == P::ContentTitle && !value.empty()) {
        value = Prefixed(P::AppNameValue, value);
    }
    // The lookup comes after the nested calls, since those may append to the list and invalidate
    // an earlier pointer.
    if (std::string* stored = FindParam(key)) {
        *stored = std::move(value);
    } else {
        ParamValues.emplace_back(key, std::move(value));
    }
}

// Builds the list to send and, as a side effect, leaves the same values as text in _output for
// TrackEvent to log. The game mode is worked out afresh here, so a value set earlier by a caller
// does not survive. Posted values are in lower case, while the logged text keeps the case as
// stored.
AnalyticsManager::Params AnalyticsManager::GetParamsForPost() {
    EpisodeManager* episode = EpisodeManager::Instance.Get();
    UpdateParam(P::GameMode, episode && episode->EpisodeMode() ? "record an episode" : "user selected");
    Params params;
    std::string text;
    for (const auto& [key, value] : ParamValues) {
        if (value.empty()) continue;
        text += key + ": " + value + "\n";
        params.emplace_back(key, FlagText::Lower(value));
    }
    _output = text;
    return params;
}

// A dropped event returns before anything is cleared, so its parameters stay stored until they are
// overwritten or a later event is sent.
void AnalyticsManager::TrackEvent(const std::string& eventName) {
    if (!Instance || !Instance->IsReady()) return;
    Params params = GetParamsForPost();
    // One line an event, with its parameters as stored: a block of lines for each buried the log.
    std::string line;
    // Each line end becomes a separator: "a: 1\nb: 2\n" turns into "a: 1; b: 2; ", and the next
    // line cuts the last two characters to leave "a: 1; b: 2".
    for (char c : _output) line += c == '\n' ? std::string("; ") : std::string(1, c);
    if (line.ends_with("; ")) line.resize(line.size() - 2);
    Log::Info("###### " + eventName + " ######## " + line);
    engine::AnalyticsService::Instance().LogEvent(eventName, std::move(params));
    ClearSentParams();
}

// Empties the values that belong to a single event, so that a score or item is not repeated with
// the next one. The keys stay in the list, which keeps its order.
void AnalyticsManager::ClearSentParams() {
    for (const char* key : {P::Interaction, P::ContentTitle, P::GameItem, P::FinalScore, P::PlayerCurrentCoinCount,
                            P::PlayerCurrentGemCount, P::TotalCoinsEarned, P::TotalGemsEarned, P::TotalCoinsSpent,
                            P::TotalGemsSpent}) {
        if (std::string* value = FindParam(key)) value->clear();
    }
}

// Gives an empty string when there is no scene manager or no current scene, and the parameters
// filled from it are then left out of the post.
std::string AnalyticsManager::GetZoneName() {
    SceneTransitionManager* scenes = SceneTransitionManager::Instance.Get();
    SceneInfo* current = scenes ? scenes->CurrentSceneInfo() : nullptr;
    return current ? FlagText::Lower(current->DisplayName()) : std::string();
}

// Copies the currency counters into the parameters and a smaller set of them into the engagement
// service's attributes. A counter that is null is skipped, so its parameter keeps whatever it held
// before.
void AnalyticsManager::UpdateCurrencyParams() {
    const std::pair<const char*, Currency*> counters[] = {
        {P::PlayerCurrentCoinCount, CurrentCoins()}, {P::PlayerCurrentGemCount, CurrentGems()},
        {P::TotalCoinsEarned, TotalCoinsEarned()},   {P::TotalGemsEarned, TotalGemsEarned()},
        {P::TotalCoinsSpent, TotalCoinsSpent()},     {P::TotalGemsSpent, TotalGemsSpent()},
    };
    for (const auto& [key, flag] : counters) {
        if (flag) UpdateParam(key, engine::Invariant::FormatInt(flag->Value()));
    }
    const std::pair<const char*, Currency*> attributes[] = {
        {"Coin total", CurrentCoins()},
        {"Diamond total", CurrentGems()},
        {"Total spend in Gems", TotalGemsSpent()},
        {"Total spend in Coins", TotalCoinsSpent()},
    };
    engine::EngagementService& engagement = engine::EngagementService::Instance();
    for (const auto& [name, flag] : attributes) {
        if (flag) engagement.SetCustomAttribute(name, static_cast<int>(flag->Value()));
    }
}

// ---- event methods ----

void AnalyticsManager::TrackInteraction() {
    // Callers set the interaction and title first, as this sends the event at once. Section and
    // content type are overwritten with the zone name, so methods that need other values there
    // call TrackEvent themselves.
    const std::string zone = GetZoneName();
    UpdateParam(P::Section, zone);
    UpdateParam(P::ContentType, zone);
    if (Instance) Instance->UpdateCurrencyParams();
    TrackEvent(AnalyticsEvent::Interaction);
}

void AnalyticsManager::DailyChampionEvent() {
    UpdateParam(P::Interaction, "daily champion");
    UpdateParam(P::ContentTitle, "daily champion|daily champion");
    TrackInteraction();
}

// The title also receives the app name prefix in UpdateParam, while the game item is stored as
// written. For a claimed reward named "Hat" the title is AppNameValue|reward|Hat and the item is
// "reward claimed|Hat".
void AnalyticsManager::ClaimRewardEvent(const std::string& rewardName, bool purchased) {
    if (purchased) {
        UpdateParam(P::Interaction, AnalyticsRewardTag::ItemPurchased);
        UpdateParam(P::ContentTitle, "merchant purchase|" + rewardName);
        UpdateParam(P::GameItem, "merchant purchase|" + rewardName);
    } else {
        UpdateParam(P::Interaction, AnalyticsRewardTag::RewardClaimed);
        UpdateParam(P::ContentTitle, "reward|" + rewardName);
        UpdateParam(P::GameItem, "reward claimed|" + rewardName);
    }
    TrackInteraction();
}

// The tier keeps its enum spelling in one branch and is lowered in the other, but both are posted
// in lower case because GetParamsForPost lowers every value. Only the stored and logged text
// differs.
void AnalyticsManager::UnlockSkinEvent(const CustomizationItem& item, bool purchased) {
    const std::string name = FlagText::Lower(item.DisplayName());
    const std::string tier(engine::EnumName(item.PriceTier()));
    if (purchased) {
        UpdateParam(P::Interaction, AnalyticSkinTag::PurchaseSkin);
        UpdateParam(P::ContentTitle, "purchase skin|" + name);
        UpdateParam(P::GameItem, "purchase skin|" + tier + "|" + name);
        // There is one counter for each price tier, named after the enum value as spelled. It goes
        // up even if the analytics event is dropped.
        engine::EngagementService::Instance().IncrementCustomAttribute(tier + " purchase count", 1);
    } else {
        UpdateParam(P::Interaction, AnalyticSkinTag::UnlockSkin);
        UpdateParam(P::ContentTitle, "unlock skin|" + name);
        UpdateParam(P::GameItem, "unlock skin|" + FlagText::Lower(tier) + "|" + name);
    }
    TrackInteraction();
}

void AnalyticsManager::UnlockMerchantItemEvent(const MerchantItem& item) {
    UpdateParam(P::Interaction, AnalyticsRewardTag::UnlockedItem);
    UpdateParam(P::ContentTitle, "merchant unlock|" + item.Title());
    UpdateParam(P::GameItem, "merchant|" + item.Title());
    TrackInteraction();
}

// The outcome is not among the values cleared after sending, so this method sets it on both
// success and failure.
void AnalyticsManager::ZoneActivityCompleteEvent(const ZoneActivityInfo& activity, bool outcome) {
    UpdateParam(P::Interaction, "zone activity complete");
    UpdateParam(P::ContentTitle, "zone activity|" + FlagText::Lower(activity.DisplayName()));
    UpdateParam(P::GameOutcome, outcome ? "success" : "fail");
    TrackInteraction();
}

// Title and item start from the same text, but only the title gains the app name prefix. A zone is
// also recorded as an engagement attribute of its own, with the display name as part of the
// attribute's name.
void AnalyticsManager::SceneUnlockEvent(const SceneInfo& scene) {
    const bool zone = scene.IsZone();
    const std::string title = (zone ? "zone unlock|" : "minigame unlock|") + scene.DisplayName();
    UpdateParam(P::Interaction, zone ? AnalyticsSceneUnlockTag::ZoneUnlock : AnalyticsSceneUnlockTag::MinigameUnlock);
    UpdateParam(P::ContentTitle, title);
    UpdateParam(P::GameItem, title);
    if (zone) engine::EngagementService::Instance().SetCustomAttribute("Zone Unlocked " + scene.DisplayName(), std::string("Yes"));
    TrackInteraction();
}

void AnalyticsManager::ChallengeStatusEvent(const SceneInfo& scene, int32_t score) {
    UpdateParam(P::Interaction, "challenge status bar click");
    UpdateParam(P::ContentTitle, "challenge status|" + FlagText::Lower(scene.DisplayName()));
    UpdateParam(P::GameItem, "");
    // A score of zero or less is stored as empty and so not posted: 12 is sent as "12", while 0
    // sends no final score at all.
    UpdateParam(P::FinalScore, score > 0 ? engine::Invariant::FormatInt(score) : std::string());
    TrackInteraction();
}

// Any scene type other than Minigame is reported as a punishment. With the action "start", a
// minigame gives the interaction "mini game start" and a title beginning "minigame|". The content
// type is the scene's own name, which TrackInteraction would replace with the zone, so the event
// is sent directly.
void AnalyticsManager::MinigameInteraction(const SceneInfo& scene, const std::string& action) {
    const bool minigame = scene.SceneType() == SceneType::Minigame;
    UpdateParam(P::Interaction, std::string(minigame ? "mini game" : "punishment") + " " + action);
    UpdateParam(P::ContentTitle, std::string(minigame ? "minigame" : "punishment") + "|" + FlagText::Lower(scene.DisplayName()));
    UpdateParam(P::Section, GetZoneName());
    EpisodeManager* episode = EpisodeManager::Instance.Get();
    UpdateParam(P::GameMode, episode && episode->EpisodeMode() ? "record an episode" : "user selected");
    UpdateParam(P::ContentType, scene.DisplayName());
    if (Instance) Instance->UpdateCurrencyParams();
    TrackEvent(AnalyticsEvent::Interaction);
}

void AnalyticsManager::MinigameInteraction(const SceneInfo& scene, const std::string& action, int32_t score) {
    // The score has to be stored before the other overload runs, because that one sends the event
    // and clears the score. Zero is sent here, unlike in ChallengeStatusEvent.
    UpdateParam(P::FinalScore, engine::Invariant::FormatInt(score));
    MinigameInteraction(scene, action);
}

// Picks the tag and leaves the sending to a routine, since a quest event may come before the
// service is ready. Quests of the Default type are not tracked, and without a manager there is
// nothing to run the routine, so the event is dropped.
void AnalyticsManager::QuestEvent(QuestType questType, SceneInfo* challengeLocation, const std::string& name,
                                  const std::string& eventType) {
    const char* tag = nullptr;
    switch (questType) {
    case QuestType::Daily: tag = "daily quest"; break;
    case QuestType::World: tag = "world quest"; break;
    case QuestType::Challenges: tag = "challenge quest"; break;
    case QuestType::Login: tag = "login quest"; break;
    case QuestType::Default: return;
    }
    AnalyticsManager* manager = Instance.Get();
    if (!manager) return;
    manager->StartRoutine(manager->QuestEventRoutine(tag, engine::Ref<SceneInfo>(challengeLocation), name, eventType));
}

// The strings are taken by value because the routine outlives the call that starts it, and
// references to the caller's strings could dangle during the wait. The scene is held in a Ref so
// that its loss in the meantime can be noticed.
engine::Routine AnalyticsManager::QuestEventRoutine(std::string tag, engine::Ref<SceneInfo> location, std::string name,
                                                    std::string eventType) {
    const bool hadLocation = static_cast<bool>(location);
    // The deadline is fixed once, before the wait. The condition may refer to it by reference
    // because it lives in the routine's frame for as long as the routine is suspended.
    const double deadline = engine::Time::realtimeSinceStartup + _questEventTimeout;
    co_await engine::Wait::Until([this, &deadline] { return IsReady() || engine::Time::realtimeSinceStartup >= deadline; });
    // The wait ends for either of two reasons, so readiness is asked again. A service that comes
    // up just at the deadline still gets the event.
    if (!IsReady()) {
        // A service that never comes up must not leave quest events piling up.
        Log::Warn("Analytics is not ready after {} s; the {} event of '{}' is dropped", _questEventTimeout, tag, name);
        co_return;
    }
    const SceneInfo* scene = location.Get();
    // If no location was given, or it was destroyed during the wait, the current zone at the time
    // of sending is used.
    const std::string where = hadLocation && scene ? scene->DisplayName() : GetZoneName();
    // All parameters are set after the wait, with no suspension before TrackEvent. Set any
    // earlier, they could be overwritten by other events or by another quest routine waiting at
    // the same time.
    UpdateParam(P::Interaction, tag + " " + eventType);
    UpdateParam(P::ContentTitle, tag + "|" + name);
    UpdateParam(P::Section, where);
    UpdateParam(P::ContentType, where);
    UpdateParam(P::Zone, where);
    if (eventType == AnalyticsQuestTag::QuestComplete) UpdateCurrencyParams();
    TrackEvent(AnalyticsEvent::Interaction);
}

}  // namespace game
