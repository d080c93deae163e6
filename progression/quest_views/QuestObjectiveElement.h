#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/quests/Objective.h"

#include <string>

namespace game {

/// One objective row of the quest log and the tracker cards: a tick box and the objective's
/// description, with the count for a counter that asks for two or more.
class QuestObjectiveElement : public engine::Component {
public:
    /// The objective lives in its quest's step, and quests stay loaded for the whole run.
    const Objective* QuestObjective() const { return _questObjective; }

    void Bind(const Objective* objective);
    void UpdateStatus();

    /// What the row reads for an objective.
    static std::string Label(const Objective& objective);

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_empty", _empty);
        f("_checkMark", _checkMark);
        f("_statusIcon", _statusIcon);
        f("_stepLabel", _stepLabel);
    }

private:
    std::string _empty;
    std::string _checkMark;
    engine::Ref<engine::Image> _statusIcon;
    engine::Ref<engine::Text> _stepLabel;
    const Objective* _questObjective = nullptr;
};

}  // namespace game
