/*
 * Runs the content check over a small catalogue and compares the complete list of messages,
 * including their order. The check receives the assets and, separately, the looks that count as
 * default ones. A second run, with nothing to report, must give an empty list.
 */
#include "CatalogueFixture.h"

#include "progression/customization/CustomizationContentCheck.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

class CustomizationContentCheckTest : public CatalogueTest {};

TEST_F(CustomizationContentCheckTest, NamesEveryPricedOrLockedColourAndEveryDefaultLookEntryThatIsNotFree) {
    // This colour is free, so its flag is the one thing to report.
    auto* gold = Option("SkinGold", "skingold", "Free");
    testsupport::SetFields(*gold, {{"UnlockedFlag", "CrownUnlocked"}});
    auto* startingLook = Engine().content().CreateAsset<CharacterDefinition>("StartingLook");
    // The second Skin entry names no option and must be passed over without a message.
    testsupport::SetFields(*startingLook, {{"Options", {{{"SlotType", "Skin"}, {"Option", "SkinDark"}}, {{"SlotType", "Skin"}}}},
                                           {"Items", {{{"SlotType", "Hat"}, {"Item", "TopHat"}},
                                                      {{"SlotType", "Hair"}, {"Item", "ShortHair"}},
                                                      {{"SlotType", "Top"}, {"Item", "Sleeves"}}}}});
    const std::vector<engine::Asset*> assets{light, tan, dark, gold, cap, topHat, crown, look, startingLook};

    // Colours come first, in the order of the assets, then the default looks with Options before
    // Items. SkinDark appears twice because it breaks both rules. Sleeves is reported although it
    // is not among the assets, so a look's entries are followed from the look itself.
    const std::vector<std::string> expected = {
        "The colour option 'SkinDark' has CurrencyType 'Premium': a colour has no price, so it must be 'Free'",
        "The colour option 'SkinGold' has the UnlockedFlag 'CrownUnlocked': a colour is put on whatever its "
        "ownership, so it must have none",
        "The default look 'StartingLook' names 'SkinDark' in its Options, whose CurrencyType is 'Premium': a "
        "default look is put on without a purchase, so it names only 'Free' entries",
        "The default look 'StartingLook' names 'TopHat' in its Items, whose CurrencyType is 'Soft': a default "
        "look is put on without a purchase, so it names only 'Free' entries",
        "The default look 'StartingLook' names 'Sleeves' in its Items, whose CurrencyType is 'Hidden': a default "
        "look is put on without a purchase, so it names only 'Free' entries",
    };
    EXPECT_EQ(CustomizationContentCheck::Find(assets, {look, startingLook}), expected)
        << "priced items are fine where no default look names them, and empty slots name nothing";
    EXPECT_EQ(CustomizationContentCheck::Find({light, tan, cap}, {look}), std::vector<std::string>{});
}

}  // namespace
}  // namespace game::test
