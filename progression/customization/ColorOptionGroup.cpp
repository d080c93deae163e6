/*
 * Builds one row of colour swatches for a material slot and keeps a check mark on the chosen one.
 * Set collects the slot's pickable options, gives a bare look a random one, then binds a pooled
 * swatch to each option. The initial mark and every later Selected event both go through
 * OnSelected.
 */
#include "progression/customization/ColorOptionGroup.h"

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/util/RandomOrder.h"
#include "progression/customization/CurrencyType.h"
#include "progression/customization/CustomizationOption.h"
#include "progression/customization/ItemManager.h"
#include "progression/customization/MaterialSlotType.h"

namespace game {

ENGINE_COMPONENT(ColorOptionGroup);

namespace {

// A missing manager or slot gives an empty list, which Set treats like a slot with nothing to
// pick.
std::vector<CustomizationOption*> PickableOptions(MaterialSlotType* slot) {
    std::vector<CustomizationOption*> options;
    ItemManager* manager = ItemManager::Instance.Get();
    if (!manager || !slot) return options;
    for (CustomizationOption* option : manager->GetOptionsForSlot(slot)) {
        if (option->CurrencyType() != CurrencyType::Hidden) options.push_back(option);
    }
    return options;
}

}  // namespace

bool ColorOptionGroup::Set(MaterialSlotType* slot, StoreColorButton::Action action, CharacterDefinition* look) {
    _character = look;
    _slot = slot;
    const std::vector<CustomizationOption*> options = PickableOptions(slot);
    if (engine::Image* icon = _icon.Get(); icon && slot) icon->SetSprite(slot->Icon());
    if (engine::Text* label = _label.Get(); label && slot) label->SetText(slot->name());
    // This must come before worn is read below, so that a freshly drawn option gets the check
    // mark.
    if (look && !look->GetOption(slot)) {
        if (options.empty()) {
            engine::Log::Error("The colour slot '{}' has no option the player may pick, and the look wears none",
                               slot ? slot->name() : std::string("(none)"));
            return false;
        }
        look->SetOption(engine::RandomOrder::Shuffle(options).front());
    }
    _selected.clear();
    _colorButtons.HideAll();
    CustomizationOption* worn = look ? look->GetOption(slot) : nullptr;
    // Pool index and option index match: after a row of five, a slot with three options takes
    // swatches 0 to 2 and leaves 3 and 4 hidden.
    for (size_t i = 0; i < options.size(); ++i) {
        StoreColorButton* swatch = _colorButtons.Take(i, _colorButtonTemplate, _container.Get());
        if (!swatch) return false;
        swatch->Bind(options[i], action);
        swatch->gameObject()->SetActive(true);
        _selected.push_back(swatch->Selected.Subscribe(this, [this](engine::RectTransform* rect) { OnSelected(rect); }));
        if (options[i] == worn) OnSelected(swatch->Container());
    }
    return true;
}

void ColorOptionGroup::OnSelected(engine::RectTransform* swatch) {
    engine::Log::Info("ColorOptionGroup OnSelected()");
    engine::Transform* mark = _checkMark.Get();
    if (!mark || !swatch) return;
    mark->SetParent(swatch->transform(), false);
    // Zeroed after the reparenting, so the offset is measured from the swatch.
    mark->SetLocalPosition(glm::vec3(0.0f));
}

}  // namespace game
