#pragma once

#include "engine/content/AssetRef.h"
#include "engine/content/LazyAssetRef.h"
#include "engine/core/Color.h"
#include "progression/customization/CustomizationObject.h"
#include "progression/customization/CustomizationOptionData.h"
#include "progression/customization/MaterialSlotType.h"

namespace game {

/// A catalogue entry that colours a material slot; its material loads on first use.
class CustomizationOption : public CustomizationObject {
public:
    MaterialSlotType* SlotType() const { return _slotType.Get(); }
    /// The swatch colour in the booth.
    const engine::Color& ButtonColor() const { return _buttonColor; }
    /// Its slot's icon; none without a slot.
    const std::string& SlotIcon() const override;

    CustomizationOptionData* LoadedData() const { return _data.Get(); }
    /// The option's material; none without data.
    engine::Material* Material() const;
    /// Authoring: stores the material into the loaded data, when loaded.
    void SetMaterial(engine::Material* material);

    template <class F>
    void Fields(F& f) {
        CustomizationObject::Fields(f);
        f("SlotType", _slotType);
        f("ButtonColor", _buttonColor);
        f("Data", _data);
    }

private:
    engine::AssetRef<MaterialSlotType> _slotType;
    engine::Color _buttonColor = engine::Color::White();
    engine::LazyAssetRef<CustomizationOptionData> _data;
};

}  // namespace game
