#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/content/AssetRef.h"
#include "engine/events/Subscription.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetPool.h"
#include "progression/customization/CharacterDefinition.h"
#include "progression/customization/MaterialSlotType.h"
#include "progression/customization/StoreColorButton.h"

#include <string>
#include <vector>

namespace game {

/// One material slot's row of swatches in the booth: a header with the slot's icon and name,
/// a swatch for each option the player may pick, and a check mark under the look's option.
class ColorOptionGroup : public engine::Component {
public:
    /// Shows the slot's options for the look. A look that wears none of them gets one drawn at
    /// random (which rewrites the saved look). False, logged, when the slot has no option to
    /// draw from: a content fault.
    bool Set(MaterialSlotType* slot, StoreColorButton::Action action, CharacterDefinition* look);
    /// The check mark goes under the chosen swatch.
    void OnSelected(engine::RectTransform* swatch);

    MaterialSlotType* Slot() const { return _slot.Get(); }
    const engine::WidgetPool<StoreColorButton>& ColorButtons() const { return _colorButtons; }

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_icon", _icon);
        f("_label", _label);
        f("_container", _container);
        f("_colorButtonTemplate", _colorButtonTemplate);
        f("_checkMark", _checkMark);
    }

private:
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _label;
    engine::Ref<engine::Transform> _container;
    /// The prefab each swatch is made from.
    std::string _colorButtonTemplate;
    engine::Ref<engine::Transform> _checkMark;
    engine::WidgetPool<StoreColorButton> _colorButtons;
    std::vector<engine::Subscription> _selected;
    engine::AssetRef<CharacterDefinition> _character;
    engine::AssetRef<MaterialSlotType> _slot;
};

}  // namespace game
