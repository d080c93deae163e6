#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"
#include "progression/customization/BoneCombiner.h"
#include "progression/customization/CharacterDefinition.h"
#include "progression/customization/EquippedItem.h"
#include "progression/customization/MaterialMesh.h"

#include <memory>
#include <vector>

namespace game {

class CustomizationItem;
class CustomizationOption;
struct MaterialSwap;

/// Puts a look on one character's rig (this object, above its skeleton): the item of every
/// item slot as skinned parts re-bound to the rig's bones by name, with the part an item brings
/// along or the form it takes under its override slot, and every material-slot material
/// painted with the slot's option. Slots the look leaves empty are dressed at random; an
/// outfit worn over the look wins slot by slot. Thumbnail-capture mode shows every
/// material-slot material as the slot's default material and never rebuilds.
class CharacterCustomization : public engine::Component {
public:
    /// The look, or none.
    CharacterDefinition* GetCharacterDefinition() const { return _characterDefinition.Get(); }
    void SetCharacterDefinition(CharacterDefinition* definition) { _characterDefinition = definition; }
    /// The outfit worn over the look, or none.
    CharacterDefinition* CostumeOverrideDefinition() const { return _costumeOverrideDefinition.Get(); }
    void SetCostumeOverrideDefinition(CharacterDefinition* definition) { _costumeOverrideDefinition = definition; }
    const std::vector<EquippedItem>& EquippedItemsList() const { return _equippedItemsList; }
    const std::vector<game::MaterialMesh>& MaterialMeshes() const { return _materialMeshes; }

    /// The character's entry for the slot, or none.
    EquippedItem* Item(const ItemSlotType* slot);
    /// Rebuilds the whole look.
    void UpdateCharacter();
    void WearOutfit(CharacterDefinition* outfit);
    void ResetOutfit();
    /// Attaches the item to its slot; preview changes nothing.
    void AddItem(CustomizationItem* item, bool preview = false);
    void RemoveItem(const ItemSlotType* slot);
    /// Without preview the option goes into the look first; then every material mesh repaints.
    void UpdateMaterial(CustomizationOption* option, bool preview = false);
    void UpdateMaterials();
    /// Paints the parts of the item.
    void UpdateItemColor(CustomizationItem* item);
    CustomizationItem* GetRandomItem(const ItemSlotType* slot) const;
    CustomizationOption* GetRandomOption(const MaterialSlotType* slot) const;
    game::MaterialMesh* GetMaterialMesh(const MaterialSlotType* slot);
    void AddToMaterialMesh(CustomizationItem* item, const MaterialSwap& swap);
    void RemoveFromMaterialMeshes(const ItemSlotType* slot);
    void ToggleDebug() { _debug = !_debug; }
    bool DebugMode() const { return _debug; }
    void ToggleScreenshotHandler() { _screenShotHandler = !_screenShotHandler; }
    bool ScreenshotMode() const { return _screenShotHandler; }
    const BoneCombiner* GetBoneCombiner() const { return _boneCombiner.get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_previewMesh", _previewMesh);
        f("MaterialMeshes", _materialMeshes);
        f("CharacterDefinition", _characterDefinition);
        f("EquippedItemsList", _equippedItemsList);
        f("_debug", _debug);
        f("_screenShotHandler", _screenShotHandler);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("UpdateCharacter", &CharacterCustomization::UpdateCharacter);
        m("ResetOutfit", &CharacterCustomization::ResetOutfit);
        m("ToggleDebug", &CharacterCustomization::ToggleDebug);
        m("ToggleScreenshotHandler", &CharacterCustomization::ToggleScreenshotHandler);
    }

private:
    /// Links every slot to its override slot's entry, leaving out overrides that loop.
    void LinkOverrideSlots();
    void RedressLinked(const std::vector<size_t>& links);
    /// The item's replacement part or override form, attached; false when the operation ends.
    bool AttachSecondPart(EquippedItem& entry, CustomizationItem& item);
    void PaintMesh(game::MaterialMesh& mesh, CustomizationOption* option);
    /// Every material mesh takes its option (the shown one on its own slot) and its parts repaint.
    void Repaint(CustomizationOption* shown);
    void SelectOptions();
    void HidePreview();

    engine::Ref<engine::GameObject> _previewMesh;
    std::vector<game::MaterialMesh> _materialMeshes;
    engine::AssetRef<CharacterDefinition> _characterDefinition;
    engine::AssetRef<CharacterDefinition> _costumeOverrideDefinition;
    std::unique_ptr<BoneCombiner> _boneCombiner;
    std::vector<EquippedItem> _equippedItemsList;
    bool _debug = false;
    bool _screenShotHandler = false;
    engine::Subscription _dataBound;
};

}  // namespace game
