#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Text.h"

#include <chrono>

namespace game {

/// The time left until the dailies reset at the next local midnight, as "01h29m", updated
/// every second from the clock (so a changed clock or a pause never leaves it wrong, and it
/// starts a new day at midnight instead of going below zero).
class DailyQuestCountdown : public engine::Component {
public:
    std::chrono::seconds TimeUntilReset() const { return _timeUntilReset; }

    void UpdateCountdown();

    void Start() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Label", Label);
    }

    engine::Ref<engine::Text> Label;

private:
    engine::Routine Tick();

    std::chrono::seconds _timeUntilReset{0};
};

}  // namespace game
