#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

class Quest;

/// A finished quest's row in the world tab: its display name.
class QuestCompletedObjective : public engine::Component {
public:
    void Bind(const Quest* quest);

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_questLabel", _questLabel);
    }

private:
    engine::Ref<engine::Text> _questLabel;
};

}  // namespace game
