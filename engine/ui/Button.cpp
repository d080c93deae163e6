/*
 * Raises onClick for a pointer click while the button is usable.
 */
#include "engine/ui/Button.h"

#include "engine/serialization/Register.h"

namespace engine {

ENGINE_COMPONENT(Button);

void Button::OnPointerClick(PointerEventData&) {
    if (IsUsable()) onClick.Invoke();
}

}  // namespace engine
