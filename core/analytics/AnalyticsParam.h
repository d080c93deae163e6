/*
 * Holds the string constants that name the shared analytics parameters, so code that stores a
 * value and code that reads it back agree on one spelling, plus two ready-made values kept beside
 * the keys.
 */
#pragma once

namespace game {

/// The keys of the shared analytics parameters, and two fixed values.
struct AnalyticsParam {
    static constexpr const char* Interaction = "interaction";
    static constexpr const char* PageName = "page_name";
    static constexpr const char* AppName = "app_name";
    static constexpr const char* Section = "section";
    static constexpr const char* ContentTitle = "content_title";
    static constexpr const char* ContentType = "content_type";
    static constexpr const char* MarketRegion = "market_region";
    static constexpr const char* Market = "market";
    static constexpr const char* UserLanguage = "user_lang";
    static constexpr const char* Brand = "brand";
    static constexpr const char* Franchise = "franchise";
    static constexpr const char* Zone = "zone";
    static constexpr const char* GameItem = "game_item";
    static constexpr const char* GameMode = "game_mode";
    static constexpr const char* FinalScore = "final_score";
    static constexpr const char* GameOutcome = "game_outcome";
    static constexpr const char* PlayerCurrentCoinCount = "player_current_coin_count";
    static constexpr const char* TotalCoinsEarned = "total_coins_earned";
    static constexpr const char* TotalCoinsSpent = "total_coins_spent";
    static constexpr const char* PlayerCurrentGemCount = "player_current_gem_count";
    static constexpr const char* TotalGemsEarned = "total_gems_earned";
    static constexpr const char* TotalGemsSpent = "total_gems_spent";
    static constexpr const char* Sponsor = "sponsor";
    static constexpr const char* AuthState = "auth_state";
    static constexpr const char* Version = "version";

    // A value rather than a key, despite standing in the same list: passing it where a parameter
    // key is expected would look up a parameter called "us".
    static constexpr const char* CountryCode = "us";
    // Also a value; AppName above is the key "app_name". It is already in lower case, so the
    // lower-casing applied to values on sending leaves it unchanged.
    static constexpr const char* AppNameValue = "quorble prankels brinmoor";
};

}  // namespace game
