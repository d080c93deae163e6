/*
 * Finds a colour option's icon through its slot and its material through lazily loaded data.
 */
#include "progression/customization/CustomizationOption.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(CustomizationOption);

namespace {
const std::string kNoIcon;
}

const std::string& CustomizationOption::SlotIcon() const {
    MaterialSlotType* slot = SlotType();
    return slot ? slot->Icon() : kNoIcon;
}

engine::Material* CustomizationOption::Material() const {
    CustomizationOptionData* data = LoadedData();
    return data ? data->Material() : nullptr;
}

void CustomizationOption::SetMaterial(engine::Material* material) {
    // Testing IsLoaded first keeps this call from triggering a load; with unloaded data the
    // material is dropped.
    if (_data.IsLoaded()) _data.Get()->SetMaterial(material);
}

}  // namespace game
