/*
 * Counts login days and moves a cycle of login quests forward by one quest per new day. CheckLogin
 * compares today's local date with the stored one, records it, restarts a finished cycle,
 * completes the day's quest through its flag and finally raises LoginAvailable. The place in the
 * cycle is not stored: it follows from which quests are completed, so a missed day skips no quest.
 */
#include "progression/quests/LoginBonus.h"

#include "core/flags/BoolGameFlag.h"
#include "engine/Log.h"
#include "engine/util/Clock.h"
#include "progression/quests/Quest.h"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace game {

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

std::vector<Quest*> LoginBonus::Quests() const {
    std::vector<Quest*> quests;
    for (const auto& ref : _loginQuests) {
        // A quest refused by the quest manager is never bound, and so takes no part.
        if (Quest* quest = ref.Get(); quest && quest->QuestData()) quests.push_back(quest);
    }
    return quests;
}

bool LoginBonus::IsDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    // The digit test must come before std::stoi, which throws on text without a leading number.
    // The cast is needed because std::isdigit is undefined for negative char values.
    for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    using namespace std::chrono;
    const year_month_day date{year(std::stoi(text.substr(0, 4))), month(static_cast<unsigned>(std::stoi(text.substr(5, 2)))),
                              day(static_cast<unsigned>(std::stoi(text.substr(8, 2))))};
    // Rejects dates the calendar lacks, such as the thirtieth of February, which pass the shape
    // test.
    return date.ok();
}

void LoginBonus::CheckLogin() {
    StringGameFlag* lastLogin = _lastLoginFlag.Get();
    if (!lastLogin) {
        engine::Log::Error("The login bonus has no LastLoginFlag; login days are not counted");
        return;
    }
    const std::string today = engine::Clock::FormatLocalDate(engine::Clock::LocalNow());
    // The same fixed-width form compares as text; "" and "default" (a new save) are no day.
    if (IsDate(lastLogin->Value()) && today <= lastLogin->Value()) return;
    lastLogin->Set(today);

    std::vector<Quest*> quests = Quests();
    // The restart must precede the choice of today's quest. With three quests all completed and
    // claimed, the reset makes the first one the day's quest again. If one is still unclaimed,
    // nothing is reset, the last quest is chosen, and having no current step it is left unchanged.
    if (!quests.empty() && std::all_of(quests.begin(), quests.end(), [](Quest* q) { return q->Completed() && q->Claimed(); })) {
        for (Quest* quest : quests) quest->Reset();
    }
    if (Quest* quest = TodaysQuest(quests)) {
        const QuestStep* step = quest->CurrentQuestStep();
        if (step && !step->ObjectiveList().empty()) {
            if (auto* flag = dynamic_cast<BoolGameFlag*>(step->ObjectiveList().front().GameFlag())) flag->Set(true);
        }
    }
    LoginAvailable.Raise();
}

Quest* LoginBonus::TodaysQuest(const std::vector<Quest*>& quests) const {
    for (Quest* quest : quests) {
        engine::Log::Info("Daily Quest Status - Completed: {} Claimed: {}", TrueFalse(quest->Completed()),
                          TrueFalse(quest->Claimed()));
        if (!quest->Completed()) return quest;
    }
    // No login quests at all: the day is still recorded and the dailies still reset.
    return quests.empty() ? nullptr : quests.back();
}

}  // namespace game
