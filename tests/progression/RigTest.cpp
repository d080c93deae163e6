/*
 * Dresses a small character rig and checks which parts are attached, which bones they use and
 * which materials they show. The constructor gives the catalogue's items and skin options their
 * data; MakeRig then builds the rig from JSON and steps a frame, in which it dresses itself from
 * the look. Changes to items, slots or the look that should affect this first dressing must
 * therefore come before MakeRig. Afterwards tests add and remove items, change options or wear
 * outfits, and read the result through the rig's slot entries. Several rigs may be made in one
 * test, each destroyed before the next.
 */
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/util/Random.h"
#include "progression/CatalogueFixture.h"
#include "progression/customization/CharacterCustomization.h"
#include "progression/customization/CustomizationItemData.h"
#include "progression/customization/CustomizationOptionData.h"
#include "support/ContentSnippet.h"

#include <gtest/gtest.h>

#include <set>

using engine::GameObject;
using engine::Material;
using engine::SkinnedMeshRenderer;
using engine::Transform;
using nlohmann::json;

namespace game::test {
namespace {

// Ordered from the root of the chain to its tip, and MakeRig nests the bones in this order. It is
// also the default bone list of each part, so entry i of a part's bones is expected to be
// kBones[i].
const std::vector<std::string> kBones = {"Hips", "Spine", "Chest", "Neck", "Head"};

/// A list from a braced list: one braced element is the element itself to nlohmann, not a list.
json List(json items) {
    // An empty braced list arrives as null and becomes an empty array, so a caller can pass {} for
    // no entries.
    if (items.is_null()) return json::array();
    return items.is_array() ? items : json::array({items});
}

// Swaps go by material index: an empty object keeps the model's own material, SwapMaterial puts a
// named one in its place, and MaterialSlotType paints with the option chosen for that slot.
json Style(const std::string& mesh, json swaps) { return {{"MeshName", mesh}, {"MaterialSwaps", List(std::move(swaps))}}; }

/// The test catalogue with part models (fixture prefabs) and option materials, and a rig of
/// five bones with a body mesh painted by the skin slot and hat, hair and top slots.
class RigTest : public CatalogueTest {
protected:
    RigTest() : CatalogueTest(testsupport::FixtureContent("customization")) {
        auto& content = Engine().content();
        green = content.CreateAsset<Material>("GreenSwap");
        // Each skin option gets a material of its own, linked through a data asset's key, so that
        // a test can tell from the material which option was painted.
        for (CustomizationOption* option : {light, tan, dark}) {
            auto* material = content.CreateAsset<Material>(option->name() + "Paint");
            auto* data = content.CreateAsset<CustomizationOptionData>(option->name() + "Data");
            data->SetMaterial(material);
            testsupport::SetFields(*option, {{"Data", data->Key()}});
        }
        Data(cap, "HatPart", {Style("HatPart", {json::object()})});
        Data(topHat, "HatPart", {Style("HatPart", {json::object()})});
        Data(shortHair, "HairPart", {Style("HairPart", {{{"SwapMaterial", "GreenSwap"}}})});
        Data(flatHair, "FlatHairPart", {Style("FlatHairPart", {json::object()})});
        // Two styles for the same mesh: the model has no renderer at its root, so its first
        // renderer serves as the root copy and appears again as the child, and each of the two
        // needs a style.
        Data(mohawk, "InnerPart", {Style("Inner", {json::object()}), Style("Inner", {json::object()})});
        // Covers the three kinds of material in one item: index 0 of the shirt keeps its own,
        // index 1 is swapped for green, and the pocket follows the skin option.
        Data(tee, "TeePart", {Style("TeePart", {json::object(), {{"SwapMaterial", "GreenSwap"}}}),
                              Style("Pocket", {{{"MaterialSlotType", "Skin"}}})});
        Data(sleeves, "SleevesPart", {Style("SleevesPart", {{{"MaterialSlotType", "Skin"}}})});
        // The model has no skinned renderer, so wearing the vest fills the slot without attaching
        // a part.
        Data(vest, "EmptyPart", {});
        MakeItemManager({});
    }

    void Data(CustomizationItem* item, const std::string& model, json styles, std::vector<std::string> bones = kBones) {
        // A fresh key each time: a second asset of one key would never be found.
        auto* data = Engine().content().CreateAsset<CustomizationItemData>(item->name() + "Data" + std::to_string(++_made));
        testsupport::SetFields(*data, {{"ItemModel", model}, {"BoneNames", bones}, {"MeshStyles", List(std::move(styles))}});
        // Points the item at the new asset, so a later call for the same item replaces its earlier
        // data.
        testsupport::SetFields(*item, {{"Data", data->Key()}});
    }

    /// The rig, built and woken, then started by one frame.
    CharacterCustomization* MakeRig(json customization = json::object(), json extraChildren = json::array()) {
        // A caller may pass {} here, which is a null value; this assignment turns it into an
        // object, so the contains checks below work.
        customization["type"] = "CharacterCustomization";
        if (!customization.contains("MaterialMeshes")) {
            customization["MaterialMeshes"] = {{{"SlotType", "Skin"}, {"Mesh", "Rig/Body:SkinnedMeshRenderer"}}};
        }
        // Defaults are filled in only where the caller gave no value, so a test can replace one
        // field and keep the others.
        if (!customization.contains("EquippedItemsList")) {
            customization["EquippedItemsList"] = {{{"ItemSlotType", "Hat"}}, {{"ItemSlotType", "Hair"}}, {{"ItemSlotType", "Top"}}};
        }
        if (!customization.contains("CharacterDefinition")) customization["CharacterDefinition"] = "PlayerLook";
        json bone = {{"name", "Head"}};
        // Wraps from the inside out: Head is the seed, so the loop skips it and ends with Hips
        // outermost, giving Hips/Spine/Chest/Neck/Head.
        for (auto it = kBones.rbegin() + 1; it != kBones.rend(); ++it) bone = {{"name", *it}, {"children", {bone}}};
        json children = {{{"name", "Armature"}, {"children", {bone}}},
                         {{"name", "Body"},
                          {"components", {{{"type", "SkinnedMeshRenderer"}, {"_mesh", "meshes/character/Skin"},
                                           {"_materials", {"materials/character/Skin"}}}}}}};
        // Extra children stand beside Armature and Body, directly below the rig root.
        for (const json& child : extraChildren) children.push_back(child);
        rig = testsupport::BuildFromJson<CharacterCustomization>(
            {{"name", "Rig"}, {"components", {customization}}, {"children", children}});
        Step();
        return rig;
    }

    // Valid only after MakeRig and for a slot in the rig's equipped list, since the result is
    // dereferenced at once.
    EquippedItem& Entry(ItemSlotType* slot) { return *rig->Item(slot); }
    // Null both when there is no part and when the part or one of its ancestors is inactive. Tests
    // that must tell these apart check the reference itself.
    static GameObject* Shown(const engine::Ref<Transform>& instance) {
        Transform* t = instance.Get();
        return t && t->gameObject()->activeInHierarchy() ? t->gameObject() : nullptr;
    }
    // The index is the material's place on that renderer; at() throws if the part has fewer
    // materials.
    static Material* MaterialOf(const engine::Ref<Transform>& instance, size_t index = 0) {
        return instance->gameObject()->GetComponent<SkinnedMeshRenderer>()->sharedMaterials().at(index);
    }
    Material* Paint(CustomizationOption* option) { return option->Material(); }
    Material* BodyMaterial() { return rig->transform()->Find("Body")->gameObject()->GetComponent<SkinnedMeshRenderer>()->sharedMaterial(); }
    /// The names of the rig root's children that are shown.
    std::set<std::string> ShownParts() {
        std::set<std::string> names;
        // Looks at direct children only. Armature and Body are among them, so an expected set has
        // to name them too.
        for (Transform* child : rig->transform()->Children()) {
            if (child->gameObject()->activeSelf()) names.insert(child->gameObject()->name());
        }
        return names;
    }

    // Points to the rig built last; after a test destroys that rig it must not be used until
    // MakeRig is called again.
    CharacterCustomization* rig = nullptr;
    Material* green = nullptr;

private:
    // Counts up over all items of one test, which keeps the asset keys unique even when one item
    // gets data twice.
    int _made = 0;
};

TEST_F(RigTest, EachSlotIsDressedFromTheLookWithItsPartsReboundToTheRigsBonesByName) {
    // The look leaves the hat empty, and an empty slot would otherwise be dressed at random.
    testsupport::SetFields(*hat, {{"_includeInRandom", false}});
    testsupport::SetFields(*look, {{"Items", {{{"SlotType", "Hat"}}, {{"SlotType", "Hair"}, {"Item", "ShortHair"}},
                                              {{"SlotType", "Top"}, {"Item", "Tee"}}}}});
    MakeRig();
    EXPECT_EQ(ShownParts(), (std::set<std::string>{"Armature", "Body", "HairPart", "TeePart", "SleevesPart"}));
    auto* hairPart = Entry(hair).Transform->gameObject()->GetComponent<SkinnedMeshRenderer>();
    std::vector<Transform*> bones = hairPart->bones();
    // A part receives the whole bone buffer of 67 entries, not just its own: the five named bones
    // fill 0 to 4 and entry 5 is still null.
    ASSERT_EQ(bones.size(), 67u);
    for (size_t i = 0; i < kBones.size(); ++i) EXPECT_EQ(bones[i]->gameObject()->name(), kBones[i]);
    EXPECT_EQ(bones[5], nullptr);
    // Compared by pointer, which proves that the bone is the rig's own and not one of the same
    // name from the part's model.
    EXPECT_EQ(bones[4], rig->transform()->Find("Armature/Hips/Spine/Chest/Neck/Head"));
    EXPECT_EQ(hairPart->sharedMesh()->name(), "Hair");

    // The top's own part, its direct child's copy, and the part it brings along.
    Transform* teePart = Entry(top).Transform.Get();
    ASSERT_EQ(teePart->childCount(), 1);
    EXPECT_EQ(teePart->GetChild(0)->gameObject()->name(), "Pocket");
    EXPECT_EQ(Entry(top).ReplaceItem.Get(), sleeves);
    // Painted: the swap material, the skin option on every skin-slot material, the model's own elsewhere.
    EXPECT_EQ(MaterialOf(Entry(hair).Transform), green);
    EXPECT_EQ(MaterialOf(Entry(top).Transform, 0)->name(), "Shirt");
    EXPECT_EQ(MaterialOf(Entry(top).Transform, 1), green);
    EXPECT_EQ(teePart->GetChild(0)->gameObject()->GetComponent<SkinnedMeshRenderer>()->sharedMaterial(), Paint(light));
    // The part brought along is painted like the top itself, so the sleeves show the same skin as
    // the body.
    EXPECT_EQ(MaterialOf(Entry(top).ReplacePartsTransform), Paint(light));
    EXPECT_EQ(BodyMaterial(), Paint(light));
}

TEST_F(RigTest, WearingSomethingInTheOverrideSlotRedressesTheLinkedSlot) {
    // The hair is named in the look while the hat is empty and kept from random dressing, so the
    // hair starts in its own form.
    testsupport::SetFields(*look, {{"Items", {{{"SlotType", "Hat"}}, {{"SlotType", "Hair"}, {"Item", "ShortHair"}}}}});
    testsupport::SetFields(*hat, {{"_includeInRandom", false}});
    MakeRig();
    rig->AddItem(cap);
    EXPECT_FALSE(Shown(Entry(hair).Transform));  // its own form is hidden under the hat
    // Under the hat the flat form is kept beside the item, in ReplaceItem, and the item's own part
    // is hidden but not destroyed. That is how removing the hat can bring it back.
    EXPECT_EQ(Entry(hair).ReplaceItem.Get(), flatHair);
    EXPECT_TRUE(Shown(Entry(hair).ReplacePartsTransform));

    // RemoveItem takes the slot, not the item. Emptying the hat slot also redresses the hair: its
    // own part shows again and the flat one is gone.
    rig->RemoveItem(hat);
    EXPECT_TRUE(Shown(Entry(hair).Transform));
    EXPECT_FALSE(Entry(hair).ReplacePartsTransform.Get());
    EXPECT_EQ(Entry(hat).Item.Get(), nullptr);

    rig->AddItem(topHat);
    rig->AddItem(mohawk);  // no override form: not shown at all under a hat
    EXPECT_FALSE(Shown(Entry(hair).Transform));
    EXPECT_FALSE(Entry(hair).ReplacePartsTransform.Get());
    rig->RemoveItem(hat);
    EXPECT_TRUE(Shown(Entry(hair).Transform));
}

TEST_F(RigTest, AnItemWithAReplacementPartNeverTakesItsOverrideForm) {
    // The top now has an override that applies while a hat is worn, and both Cap and Tee are in
    // the look, so the Vest form would be due. Tee brings its sleeves along, and that takes
    // precedence.
    testsupport::SetFields(*top, {{"SlotOverride", "Hat"}, {"OverrideOptions", {{"Arms", "Vest"}}}});
    testsupport::SetFields(*tee, {{"OverridePart", "Arms"}});
    testsupport::SetFields(*look, {{"Items", {{{"SlotType", "Hat"}, {"Item", "Cap"}}, {{"SlotType", "Top"}, {"Item", "Tee"}}}}});
    MakeRig();
    EXPECT_TRUE(Shown(Entry(top).Transform));
    EXPECT_EQ(Entry(top).ReplaceItem.Get(), sleeves);
}

TEST_F(RigTest, EmptySlotsOfTheLookAreDressedAtRandomOnlyWhereTheSlotTakesPart) {
    testsupport::SetFields(*look, {{"Items", {{{"SlotType", "Hat"}, {"Item", "Cap"}}}}});
    std::set<std::string> tops;
    // Seeding makes each round repeatable. Twenty seeds are enough here for both tops to turn up,
    // and the set would also expose an item that must not be drawn.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Random::Seed(seed);
        MakeRig();
        tops.insert(Entry(top).Item->name());  // free or not, owned or not; never the hidden sleeves
        EXPECT_TRUE(Entry(hair).Item->AllowRandom());
        // The destruction is carried out in the step that follows, so the old rig is gone before
        // the next one is built.
        GameObject::Destroy(rig->gameObject());
        Step();
    }
    EXPECT_EQ(tops, (std::set<std::string>{"Tee", "Vest"}));

    testsupport::SetFields(*top, {{"_includeInRandom", false}});
    MakeRig();
    EXPECT_EQ(Entry(top).Item.Get(), nullptr);
    EXPECT_EQ(rig->GetRandomItem(top), nullptr);
    // AddItem dresses the rig without writing to the look, which is why the rebuild below takes
    // the top off again.
    rig->AddItem(tee);
    rig->UpdateCharacter();  // the look names no top: the slot is emptied
    EXPECT_EQ(Entry(top).Item.Get(), nullptr);
    EXPECT_FALSE(Entry(top).Transform.Get());
}

TEST_F(RigTest, AnOutfitChangesOnlyTheSlotsItNamesUntilItIsTakenOff) {
    // Hair and top stay empty instead of random, so a change the outfit made to them would be
    // seen.
    testsupport::SetFields(*hair, {{"_includeInRandom", false}});
    testsupport::SetFields(*top, {{"_includeInRandom", false}});
    MakeRig();
    auto* outfit = Engine().content().CreateAsset<CharacterDefinition>("Magician");
    testsupport::SetFields(*outfit, {{"Items", {{{"SlotType", "Hat"}, {"Item", "TopHat"}}}}});
    rig->WearOutfit(outfit);
    EXPECT_EQ(Entry(hat).Item.Get(), topHat);
    EXPECT_EQ(Entry(hair).Item.Get(), nullptr);
    EXPECT_EQ(look->GetItem(hat), cap);  // the look itself is untouched
    // The outfit is worn over the look and never stored in it, so the hat goes back to the cap
    // that the look still names.
    rig->ResetOutfit();
    EXPECT_EQ(Entry(hat).Item.Get(), cap);
}

TEST_F(RigTest, ABoneListIsBoundWithinTheBufferAndALongerOneIsRefused) {
    // Exactly as many names as the buffer holds. The last one differs from the rest, so that entry
    // 66 shows whether the whole list was bound.
    std::vector<std::string> full(67, "Spine");
    full.back() = "Head";
    std::vector<std::string> tooMany(68, "Spine");
    // Hips is found, while Tail and Wing are not; each unknown name logs one line, hence the count
    // of 2.
    std::vector<std::string> missing = {"Hips", "Tail", "Wing"};
    struct Case {
        const char* name;
        std::vector<std::string> bones;
        bool attached;
        size_t missingLines;
        size_t probe;  // a buffer entry and the bone it holds
        const char* probeBone;
    };
    // In the last case Tail at entry 1 finds no bone, so the entry keeps what an earlier part
    // wrote there, Spine.
    const Case cases[] = {{"67 bones", full, true, 0, 66, "Head"},
                          {"68 bones", tooMany, false, 0, 0, ""},
                          {"two unknown bones", missing, true, 2, 1, "Spine"}};  // left there by the hair
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Data(cap, "HatPart", {Style("HatPart", {json::object()})}, c.bones);
        MakeRig();
        // Made after the rig on purpose: the look already wears the cap, so building the rig logs
        // the same lines once, and an earlier capture would count them twice.
        engine::LogCapture log;
        rig->AddItem(cap);
        // The slot keeps the item even when its part is refused, so a filled slot does not imply
        // that Transform is set.
        EXPECT_EQ(Entry(hat).Item.Get(), cap);
        EXPECT_EQ(Entry(hat).Transform.Get() != nullptr, c.attached);
        EXPECT_EQ(log.Count("'s skinned mesh renderer may have a different rig than the base character's"), c.missingLines);
        if (!c.attached) EXPECT_TRUE(log.Contains("names 68 bones; a part may name at most 67", spdlog::level::err));
        if (c.attached) {
            auto bones = Entry(hat).Transform->gameObject()->GetComponent<SkinnedMeshRenderer>()->bones();
            EXPECT_EQ(bones.size(), 67u);
            ASSERT_TRUE(bones[c.probe]);
            EXPECT_EQ(bones[c.probe]->gameObject()->name(), c.probeBone);
        }
        GameObject::Destroy(rig->gameObject());
        Step();
    }
}

TEST_F(RigTest, TwoTransformsOfOneNameBelowTheRigRefuseItsParts) {
    engine::LogCapture log;
    // Adds a second Head outside the armature. Bones are found by name, so the name is ambiguous,
    // and no part is attached even though the hat's item is recorded.
    MakeRig({}, {{{"name", "Spare"}, {"children", {{{"name", "Head"}}}}}});
    EXPECT_TRUE(log.Contains("has two transforms named 'Head'", spdlog::level::err));
    EXPECT_EQ(Entry(hat).Item.Get(), cap);
    EXPECT_FALSE(Entry(hat).Transform.Get());
    EXPECT_EQ(BodyMaterial(), Paint(light));  // the body is still painted
}

TEST_F(RigTest, SlotOverridesThatLoopAreReportedWhenTheRigWakesAndDressingEnds) {
    // Hair already gives way to Hat, so this closes a ring of two slots. It is reported once from
    // each starting slot, and both items still end up in their slots.
    testsupport::SetFields(*hat, {{"SlotOverride", "Hair"}});
    testsupport::SetFields(*look, {{"Items", {{{"SlotType", "Hat"}, {"Item", "Cap"}}, {{"SlotType", "Hair"}, {"Item", "ShortHair"}}}}});
    engine::LogCapture log;
    MakeRig();
    EXPECT_TRUE(log.Contains("form a loop (Hat -> Hair -> Hat)", spdlog::level::err));
    EXPECT_TRUE(log.Contains("form a loop (Hair -> Hat -> Hair)", spdlog::level::err));
    EXPECT_EQ(Entry(hat).Item.Get(), cap);
    EXPECT_EQ(Entry(hair).Item.Get(), shortHair);
}

TEST_F(RigTest, ChangingAnOptionRepaintsTheBodyAndEveryRegisteredPart) {
    testsupport::SetFields(*look, {{"Items", {{{"SlotType", "Top"}, {"Item", "Tee"}}}}});
    testsupport::SetFields(*hair, {{"_includeInRandom", false}});
    testsupport::SetFields(*hat, {{"_includeInRandom", false}});
    MakeRig();
    // With a record bound to the look, a stored option is written through to it, which the check
    // on equippedItems relies on.
    auto record = std::make_shared<CharacterDefinitionData>();
    look->Bind(record);
    // A preview paints only the body. The sleeves stay light, because parts take their option from
    // the look, which the preview does not write.
    rig->UpdateMaterial(tan, true);  // a preview leaves the look alone
    EXPECT_EQ(BodyMaterial(), Paint(tan));
    EXPECT_EQ(look->GetOption(skin), light);
    EXPECT_EQ(MaterialOf(Entry(top).ReplacePartsTransform), Paint(light));  // parts follow the look's option
    // Without the preview argument the option is stored in the look, and both the body and the
    // worn parts are painted from it.
    rig->UpdateMaterial(dark);
    EXPECT_EQ(look->GetOption(skin), dark);
    EXPECT_EQ(record->equippedItems.front(), "skindark");
    EXPECT_EQ(BodyMaterial(), Paint(dark));
    EXPECT_EQ(MaterialOf(Entry(top).ReplacePartsTransform), Paint(dark));
    EXPECT_EQ(Entry(top).Transform->GetChild(0)->gameObject()->GetComponent<SkinnedMeshRenderer>()->sharedMaterial(), Paint(dark));
    // One entry stands for the worn top, although both its pocket and its sleeves are painted with
    // skin. Taking the top off must clear the entry, so that later repaints do not reach for parts
    // that are gone.
    ASSERT_EQ(rig->MaterialMeshes()[0].ItemsWithMaterial.size(), 1u);
    rig->RemoveItem(top);
    EXPECT_TRUE(rig->MaterialMeshes()[0].ItemsWithMaterial.empty());
}

TEST_F(RigTest, ContentFaultsAreLoggedAndEndOnlyTheirOwnOperation) {
    // This slot type is not in the rig's equipped list, so neither adding nor removing there can
    // find an entry; both log an error.
    auto* gloves = Slot<ItemSlotType>("Gloves", {});
    auto* mitten = Item("Mitten", "mitten", gloves, "Free");
    testsupport::SetFields(*look, {{"Items", {{{"SlotType", "Top"}, {"Item", "Tee"}}}}});
    // Names a model that does not exist, so the sleeves that come with Tee cannot be made.
    Data(sleeves, "NoSuchPart", {});
    engine::LogCapture log;
    MakeRig();
    // The part the top brings along cannot be made: the top stays on, unpainted.
    EXPECT_TRUE(log.Contains("The part 'Sleeves' that 'Tee' brings along could not be attached", spdlog::level::err));
    EXPECT_TRUE(Shown(Entry(top).Transform));
    // Painting would have made this material green; the model's own "Hoodie" shows that it did not
    // run.
    EXPECT_EQ(MaterialOf(Entry(top).Transform, 1)->name(), "Hoodie");

    rig->AddItem(mitten);
    EXPECT_TRUE(log.Contains("has no 'Gloves' slot for the item 'Mitten'", spdlog::level::err));
    rig->RemoveItem(gloves);
    EXPECT_TRUE(log.Contains("has no 'Gloves' slot to empty", spdlog::level::err));
    rig->AddItem(vest);  // a model with no skinned renderer: the slot keeps the item, without a part
    EXPECT_EQ(Entry(top).Item.Get(), vest);
    EXPECT_FALSE(Entry(top).Transform.Get());
    rig->AddItem(crown);  // no item data
    EXPECT_TRUE(log.Contains("The item 'Crown' has no item data", spdlog::level::err));

    // A material slot left without any option: logged, the body keeps its material.
    testsupport::SetFields(*look, {{"Options", json::array()}});
    // With no option in the look and none allowed at random, the skin slot has nothing to fall
    // back on.
    for (CustomizationOption* option : {light, tan, dark}) testsupport::SetFields(*option, {{"AllowRandom", false}});
    Material* before = BodyMaterial();
    rig->UpdateMaterials();
    EXPECT_TRUE(log.Contains("The 'Skin' slot of 'Rig' has no option", spdlog::level::err));
    EXPECT_EQ(BodyMaterial(), before);
}

TEST_F(RigTest, WrongMeshStylesAreReportedPerMaterialAndKeepTheModelsMaterial) {
    testsupport::SetFields(*look, {{"Items", {{{"SlotType", "Hair"}, {"Item", "Mohawk"}}}}});
    testsupport::SetFields(*hat, {{"_includeInRandom", false}});
    testsupport::SetFields(*top, {{"_includeInRandom", false}});
    // Replaces the two matching styles with none, so each of the two renderers has a material
    // without a style and logs one line, 2 in all.
    Data(mohawk, "InnerPart", {});
    engine::LogCapture log;
    MakeRig();
    // A model without a root renderer: its first renderer is the root copy, and again its child.
    EXPECT_EQ(Entry(hair).Transform->childCount(), 1);
    EXPECT_EQ(log.Count("Issue with: Mohawk -- Check the Mesh Styles and ensure they are correct."), 2u);
    EXPECT_EQ(MaterialOf(Entry(hair).Transform)->name(), "Hair");
}

TEST_F(RigTest, ThumbnailModeNeverRebuildsAndShowsEachSlotsDefaultMaterial) {
    // The look names a cap, yet the hat slot is empty after the first frame: in this mode the rig
    // does not dress itself, neither at the start nor through UpdateCharacter.
    MakeRig({{"_screenShotHandler", true}});
    EXPECT_EQ(Entry(hat).Item.Get(), nullptr);
    rig->UpdateCharacter();
    EXPECT_EQ(Entry(hat).Item.Get(), nullptr);
    // Adding an item by hand still works in this mode, but the pocket shows the slot's default
    // material and not the look's skin option.
    rig->AddItem(tee);
    EXPECT_FALSE(Entry(top).ReplacePartsTransform.Get());  // no part brought along
    EXPECT_EQ(Entry(top).Transform->GetChild(0)->gameObject()->GetComponent<SkinnedMeshRenderer>()->sharedMaterial(),
              skinMaterial);
    rig->ToggleScreenshotHandler();
    EXPECT_FALSE(rig->ScreenshotMode());
}

}  // namespace
}  // namespace game::test
