#pragma once

#include "engine/core/Component.h"
#include "progression/currency/LabelPositionType.h"

#include <glm/vec3.hpp>

namespace game {

/// The HUD counter of one currency. Every display shares where its next change pop-up ends,
/// so whoever pays out (a chest, a reward chip) can make the pop-up start from itself.
class CurrencyDisplay : public engine::Component {
public:
    static void SetLabelPosition(const glm::vec3& position, LabelPositionType type);
    /// Back to each display's own default point.
    static void ResetLabelPosition();
    static const glm::vec3& LabelPosition() { return _labelPosition; }
    static LabelPositionType CurrentLabelPositionType() { return _labelPositionType; }

private:
    static inline glm::vec3 _labelPosition{0.0f};
    static inline LabelPositionType _labelPositionType = LabelPositionType::Default;
};

}  // namespace game
