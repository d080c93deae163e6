/*
 * Checks the rules of catalogue entries, of the saved look and of random dressing against the
 * small shared catalogue. Tests often change an entry's fields and then ask the same pointer
 * again, so answers have to follow the current fields. gtest constructs the fixture anew for each
 * test, which is why a test may freely turn a free cap into a paid one. The look tests read
 * results from the bound record or from the look itself, and the random one needs a running item
 * manager first.
 */
#include "core/server/GameServerDataController.h"
#include "engine/Log.h"
#include "engine/util/Random.h"
#include "progression/CatalogueFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace game::test {
namespace {

using Ids = std::vector<std::string>;

TEST_F(CatalogueTest, GetIdFollowsTheServerEnvironmentEvenWhenThatIdIsEmpty) {
    testsupport::SetFields(*cap, {{"DevID", "dev-cap"}, {"ProdID", ""}});
    EXPECT_EQ(cap->GetID(), "cap");  // no server client runs
    auto* server = testsupport::MakeGameRoot({"GameServerDataController"})->GetComponentInChildren<GameServerDataController>();
    // The production row expects the empty string itself, so falling back to the plain ID "cap"
    // when an environment's ID is empty would fail here.
    const std::pair<Env, std::string> cases[] = {{Env::DEVELOPMENT, "dev-cap"}, {Env::PRODUCTION, ""}};
    for (const auto& [environment, expected] : cases) {
        server->SetEnv(environment);
        EXPECT_EQ(cap->GetID(), expected) << engine::EnumName(environment);
    }
    // Setting one environment's ID must leave the other's alone, so both are read back.
    cap->SetID(Env::PRODUCTION, "prod-cap");
    EXPECT_EQ(cap->ProdID(), "prod-cap");
    EXPECT_EQ(cap->DevID(), "dev-cap");
}

TEST_F(CatalogueTest, ANewRecordIsOwnedOnlyForFreeEntriesOrWhatTheEntryAlreadyOwns) {
    // ownedBefore makes the test purchase the entry before asking for a record; recordOwned is
    // what the new record should then say.
    struct Case {
        CustomizationObject* entry;
        bool ownedBefore;
        bool recordOwned;
    };
    const Case cases[] = {
        {cap, false, true},  // free: owned whatever the entry says
        {flatHair, false, false},  // hidden
        {topHat, false, false},
        {dark, true, true},  // a premium entry already owned keeps it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry->name());
        if (c.ownedBefore) {
            // The purchase goes to a throwaway record. MakeRecord returns another one, so its
            // Owned value has to come from the entry.
            c.entry->Bind(std::make_shared<CustomizationObjectData>());
            c.entry->Purchase();
        }
        auto record = c.entry->MakeRecord();
        EXPECT_EQ(record->Id, c.entry->ID());
        EXPECT_EQ(record->Name, c.entry->name());
        EXPECT_EQ(record->Owned, c.recordOwned);
    }
}

TEST_F(CatalogueTest, PurchaseOwnsTheEntryAndItsRecordWhileUnlockOnlySetsTheFlag) {
    // The test keeps its own pointer to the bound record, so the purchase can be checked on the
    // entry and in the saved data.
    auto record = topHat->MakeRecord();
    topHat->Bind(record);
    EXPECT_FALSE(topHat->Owned());
    topHat->Purchase();
    EXPECT_TRUE(topHat->Owned());
    EXPECT_TRUE(record->Owned);

    testsupport::MakeBoundFlags();
    crown->Reset();
    EXPECT_TRUE(crown->Locked());
    crown->Unlock();
    EXPECT_FALSE(crown->Locked());
    EXPECT_FALSE(crown->Owned());
    EXPECT_FALSE(cap->Locked());  // no flag: never locked
}

TEST_F(CatalogueTest, PricesComeFromTheSlotsTablesByCurrencyAndTier) {
    EXPECT_EQ(topHat->Cost()->Amount, 250);
    EXPECT_EQ(topHat->Cost()->Currency.Get(), coins);
    EXPECT_EQ(crown->Cost()->Amount, 20);
    EXPECT_EQ(crown->Cost()->Currency.Get(), gems);
    // The cap names no price tier and gets 5, the premium table's TierOne amount.
    EXPECT_EQ(cap->Cost()->Amount, 5);  // free items read the premium table, and hide it
    EXPECT_TRUE(cap->HideCost());
    EXPECT_FALSE(topHat->HideCost());

    testsupport::SetFields(*topHat, {{"PriceTier", "TierThree"}});  // the soft table stops at tier two
    engine::LogCapture log;
    EXPECT_EQ(topHat->Cost(), nullptr);
    EXPECT_TRUE(log.Contains("has no price for TierThree", spdlog::level::err));
    EXPECT_EQ(vest->Cost()->Amount, 0);  // a slot left at its fallback prices every tier at nothing
    // The fixture gives the skin slot no price tables, and its options answer with no cost object
    // at all, unlike the vest, whose cost exists with an amount of 0.
    EXPECT_EQ(light->Cost(), nullptr);
}

TEST_F(CatalogueTest, ReplaceAndOverridePartsComeFromTheSlotsMaps) {
    EXPECT_EQ(tee->ReplacePart(), sleeves);
    EXPECT_EQ(vest->ReplacePart(), nullptr);  // no ShowBody
    EXPECT_EQ(shortHair->OverrideItem(), flatHair);
    EXPECT_EQ(mohawk->OverrideItem(), nullptr);
    EXPECT_TRUE(tee->HasReplacementParts());
    EXPECT_FALSE(sleeves->HasReplacementParts());  // it is itself a replace part
    EXPECT_TRUE(shortHair->HasOverrideParts());
    EXPECT_FALSE(flatHair->HasOverrideParts());

    // This replaces the map, so "Arms" is still a key but holds no item. The tee still asks for
    // "Arms" and must not be given the item under "Cuffs".
    testsupport::SetFields(*top, {{"ReplaceParts", {{"Arms", nullptr}, {"Cuffs", "Sleeves"}}}});
    EXPECT_EQ(tee->ReplacePart(), nullptr);  // the key maps to none
    testsupport::SetFields(*vest, {{"ShowBody", " "}});
    // Validation replaces a blank key with one from the slot's map. "Arms" is chosen although it
    // currently leads to no item.
    vest->Validate();
    EXPECT_EQ(vest->ShowBody(), "Arms");
    // The button is named after what pressing it would do, so the top, which has replace parts
    // switched on, offers to disable them.
    EXPECT_EQ(hat->ButtonName(), "Enable Replace Parts");
    EXPECT_EQ(top->ButtonName(), "Disable Replace Parts");
}

TEST_F(CatalogueTest, TheSavedLookListsOptionsFirstThenItemsSkippingEmptySlots) {
    auto record = std::make_shared<CharacterDefinitionData>();
    look->Bind(record);
    EXPECT_TRUE(record->equippedItems.empty());  // binding writes nothing
    look->SetItem(shortHair);  // the hair entry exists: filled in place
    // The first change writes the whole look, including the skin and cap that were set before the
    // record was bound.
    EXPECT_EQ(record->equippedItems, (Ids{"skinlight", "cap", "shorthair"}));
    look->SetItem(topHat);
    look->SetOption(tan);
    EXPECT_EQ(record->equippedItems, (Ids{"skintan", "tophat", "shorthair"}));
    look->SetItem(tee);  // a new slot goes last
    EXPECT_EQ(record->equippedItems, (Ids{"skintan", "tophat", "shorthair", "tee"}));
    look->RemoveItem(hat);
    EXPECT_EQ(record->equippedItems, (Ids{"skintan", "shorthair", "tee"}));
    // Null arguments change nothing. Clearing the selections then drops the remaining items but
    // keeps the options, so the skin colour stays.
    look->SetCustomization(nullptr);
    look->SetItem(nullptr);
    look->ClearSelections();
    EXPECT_EQ(record->equippedItems, (Ids{"skintan"}));
    EXPECT_EQ(look->GetItem(nullptr), nullptr);
}

TEST_F(CatalogueTest, RandomizeDrawsOwnedOptionsAndFreeItemsAndLeavesSlotsWithoutCandidates) {
    MakeItemManager();
    ItemManager::Instance->Reset();  // free entries owned
    // Hat and hair start with paid items and top with none, so the loop can tell a slot that was
    // drawn from one left alone.
    testsupport::SetFields(*look, {{"Items", {{{"SlotType", "Hat"}, {"Item", "TopHat"}},
                                              {{"SlotType", "Hair"}, {"Item", "Mohawk"}},
                                              {{"SlotType", "Top"}}}}});
    testsupport::SetFields(*cap, {{"CurrencyType", "Soft"}});  // no free hat is left
    std::map<std::string, std::set<std::string>> seen;
    // Forty seeds give a draw between two candidates ample room to show both, and because the
    // seeds are fixed the outcome does not change from run to run.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::Seed(seed);
        look->Randomize();
        seen["skin"].insert(look->GetOption(skin)->ID());
        seen["hair"].insert(look->GetItem(hair)->ID());
        seen["top"].insert(look->GetItem(top)->ID());
        EXPECT_EQ(look->GetItem(hat), topHat);
    }
    EXPECT_EQ(seen["skin"], (std::set<std::string>{"skinlight", "skintan"}));  // the premium one is not owned
    // Mohawk is Soft and FlatHair is Hidden with AllowRandom off, which leaves ShortHair as the
    // sole candidate. The Mohawk worn at the start is replaced by the very first draw.
    EXPECT_EQ(seen["hair"], (std::set<std::string>{"shorthair"}));
    EXPECT_EQ(seen["top"], (std::set<std::string>{"tee", "vest"}));

    engine::Random::Seed(7);
    look->Randomize();
    // The IDs are copied out because the next Randomize changes the same look. That second draw
    // starts from whatever the first one left on, and must still give the same result.
    const Ids first = {look->GetOption(skin)->ID(), look->GetItem(top)->ID()};
    engine::Random::Seed(7);
    look->Randomize();
    EXPECT_EQ(first, (Ids{look->GetOption(skin)->ID(), look->GetItem(top)->ID()}));
}

}  // namespace
}  // namespace game::test
