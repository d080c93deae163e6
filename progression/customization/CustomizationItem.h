#pragma once

#include "engine/content/AssetRef.h"
#include "engine/content/LazyAssetRef.h"
#include "progression/customization/CustomizationItemData.h"
#include "progression/customization/CustomizationObject.h"
#include "progression/customization/ItemSlotType.h"

#include <string>
#include <vector>

namespace game {

/// A catalogue entry that dresses a model slot. Its model data load on first use; its slot's
/// maps give the part it brings along (ShowBody) and the form it takes while the slot's
/// override slot is worn (OverridePart).
class CustomizationItem : public CustomizationObject {
public:
    ItemSlotType* SlotType() const { return _slotType.Get(); }
    const std::string& ShowBody() const { return _showBody; }
    const std::string& OverridePart() const { return _overridePart; }

    /// The slot's price for the item's tier: the soft table for Soft items, else the premium
    /// one. None (logged) when the slot or the tier's entry is missing.
    const game::Cost* Cost() const override;

    /// The model data, loaded and kept on first use; none without a valid reference.
    CustomizationItemData* LoadedData() const;
    engine::GameObject* ItemModel() const;
    const std::vector<std::string>& BoneNames() const;
    const std::vector<MeshStyle>& MeshStyles() const;

    /// The part attached with this item (its slot's replace part under ShowBody), or none.
    CustomizationItem* ReplacePart() const;
    /// The form it takes while its slot's override slot is worn, or none.
    CustomizationItem* OverrideItem() const;
    bool HasReplacementParts() const;
    bool HasOverrideParts() const;

    /// Authoring: a ShowBody that names no replace part becomes the first one's key.
    void Validate();

    template <class F>
    void Fields(F& f) {
        CustomizationObject::Fields(f);
        f("SlotType", _slotType);
        f("ShowBody", _showBody);
        f("OverridePart", _overridePart);
        f("Data", _data);
    }

private:
    engine::AssetRef<ItemSlotType> _slotType;
    std::string _showBody;
    std::string _overridePart;
    engine::LazyAssetRef<CustomizationItemData> _data;
};

}  // namespace game
