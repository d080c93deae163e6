/*
 * Copies a tutorial step's picture and text into two authored widgets; each is checked by itself,
 * so one missing widget does not block the other.
 */
#include "flow/ui/widgets/TutorialStepElement.h"

#include "engine/serialization/Register.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

ENGINE_COMPONENT(TutorialStepElement);

void TutorialStepElement::Bind(const TutorialStep& step) {
    if (engine::Image* thumbnail = _thumbnail.Get()) thumbnail->SetSprite(step.Thumbnail);
    if (engine::Text* description = _description.Get()) description->SetText(step.Description);
}

}  // namespace game
