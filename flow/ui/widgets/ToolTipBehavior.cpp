/*
 * Passes an authored button's press on to the held message, if any.
 */
#include "flow/ui/widgets/ToolTipBehavior.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(ToolTipBehavior);

void ToolTipBehavior::Show() {
    if (_message) _message->Show();
}

}  // namespace game
