#pragma once

#include "core/flags/StringGameFlag.h"
#include "engine/content/AssetRef.h"
#include "engine/events/Event.h"

#include <string>
#include <vector>

namespace game {

class Quest;

/// The login bonus: one login quest per day of a cycle, and the day rule. A day counts once:
/// the last login day is kept in a text flag as the local date "yyyy-MM-dd", and only a later
/// date is a new login day.
class LoginBonus {
public:
    /// Raised when a new login day has been recorded.
    engine::Event<> LoginAvailable;

    /// The login quests in the order of the cycle's days; only bound ones take part.
    std::vector<Quest*> Quests() const;
    StringGameFlag* LastLoginFlag() const { return _lastLoginFlag.Get(); }

    /// Records today as a login day when it is later than the last one: restarts the cycle
    /// once every day is completed and claimed, completes the day's quest (the bool flag of
    /// its current step's first objective) and raises LoginAvailable. A stored day that is not
    /// a well-formed date counts as no day yet; one later than today (the clock set back)
    /// makes today no new day, so setting the clock back never grants a second bonus.
    void CheckLogin();

    /// "yyyy-MM-dd" with a real month and day.
    static bool IsDate(const std::string& text);

    template <class F>
    void Fields(F& f) {
        f("LoginQuests", _loginQuests);
        f("LastLoginFlag", _lastLoginFlag);
    }

private:
    Quest* TodaysQuest(const std::vector<Quest*>& quests) const;

    std::vector<engine::AssetRef<Quest>> _loginQuests;
    engine::AssetRef<StringGameFlag> _lastLoginFlag;
};

}  // namespace game
