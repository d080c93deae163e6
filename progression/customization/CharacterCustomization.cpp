/*
 * Dresses a character rig by attaching skinned parts per item slot and painting them from the
 * options chosen per material slot. A rebuild first picks an option for each material slot, then
 * puts an item in each item slot, then repaints everything, so parts find their option already
 * selected when they attach. Attaching an item registers it with the material meshes whose slots
 * it uses, and a later option change follows that registration back to the parts. Item slots also
 * depend on each other: filling or emptying a slot re-dresses the slots it overrides. Parts can
 * attach once Start has built the bone combiner, and links between slots are made in Awake.
 */
#include "progression/customization/CharacterCustomization.h"

#include "core/save/GamePersistence.h"
#include "engine/Log.h"
#include "engine/core/Object.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/serialization/Register.h"
#include "engine/util/Random.h"
#include "progression/customization/CustomizationItem.h"
#include "progression/customization/CustomizationOption.h"
#include "progression/customization/ItemManager.h"

#include <algorithm>
#include <set>

namespace game {

ENGINE_COMPONENT(CharacterCustomization);

namespace {

std::string SlotName(const SlotType* slot) { return slot ? slot->name() : std::string("(none)"); }

template <class T>
T* PickUniform(const std::vector<T*>& candidates) {
    // An empty list has to leave here, since there is no index to draw. The draw passes the size
    // as upper bound and relies on Range leaving it out: three candidates need an index from 0 to
    // 2.
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

std::vector<engine::SkinnedMeshRenderer*> RenderersOf(engine::Transform* instance) {
    if (!instance) return {};
    return instance->gameObject()->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
}

void DestroyInstance(engine::Ref<engine::Transform>& instance) {
    if (engine::Transform* t = instance.Get()) {
        // Gone from the rig's looks at once; the object itself goes at the end of the frame.
        t->gameObject()->SetActive(false);
        engine::Object::Destroy(t->gameObject());
    }
    // The reference is cleared even if the object is already gone, so callers can treat an empty
    // reference as an empty slot.
    instance.Reset();
}

}  // namespace

void CharacterCustomization::Awake() {
    HidePreview();
    LinkOverrideSlots();
}

void CharacterCustomization::OnEnable() {
    // A rig that has not started yet has no bone combiner to attach parts with: it is dressed
    // as it starts, so dressing it now would only draw a look it throws away.
    _dataBound = GamePersistence::DataBound.Subscribe(this, [this] {
        if (_boneCombiner) UpdateCharacter();
    });
    // A started rig without a look is dressed at random again each time it is enabled. On the
    // first enable the combiner is still null, and Start does the dressing.
    if (!_characterDefinition.Get() && _boneCombiner) UpdateCharacter();
}

// Dropping the subscription keeps a disabled rig from rebuilding itself when saved data is bound.
void CharacterCustomization::OnDisable() { _dataBound.Reset(); }

void CharacterCustomization::Start() {
    // AddItem refuses to attach anything while this is null, so it must exist before the
    // UpdateCharacter call below.
    if (!_boneCombiner) _boneCombiner = std::make_unique<BoneCombiner>(transform());
    // Registrations are rebuilt as items attach, so entries held from before would only cause
    // needless repaints.
    for (game::MaterialMesh& mesh : _materialMeshes) mesh.ItemsWithMaterial.clear();
    if (!_screenShotHandler) UpdateCharacter();
}

void CharacterCustomization::HidePreview() {
    if (engine::GameObject* preview = _previewMesh.Get(); preview && preview->activeSelf()) preview->SetActive(false);
}

// Stores, on each overriding slot's entry, the index of the slot it overrides. The links are
// positions in _equippedItemsList, so reordering or erasing entries afterwards would make them
// point at the wrong slots.
void CharacterCustomization::LinkOverrideSlots() {
    for (size_t i = 0; i < _equippedItemsList.size(); ++i) {
        ItemSlotType* slot = _equippedItemsList[i].ItemSlotType.Get();
        if (!slot || !slot->SlotOverride()) continue;
        // Slots that override each other would re-dress each other without end.
        std::set<const ItemSlotType*> seen{slot};
        std::string chain = slot->name();
        bool loops = false;
        // Follows the overrides upwards from this slot. For A -> B -> A, starting at A returns to
        // A and A is refused. For C -> A -> B -> A, starting at C meets A twice without returning
        // to C, so C keeps its link to A while A and B lose theirs.
        for (ItemSlotType* next = slot->SlotOverride(); next; next = next->SlotOverride()) {
            chain += " -> " + next->name();
            if (next == slot) {
                loops = true;
                break;
            }
            if (!seen.insert(next).second) break;  // a loop further on, refused where it starts
        }
        if (loops) {
            engine::Log::Error("The slot overrides on '{}' form a loop ({}); '{}' is not re-dressed by its override slot",
                               gameObject()->Path(), chain, slot->name());
            continue;
        }
        // The link belongs on the overrider's entry because a change there is what forces this
        // slot to be dressed again.
        auto overrider = std::find_if(_equippedItemsList.begin(), _equippedItemsList.end(),
                                      [&](const EquippedItem& e) { return e.ItemSlotType.Get() == slot->SlotOverride(); });
        if (overrider == _equippedItemsList.end()) {
            engine::Log::Error("The rig '{}' has no '{}' slot, which overrides its '{}' slot", gameObject()->Path(),
                               slot->SlotOverride()->name(), slot->name());
            continue;
        }
        overrider->AddLink(i);
    }
}

// Matches slots by identity, not by name. The pointer goes into the vector, so it holds only while
// the list is not resized.
EquippedItem* CharacterCustomization::Item(const ItemSlotType* slot) {
    for (EquippedItem& entry : _equippedItemsList) {
        if (entry.ItemSlotType.Get() == slot) return &entry;
    }
    return nullptr;
}

// Leaves the look itself untouched, so ResetOutfit can return to it with another rebuild. In
// screenshot mode the outfit is stored but the rebuild is skipped.
void CharacterCustomization::WearOutfit(CharacterDefinition* outfit) {
    _costumeOverrideDefinition = outfit;
    UpdateCharacter();
}

void CharacterCustomization::ResetOutfit() {
    _costumeOverrideDefinition = nullptr;
    UpdateCharacter();
}

void CharacterCustomization::UpdateCharacter() {
    if (_screenShotHandler) return;
    HidePreview();
    CharacterDefinition* look = _characterDefinition.Get();
    if (!look) {
        // Options are drawn before items because AddItem paints each part from SelectedOption
        // straight away. Without a look, SelectOptions returns early, so the repaint below keeps
        // these draws.
        for (game::MaterialMesh& mesh : _materialMeshes) mesh.SelectedOption = GetRandomOption(mesh.SlotType.Get());
        for (size_t i = 0; i < _equippedItemsList.size(); ++i) {
            AddItem(GetRandomItem(_equippedItemsList[i].ItemSlotType.Get()));
        }
        UpdateMaterials();
        return;
    }
    SelectOptions();
    CharacterDefinition* outfit = _costumeOverrideDefinition.Get();
    for (size_t i = 0; i < _equippedItemsList.size(); ++i) {
        ItemSlotType* slot = _equippedItemsList[i].ItemSlotType.Get();
        CustomizationItem* item = look->GetItem(slot);
        // The random pick fills a slot the look leaves empty, and is made anew on each rebuild.
        // The outfit is asked last so its item beats both: look gives none, random gives X, outfit
        // gives Y, and Y is worn.
        if (!item) item = GetRandomItem(slot);
        if (outfit) {
            if (CustomizationItem* costume = outfit->GetItem(slot)) item = costume;
        }
        if (item) {
            AddItem(item);
        } else {
            // With no item from look, catalogue or outfit, whatever the slot wore before must come
            // off.
            RemoveItem(slot);
        }
    }
    UpdateMaterials();
}

void CharacterCustomization::SelectOptions() {
    CharacterDefinition* look = _characterDefinition.Get();
    if (!look) return;
    for (game::MaterialMesh& mesh : _materialMeshes) {
        CustomizationOption* option = look->GetOption(mesh.SlotType.Get());
        // An option missing from the look is drawn again on every call, and Repaint calls this
        // too, so such a slot can change colour on any repaint.
        mesh.SelectedOption = option ? option : GetRandomOption(mesh.SlotType.Get());
    }
}

void CharacterCustomization::AddItem(CustomizationItem* item, bool /*preview*/) {
    if (!item) return;
    EquippedItem* entry = Item(item->SlotType());
    if (!entry) {
        engine::Log::Error("The rig '{}' has no '{}' slot for the item '{}'", gameObject()->Path(),
                           SlotName(item->SlotType()), item->name());
        return;
    }
    // The old part comes off first, which also clears its second part and its material
    // registrations. Otherwise the new instance would overwrite the only references to the old
    // ones.
    if (entry->Transform.Get()) RemoveItem(item->SlotType());
    // Recorded before the checks below, so RedressLinked can try the same item again later even if
    // nothing could be attached now.
    entry->Item = item;
    if (!item->LoadedData()) {
        engine::Log::Error("The item '{}' has no item data; '{}' wears nothing in its '{}' slot", item->name(),
                           gameObject()->Path(), SlotName(item->SlotType()));
        return;
    }
    if (!_boneCombiner) {
        engine::Log::Warn("The rig '{}' cannot take '{}' before it has started", gameObject()->Path(), item->name());
        return;
    }
    entry->Transform = _boneCombiner->AddLimb(item->ItemModel(), item->BoneNames());
    if (!entry->Transform.Get()) {
        engine::Log::Error("The item '{}' could not be attached to '{}'", item->name(), gameObject()->Path());
        return;
    }
    if (!AttachSecondPart(*entry, *item)) return;
    // Must follow the assignment of Transform: linked items look at it to decide whether they are
    // covered. The recursion ends because slots in an override loop are never linked.
    RedressLinked(entry->LinkedSlots);
    // Painting comes last so that it covers the second part as well as the main one.
    UpdateItemColor(item);
}

// Chooses at most one extra part. A replacement part wins over the override form and leaves the
// main part visible; the override form is considered only when the item has no replacement part.
bool CharacterCustomization::AttachSecondPart(EquippedItem& entry, CustomizationItem& item) {
    if (_screenShotHandler) return true;
    CustomizationItem* second = nullptr;
    if (CustomizationItem* replacement = item.ReplacePart()) {
        second = replacement;
    } else if (ItemSlotType* overrideSlot = item.SlotType()->SlotOverride()) {
        EquippedItem* overrider = Item(overrideSlot);
        if (!overrider) {
            engine::Log::Error("The rig '{}' has no '{}' slot, which overrides its '{}' slot", gameObject()->Path(),
                               overrideSlot->name(), item.SlotType()->name());
            return false;
        }
        // Nothing is worn in the override slot, so the item shows in its full form.
        if (!overrider->Transform.Get()) return true;
        // Under the override slot's item the item shows only in its override form, if it has one.
        entry.Transform->gameObject()->SetActive(false);
        second = item.OverrideItem();
    }
    // An item that is covered and has no override form ends here, hidden but still attached.
    if (!second) return true;
    // UpdateItemColor needs this to add the second part's mesh styles after the item's own.
    entry.ReplaceItem = second;
    entry.ReplacePartsTransform =
        second->LoadedData() && _boneCombiner ? _boneCombiner->AddLimb(second->ItemModel(), second->BoneNames()) : nullptr;
    if (!entry.ReplacePartsTransform.Get()) {
        engine::Log::Error("The part '{}' that '{}' brings along could not be attached to '{}'", second->name(),
                           item.name(), gameObject()->Path());
        return false;
    }
    return true;
}

void CharacterCustomization::RedressLinked(const std::vector<size_t> & links) {
    for (size_t link : links) {
        if (link >= _equippedItemsList.size()) continue;
        // Putting the same item on again re-runs the choice in AttachSecondPart, so it switches
        // between full and override form. A linked slot with no item passes null, which AddItem
        // ignores.
        AddItem(_equippedItemsList[link].Item.Get());
    }
}

void CharacterCustomization::RemoveItem(const ItemSlotType* slot) {
    EquippedItem* entry = Item(slot);
    if (!entry) {
        engine::Log::Error("The rig '{}' has no '{}' slot to empty", gameObject()->Path(), SlotName(slot));
        return;
    }
    if (!entry->Transform.Get()) return;
    RemoveFromMaterialMeshes(slot);
    entry->Item.Reset();
    entry->ReplaceItem.Reset();
    DestroyInstance(entry->Transform);
    DestroyInstance(entry->ReplacePartsTransform);
    // Runs after Transform is cleared, so the linked items find the override slot empty and come
    // back in full form.
    RedressLinked(entry->LinkedSlots);
}

// Paints the worn instance of the item by pairing renderers, style entries and material swaps by
// position. An item that is not worn, or whose instance name differs from its model's name, is
// left alone.
void CharacterCustomization::UpdateItemColor(CustomizationItem* item) {
    if (_equippedItemsList.empty() || !item) return;
    engine::GameObject* model = item->ItemModel();
    if (!model) return;
    auto found = std::find_if(_equippedItemsList.begin(), _equippedItemsList.end(), [&](const EquippedItem& e) {
        engine::Transform* instance = e.Transform.Get();
        return e.ItemSlotType.Get() && e.ItemSlotType.Get() == item->SlotType() && instance &&
               instance->gameObject()->name() == model->name();
    });
    if (found == _equippedItemsList.end()) return;

    std::vector<MeshStyle> styles = item->MeshStyles();
    std::vector<engine::SkinnedMeshRenderer*> renderers = RenderersOf(found->Transform.Get());
    if (engine::Transform* second = found->ReplacePartsTransform.Get()) {
        // Renderers and styles of the second part are appended in the same order so the indices
        // still match. With two renderers and two styles on the item, index 2 is the second part's
        // first renderer. An item with fewer styles than renderers would shift that pairing.
        for (auto* renderer : RenderersOf(second)) renderers.push_back(renderer);
        if (CustomizationItem* replaceItem = found->ReplaceItem.Get()) {
            for (const MeshStyle& style : replaceItem->MeshStyles()) styles.push_back(style);
        }
    }
    const std::string issue = "Issue with: " + item->name() + " -- Check the Mesh Styles and ensure they are correct.";
    for (size_t i = 0; i < renderers.size(); ++i) {
        std::vector<engine::Material*> materials = renderers[i]->sharedMaterials();
        for (size_t j = 0; j < materials.size(); ++j) {
            std::string failure;
            if (i >= styles.size()) {
                failure = "no mesh style for the renderer '" + renderers[i]->gameObject()->name() + "'";
            } else if (j >= styles[i].MaterialSwaps.size()) {
                failure = "the style '" + styles[i].MeshName + "' has no swap for material " + std::to_string(j);
            } else if (MaterialSlotType* slot = styles[i].MaterialSwaps[j].Slot()) {
                // Registering here is what lets a later option change on this slot find the item
                // and repaint it.
                AddToMaterialMesh(item, styles[i].MaterialSwaps[j]);
                game::MaterialMesh* mesh = GetMaterialMesh(slot);
                CustomizationOption* option = mesh ? mesh->SelectedOption.Get() : nullptr;
                if (!mesh) {
                    failure = "the rig has no material mesh for the slot '" + slot->name() + "'";
                } else if (_screenShotHandler) {
                    materials[j] = mesh->SlotType->DefaultMaterial();
                } else if (!option) {
                    failure = "the slot '" + slot->name() + "' has no option selected";
                } else if (engine::Material* material = option->Material()) {
                    materials[j] = material;
                }
            } else if (engine::Material* swapMaterial = styles[i].MaterialSwaps[j].SwapMaterial.Get()) {
                materials[j] = swapMaterial;
            }
            // A failure skips one material only: it keeps its present value and the remaining ones
            // are still painted.
            if (!failure.empty()) {
                engine::Log::Error(issue);
                engine::Log::Error(failure);
            }
        }
        renderers[i]->SetSharedMaterials(materials);
    }
}

void CharacterCustomization::PaintMesh(game::MaterialMesh& mesh, CustomizationOption* option) {
    // A material slot may have no mesh of its own and colour only the parts of items.
    engine::SkinnedMeshRenderer* renderer = mesh.Mesh.Get();
    if (!renderer) return;
    engine::Material* material = option ? option->Material() : nullptr;
    if (!material) {
        engine::Log::Error("The '{}' slot of '{}' has no option with a material to paint its mesh with",
                           SlotName(mesh.SlotType.Get()), gameObject()->Path());
        return;
    }
    // Replaces the renderer's whole material list with this single one.
    renderer->SetSharedMaterials({material});
}

void CharacterCustomization::UpdateMaterials() { Repaint(nullptr); }

void CharacterCustomization::UpdateMaterial(CustomizationOption* option, bool preview) {
    CharacterDefinition* look = _characterDefinition.Get();
    // The look must change before Repaint, which reads the options back from it through
    // SelectOptions.
    if (!preview && look && option) look->SetOption(option);
    Repaint(option);
}

void CharacterCustomization::Repaint(CustomizationOption* shown) {
    // All slots are settled before any painting, because an item painted for the first mesh may
    // also use a later slot's option.
    SelectOptions();
    for (game::MaterialMesh& mesh : _materialMeshes) {
        const bool shownHere = shown && mesh.SlotType.Get() == shown->SlotType();
        PaintMesh(mesh, shownHere ? shown : mesh.SelectedOption.Get());
        // Parts are painted from the selected option, even while another one is shown.
        std::vector<engine::Ref<CustomizationItem>> items = mesh.ItemsWithMaterial;
        for (const auto& item : items) UpdateItemColor(item.Get());
    }
}

CustomizationItem* CharacterCustomization::GetRandomItem(const ItemSlotType* slot) const {
    ItemManager* catalogue = ItemManager::Instance.Get();
    // A slot can opt out of random dressing as a whole, while AllowRandom below opts out single
    // items. Either way the result can be null.
    if (!slot || !slot->IncludeInRandom() || !catalogue) return nullptr;
    std::vector<CustomizationItem*> candidates;
    for (CustomizationItem* item : catalogue->GetItemsForSlot(slot)) {
        if (item->AllowRandom()) candidates.push_back(item);
    }
    return PickUniform(candidates);
}

CustomizationOption* CharacterCustomization::GetRandomOption(const MaterialSlotType* slot) const {
    ItemManager* catalogue = ItemManager::Instance.Get();
    if (!slot || !catalogue) return nullptr;
    std::vector<CustomizationOption*> candidates;
    for (CustomizationOption* option : catalogue->GetOptionsForSlot(slot)) {
        if (option->AllowRandom()) candidates.push_back(option);
    }
    return PickUniform(candidates);
}

game::MaterialMesh* CharacterCustomization::GetMaterialMesh(const MaterialSlotType* slot) {
    if (!slot) return nullptr;
    for (game::MaterialMesh& mesh : _materialMeshes) {
        // Compares names, so two slot assets with the same name share one mesh, and the first in
        // the list wins.
        if (mesh.SlotType.Get() && mesh.SlotType->name() == slot->name()) return &mesh;
    }
    return nullptr;
}

void CharacterCustomization::AddToMaterialMesh(CustomizationItem* item, const MaterialSwap& swap) {
    game::MaterialMesh* mesh = GetMaterialMesh(swap.Slot());
    if (!mesh || !item) return;
    auto& items = mesh->ItemsWithMaterial;
    // An item using the slot for several materials is registered once, so it is not repainted
    // repeatedly for one mesh.
    if (std::find(items.begin(), items.end(), engine::Ref<CustomizationItem>(item)) == items.end()) items.emplace_back(item);
}

void CharacterCustomization::RemoveFromMaterialMeshes(const ItemSlotType* slot) {
    for (game::MaterialMesh& mesh : _materialMeshes) {
        std::erase_if(mesh.ItemsWithMaterial, [slot](const engine::Ref<CustomizationItem>& item) {
            // Also sweeps out references whose item is gone, whatever slot is being emptied.
            return !item.Get() || item->SlotType() == slot;
        });
    }
}

}  // namespace game
