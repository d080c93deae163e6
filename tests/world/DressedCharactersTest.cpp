/*
 * Loads a whole city scene and checks how its people are dressed: a person with a look wears what
 * the look names for each slot, one without a look wears pieces drawn at random. The fixture sets
 * up the game root before it loads the scene, then steps two frames so that the rigs have started
 * before a test reads them. The tests find a rig by its scene path and only read from it.
 */
#include "core/save/GamePersistence.h"
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "progression/customization/CharacterCustomization.h"
#include "progression/customization/CustomizationItem.h"
#include "progression/customization/CustomizationOption.h"
#include "progression/customization/ItemManager.h"
#include "support/EngineFixture.h"
#include "support/GameRoot.h"

#include <gtest/gtest.h>

using namespace engine;

namespace game {
namespace {

/// The shipped city with the shipped catalogue: every person there is dressed from its look.
class DressedCharactersTest : public testsupport::EngineTest {
protected:
    // The dressing member is constructed after the base class but before this body runs, so it is
    // already recording when the scene loads.
    DressedCharactersTest() : EngineTest(Engine::Options{PRANKELS_CONTENT_DIR}) {
        // Plain texts that name no asset are not taken from the shipped root: the labels are given.
        testsupport::MakeGameRoot({"ItemManager"}, {{"ItemManager", {{"objectAssetLabel", "customization"},
                                                                     {"slotAssetLabel", "customization slots"}}}});
        // ASSERT macros return from the function and cannot be used in a constructor, so a failed
        // load is recorded and the setup goes on.
        EXPECT_TRUE(SceneManager::Instance().LoadSceneNow("CityZone"));
        Step(2);
    }

    // Returns the first rig at or below the object at the path, inactive ones included, or null
    // when the path or the rig is not found. "Dorrit Talk/Dorrit" matches the root "Dorrit Talk"
    // (11 characters), and the rest from index 12, "Dorrit", is looked up below it.
    static CharacterCustomization* Rig(const std::string& path) {
        for (GameObject* root : SceneManager::Instance().GetActiveScene()->GetRootGameObjects()) {
            // A path equal to the root's name is handled apart, because skipping one more
            // character for the slash would start past the end of the string and substr would
            // throw.
            Transform* found = path.rfind(root->name(), 0) == 0
                                   ? (path == root->name() ? root->transform() : root->transform()->Find(path.substr(root->name().size() + 1)))
                                   : nullptr;
            if (found) return found->gameObject()->GetComponentInChildren<CharacterCustomization>(true);
        }
        return nullptr;
    }

    // From before the city loads: what its rigs said as they were dressed.
    LogCapture dressing;
};

TEST_F(DressedCharactersTest, ThePlayerAndThePrankelsWearTheirLooksBoundToTheirOwnBones) {
    for (const char* path : {"Player", "Dorrit Talk/Dorrit", "Tobbin Talk/Tobbin", "Pellow Talk/Pellow"}) {
        SCOPED_TRACE(path);
        CharacterCustomization* rig = Rig(path);
        ASSERT_TRUE(rig);
        CharacterDefinition* look = rig->GetCharacterDefinition();
        ASSERT_TRUE(look);
        for (const EquippedItem& entry : rig->EquippedItemsList()) {
            CustomizationItem* item = look->GetItem(entry.ItemSlotType.Get());
            // A slot for which the look gives no item must be empty on the rig too, so null equals
            // null here and the remaining checks are skipped.
            EXPECT_EQ(entry.Item.Get(), item) << entry.ItemSlotType->name();
            if (!item) continue;
            ASSERT_TRUE(entry.Transform.Get()) << item->name();
            EXPECT_EQ(entry.Transform->parent(), rig->transform());
            for (auto* part : entry.Transform->gameObject()->GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
                std::vector<Transform*> bones = part->bones();
                ASSERT_EQ(bones.size(), 67u);
                // Only bones that a vertex's first weight refers to must be set, and each must sit
                // under this rig. A part still bound to some other skeleton would fail here, since
                // it would not follow this person's movement.
                for (const BoneWeight& w : part->sharedMesh()->boneWeights()) {
                    ASSERT_TRUE(bones[w.bones[0]]) << part->gameObject()->name();
                    EXPECT_TRUE(bones[w.bones[0]]->IsChildOf(rig->transform()));
                }
            }
        }
        // The skin is painted with the look's option.
        const MaterialMesh& skin = rig->MaterialMeshes().front();
        ASSERT_TRUE(skin.Mesh.Get());
        EXPECT_EQ(skin.Mesh->sharedMaterial(), look->GetOption(skin.SlotType.Get())->Material());
    }
    // Hair under a hat shows its flat form; the player wears no hat and shows its own.
    CharacterCustomization* tobbin = Rig("Tobbin Talk/Tobbin");
    // The loop above has already proved that this rig exists, as a failed ASSERT there leaves the
    // test. Index 1 is the hair entry, both here and for the player.
    const EquippedItem& hair = tobbin->EquippedItemsList()[1];
    EXPECT_FALSE(hair.Transform->gameObject()->activeSelf());
    ASSERT_TRUE(hair.ReplacePartsTransform.Get());
    EXPECT_EQ(hair.ReplaceItem->name(), "FlatHair");
    EXPECT_TRUE(Rig("Player")->EquippedItemsList()[1].Transform->gameObject()->activeSelf());
}

TEST_F(DressedCharactersTest, EveryRigIsDressedOnceItHasStartedWithoutAWordInTheLog) {
    EXPECT_EQ(dressing.Count("before it has started"), 0u);
    CharacterCustomization* clerk = Rig("Corner Shop/Shop Clerk");
    ASSERT_TRUE(clerk);
    size_t worn = 0;
    // An entry without a transform is a slot with nothing worn, so this counts the pieces really
    // present on the rig.
    for (const EquippedItem& entry : clerk->EquippedItemsList()) worn += entry.Transform.Get() ? 1 : 0;
    EXPECT_GT(worn, 0u) << "a rig without a look still wears what it drew";
}

TEST_F(DressedCharactersTest, APersonWithoutALookIsDressedAtRandomWhereTheSlotsTakePart) {
    CharacterCustomization* clerk = Rig("Corner Shop/Shop Clerk");
    ASSERT_TRUE(clerk);
    EXPECT_EQ(clerk->GetCharacterDefinition(), nullptr);
    for (const EquippedItem& entry : clerk->EquippedItemsList()) {
        SCOPED_TRACE(entry.ItemSlotType->name());
        // A slot that is kept out of the random draw must stay empty, while one that takes part
        // must hold an item that itself permits random use.
        if (!entry.ItemSlotType->IncludeInRandom()) {
            EXPECT_EQ(entry.Item.Get(), nullptr);
            continue;
        }
        ASSERT_TRUE(entry.Item.Get());
        EXPECT_TRUE(entry.Item->AllowRandom());
        EXPECT_TRUE(entry.Transform.Get());
    }
    // Painted meshes have no such exception: each needs an option even when no look supplies one.
    for (const MaterialMesh& mesh : clerk->MaterialMeshes()) EXPECT_TRUE(mesh.SelectedOption.Get()) << mesh.SlotType->name();
}

}  // namespace
}  // namespace game
