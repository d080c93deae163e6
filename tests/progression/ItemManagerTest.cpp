/*
 * Checks how the item manager joins the catalogue's entries with saved records, the server's
 * purchases and the saved look. The manager is built in the fixture's constructor and reads the
 * catalogue then. Tests fill the records, the server account and the saved look first, because
 * Bind is the step that merges them. Afterwards the entries, the records and the player's look
 * share the same objects, so a change made through one is seen through the others.
 */
#include "core/server/GameServerDataController.h"
#include "engine/Log.h"
#include "progression/CatalogueFixture.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

using Ids = std::vector<std::string>;

// Sets only the id and the ownership, as these are what Bind goes by. The name stays at its
// default.
std::shared_ptr<CustomizationObjectData> Record(const std::string& id, bool owned) {
    auto record = std::make_shared<CustomizationObjectData>();
    record->Id = id;
    record->Owned = owned;
    return record;
}

class ItemManagerTest : public CatalogueTest {
protected:
    ItemManagerTest() { items = MakeItemManager(); }

    /// The server's copy of the player, as the account fetch leaves it.
    void ServerOwns(const std::string& playerId, Ids purchased) {
        PlayerData& account = GameServerDataController::Instance->PlayerData();
        // The id matters as much as the list: with an empty one, Bind ignores the purchases.
        account.playerId = playerId;
        account.currency.purchasedContent = std::move(purchased);
    }
    void Bind() { items->Bind(records, saved); }
    std::shared_ptr<CustomizationObjectData> RecordOf(const std::string& id) {
        return records.Find([&](const auto& r) { return r->Id == id; });
    }

    ItemManager* items = nullptr;
    engine::SharedList<CustomizationObjectData> records;
    // The look holds this same object after Bind, so tests can read here what the look writes
    // back.
    std::shared_ptr<CharacterDefinitionData> saved = std::make_shared<CharacterDefinitionData>();
};

TEST_F(ItemManagerTest, TheCatalogueAndItsSlotsLoadFromTheirLabelsInKeyOrder) {
    std::vector<std::string> names;
    for (const auto& entry : items->AllCustomizationObjects()) names.push_back(entry->name());
    EXPECT_EQ(names, (Ids{"Cap", "Crown", "FlatHair", "Mohawk", "ShortHair", "SkinDark", "SkinLight", "SkinTan",
                          "Sleeves", "Tee", "TopHat", "Vest"}));
    EXPECT_EQ(items->GetItemsForSlot(hat), (std::vector<CustomizationItem*>{cap, crown, topHat}));
    EXPECT_EQ(items->GetOptionsForSlot(skin), (std::vector<CustomizationOption*>{dark, light, tan}));
    // The three are Sleeves, Tee and Vest.
    EXPECT_EQ(items->GetObjectsForSlot(top).size(), 3u);
    EXPECT_TRUE(items->GetObjectsForSlot(nullptr).empty());
    EXPECT_EQ(items->GetItemSlots(), (std::vector<ItemSlotType*>{hair, hat, top}));
    EXPECT_EQ(items->GetMaterialSlots(), (std::vector<MaterialSlotType*>{skin}));
    EXPECT_EQ(items->GetSlotForMaterial(skinMaterial), skin);
    EXPECT_EQ(items->GetSlotForMaterial(nullptr), nullptr);

    // A slot without entries gives an empty list, just as a null slot does.
    auto* empty = Slot<ItemSlotType>("Gloves", {});
    EXPECT_TRUE(items->GetItemsForSlot(empty).empty());
    Item("Mittens", "mittens", empty, "Free");  // not in the catalogue loaded at wake
    EXPECT_TRUE(items->GetItemsForSlot(empty).empty());
}

TEST_F(ItemManagerTest, OwnershipIsTheLocalRecordsPlusWhatTheServerSaysWasBought) {
    struct Case {
        const char* name;
        bool local;  // a local record exists, owned or not
        bool localOwned;
        bool onServer;  // in the server's purchased content
        bool owned;
    };
    const Case cases[] = {
        {"new, not bought anywhere", false, false, false, false},
        {"new, bought on the server", false, false, true, true},
        {"local only", true, true, false, true},  // the server list never takes ownership away
        {"server only", true, false, true, true},
        {"both", true, true, true, true},
        {"neither", true, false, false, false},
    };
    // The same manager is bound again in each pass. Clearing the records and replacing the
    // server's list keeps one case from leaking into the next, and the hat must follow to its new
    // record every time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        records.Clear();
        if (c.local) records.Add(Record("tophat", c.localOwned));
        ServerOwns("player-1", c.onServer ? Ids{"tophat"} : Ids{});
        Bind();
        EXPECT_EQ(RecordOf("tophat")->Owned, c.owned);
        EXPECT_EQ(topHat->Owned(), c.owned);
        // Compares pointers: the entry must use the very record in the list, not a copy, or later
        // changes would miss the save.
        EXPECT_EQ(topHat->CustomizationObjectData(), RecordOf("tophat"));
    }
}

TEST_F(ItemManagerTest, NewRecordsAreAddedOnceForEveryEntryAndUnknownRecordsStay) {
    records.Add(Record("retired", true));
    records.Add(Record("cap", false));  // a free entry keeps what the save says
    records.Add(Record("cap", true));  // a second record of one id is left alone
    engine::LogCapture log;
    Bind();
    // Of the twelve catalogue entries only the cap already has a record, so eleven are added to
    // the three present. The size is asserted first because the lines below index into the list.
    ASSERT_EQ(records.size(), 3u + 11u);
    EXPECT_EQ(records[0]->Id, "retired");
    EXPECT_TRUE(records[0]->Owned);
    // Of the two cap records the first is used, so the cap counts as not owned although it is
    // free.
    EXPECT_EQ(cap->CustomizationObjectData(), records[1]);
    EXPECT_FALSE(cap->Owned());
    EXPECT_TRUE(RecordOf("shorthair")->Owned);  // free
    EXPECT_FALSE(RecordOf("flathair")->Owned);  // hidden
    EXPECT_EQ(RecordOf("tee")->Name, "Tee");
    EXPECT_FALSE(log.Contains("Item Owned : Cap"));
    EXPECT_FALSE(crownUnlocked->Value());  // binding never unlocks
}

TEST_F(ItemManagerTest, TheServersPurchasesAreIgnoredWithoutAServerPlayerId) {
    ServerOwns("", {"tophat", "skindark"});
    Bind();
    EXPECT_FALSE(topHat->Owned());
    EXPECT_FALSE(dark->Owned());
}

TEST_F(ItemManagerTest, TheSavedLookIsPutOnThePlayersLookWithDashesRemoved) {
    // Ids are matched without their dashes, so "top-hat" finds "tophat". The last id matches no
    // entry.
    saved->equippedItems = {"skin-tan", "top-hat", "short-hair", "retired-item"};
    engine::LogCapture log;
    Bind();
    EXPECT_EQ(look->GetOption(skin), tan);
    EXPECT_EQ(look->GetItem(hat), topHat);
    EXPECT_EQ(look->GetItem(hair), shortHair);
    EXPECT_TRUE(log.Contains("CUSTOMIZATION OBJECT SET: TopHat"));
    // Rewritten from the whole look: the unknown id is gone, the look's own entries stay.
    EXPECT_EQ(saved->equippedItems, (Ids{"skintan", "tophat", "shorthair"}));
    EXPECT_EQ(look->CharacterDefinitionData(), saved);
}

TEST_F(ItemManagerTest, AFreshSaveWithAnEmptyLookKeepsTheAuthoredLookAndAnEmptyList) {
    Bind();
    EXPECT_EQ(look->GetItem(hat), cap);
    EXPECT_EQ(look->GetOption(skin), light);
    EXPECT_TRUE(saved->equippedItems.empty());
    // Until now the saved list was empty and Bind left it so. One changed slot writes all three,
    // including the skin and cap that were only authored.
    look->SetItem(mohawk);  // the first change writes the whole look
    EXPECT_EQ(saved->equippedItems, (Ids{"skinlight", "cap", "mohawk"}));
}

TEST_F(ItemManagerTest, AnUnknownLookIdStaysInTheSaveUntilTheLookChanges) {
    saved->equippedItems = {"old-thing"};
    Bind();
    // No id was recognised, so nothing was put on the look and the list was not rewritten from it.
    // The unknown id survives, only without its dash.
    EXPECT_EQ(saved->equippedItems, (Ids{"oldthing"}));
}

TEST_F(ItemManagerTest, ResetGivesEveryEntryAFreshRecordKeepingWhatItOwns) {
    Bind();
    topHat->Purchase();
    // Holding the old record keeps it alive, so the fresh one cannot reuse its address and make
    // the comparison below fail by chance.
    auto before = topHat->CustomizationObjectData();
    items->Reset();
    EXPECT_NE(topHat->CustomizationObjectData(), before);
    EXPECT_TRUE(topHat->Owned());
    EXPECT_TRUE(cap->Owned());
    EXPECT_FALSE(crown->Owned());
}

}  // namespace
}  // namespace game::test
