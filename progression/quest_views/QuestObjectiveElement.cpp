/*
 * Holds a pointer to one objective and draws its icon and text from it. Bind stores the pointer
 * and draws at once; nothing here listens for changes, so a caller has to run UpdateStatus after
 * the objective has moved on.
 */
#include "progression/quest_views/QuestObjectiveElement.h"

#include "core/flags/IntGameFlag.h"
#include "engine/serialization/Register.h"
#include "engine/util/NumberText.h"

namespace game {

ENGINE_COMPONENT(QuestObjectiveElement);

void QuestObjectiveElement::Bind(const Objective* objective) {
    _questObjective = objective;
    UpdateStatus();
}

std::string QuestObjectiveElement::Label(const Objective& objective) {
    auto* counter = dynamic_cast<const IntGameFlag*>(objective.GameFlag());
    // The cast gives null both for a missing flag and for one of another type, so either reads as
    // the plain description.
    if (!counter || objective.Required() < 2) return objective.Description;
    // Not capped: a counter past its target reads 7/5.
    return objective.Description + " (" + engine::NumberText::OfTotal(counter->Value(), objective.Required()) + ")";
}

void QuestObjectiveElement::UpdateStatus() {
    if (!_questObjective) return;
    if (engine::Image* icon = _statusIcon.Get()) icon->SetSprite(_questObjective->IsCompleted() ? _checkMark : _empty);
    if (engine::Text* label = _stepLabel.Get()) label->SetText(Label(*_questObjective));
}

}  // namespace game
