#include "progression/currency/CurrencyDisplay.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(CurrencyDisplay);

void CurrencyDisplay::SetLabelPosition(const glm::vec3& position, LabelPositionType type) {
    _labelPosition = position;
    _labelPositionType = type;
}

void CurrencyDisplay::ResetLabelPosition() { _labelPositionType = LabelPositionType::Default; }

}  // namespace game
