/*
 * Copies the skin's sprites to the button's images on each Update, so a skin changed at runtime
 * shows on the next one. Without a type, the images keep what they had.
 */
#include "flow/ui/widgets/FlexbileButton.h"

#include "engine/serialization/Register.h"
#include "engine/ui/Image.h"

namespace game {

ENGINE_COMPONENT(FlexbileButton);

void FlexbileButton::Update() {
    FlexibleButtonType* type = _type.Get();
    if (!type) return;
    if (engine::Image* background = _background.Get(); background && background->sprite() != type->Background()) {
        background->SetSprite(type->Background());
        background->SetPixelsPerUnitMultiplier(kBackgroundPixelsPerUnit);
    }
    if (engine::Image* border = _border.Get()) {
        if (border->sprite() != type->Border()) border->SetSprite(type->Border());
        border->SetEnabled(!type->Border().empty());
    }
}

}  // namespace game
