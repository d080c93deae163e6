/*
 * Shows the time left until the next local midnight, recomputed from the clock once a second by a
 * routine begun in Start.
 */
#include "progression/quest_views/DailyQuestCountdown.h"

#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "engine/util/Clock.h"
#include "engine/util/NumberText.h"

namespace game {

ENGINE_COMPONENT(DailyQuestCountdown);

void DailyQuestCountdown::Start() { StartRoutine(Tick()); }

engine::Routine DailyQuestCountdown::Tick() {
    while (true) {
        UpdateCountdown();
        co_await engine::Wait::Seconds(1.0);
    }
}

void DailyQuestCountdown::UpdateCountdown() {
    using namespace std::chrono;
    const engine::Clock::TimePoint now = engine::Clock::LocalNow();
    // At 22:30:15 this gives 1:29:45, split below into 1 hour and 29 minutes; the leftover 45
    // seconds are not shown.
    _timeUntilReset = floor<seconds>(engine::Clock::NextLocalMidnight(now) - now);
    const auto hoursLeft = duration_cast<hours>(_timeUntilReset);
    const auto minutesLeft = duration_cast<minutes>(_timeUntilReset - hoursLeft);
    if (engine::Text* label = Label.Get()) label->SetText(engine::NumberText::HoursMinutes(hoursLeft.count(), minutesLeft.count()));
}

}  // namespace game
