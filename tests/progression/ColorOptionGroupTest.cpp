/*
 * Tests the widget that offers a slot's colours as swatches, marks the worn one and hands a tap on
 * to its owner. The fixture adds a hidden option to the shared catalogue, starts the item manager,
 * binds the look to a record and creates the widget from the shipped content. Set() fills the
 * widget for the skin slot with a callback that notes its calls in chosen, so tests can tell what
 * was handed on from what was merely marked. The tests also cover a look with no option yet, for
 * which the widget draws one, and a slot with nothing to draw.
 */
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/util/Random.h"
#include "progression/CatalogueFixture.h"
#include "progression/customization/CharacterDefinitionData.h"
#include "progression/customization/ColorOptionGroup.h"
#include "progression/customization/StoreColorButton.h"
#include "support/SetFields.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace game::test {
namespace {

/// The shipped colour-group widget over the test catalogue's skin slot, whose options are
/// Light, Tan, Dark and a hidden Ghost, for a look bound to a saved record.
class ColorOptionGroupTest : public CatalogueTest {
protected:
    // The shipped content is used here in place of the save fixture because the "BoothColorGroup"
    // prefab is created from it.
    ColorOptionGroupTest() : CatalogueTest(PRANKELS_CONTENT_DIR) {
        // The extra option is made before the item manager, whose root wakes as soon as it is
        // built.
        ghost = Option("SkinGhost", "skinghost", "Hidden");
        testsupport::SetFields(*tan, {{"ButtonColor", "#CC8844"}});
        MakeItemManager({});
        record = std::make_shared<CharacterDefinitionData>();
        look->Bind(record);
        group = engine::ContentStore::Instance().Instantiate("BoothColorGroup")->GetComponent<ColorOptionGroup>();
        Step();
    }

    // The callback captures the fixture and appends to chosen, so calls from several Set() rounds
    // add up until a test clears the list.
    bool Set() {
        return group->Set(skin, [this](CustomizationObject* entry, bool preview) { chosen.emplace_back(entry, preview); }, look);
    }
    std::vector<StoreColorButton*> Shown() const {
        std::vector<StoreColorButton*> shown;
        // Swatches are pooled and a switched-off one may remain from an earlier fill, so only
        // active ones count. Pool order is kept, which lets tests pick a swatch by index.
        for (size_t i = 0; i < group->ColorButtons().Count(); ++i) {
            StoreColorButton* swatch = group->ColorButtons().At(i);
            if (swatch->gameObject()->activeSelf()) shown.push_back(swatch);
        }
        return shown;
    }
    engine::Transform* CheckMark() const { return group->transform()->Find("Check"); }
    // The mark is moved under the swatch it belongs to, so the marked swatch is the one with a
    // "Check" child. Null means no shown swatch has it.
    engine::Transform* MarkedSwatch() const {
        for (StoreColorButton* swatch : Shown()) {
            if (swatch->transform()->Find("Check")) return swatch->transform();
        }
        return nullptr;
    }

    CustomizationOption* ghost = nullptr;
    std::shared_ptr<CharacterDefinitionData> record;
    ColorOptionGroup* group = nullptr;
    std::vector<std::pair<CustomizationObject*, bool>> chosen;
};

TEST_F(ColorOptionGroupTest, EveryPickableOptionGetsASwatchAndTheCheckMarkSitsUnderTheWornOne) {
    look->SetOption(tan);
    engine::LogCapture log;
    ASSERT_TRUE(Set());
    std::vector<StoreColorButton*> shown = Shown();
    ASSERT_EQ(shown.size(), 3u);  // the hidden option has none; catalogue order
    // The order is Dark, Light, Tan, although the fixture creates Light, Tan, Dark.
    EXPECT_EQ(shown[0]->Option(), dark);
    EXPECT_EQ(shown[1]->Option(), light);
    EXPECT_EQ(shown[2]->Option(), tan);
    EXPECT_EQ(shown[2]->gameObject()->GetComponent<engine::Image>()->color(), engine::Color::FromRgb(0xCC, 0x88, 0x44));
    EXPECT_EQ(MarkedSwatch(), shown[2]->transform());
    EXPECT_EQ(log.Count("ColorOptionGroup OnSelected()"), 1u);
    EXPECT_EQ(group->transform()->Find("Header/Label")->gameObject()->GetComponent<engine::Text>()->text(), "Skin");

    // A tap moves the mark and hands the option on, as a preview.
    shown[0]->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(MarkedSwatch(), shown[0]->transform());
    // One call, although two selections have happened: the one Set() makes for the worn option is
    // not handed on.
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], (std::pair<CustomizationObject*, bool>{dark, true}));

    // Set again, the pooled swatches are reused and only the latest binding answers a tap.
    ASSERT_TRUE(Set());
    EXPECT_EQ(group->ColorButtons().Count(), 3u);
    chosen.clear();
    Shown()[0]->Select();
    // A binding left over from the first Set() would make this two.
    EXPECT_EQ(chosen.size(), 1u);
    // Four selections in all: the first Set(), the tap, the second Set() and this Select().
    EXPECT_EQ(log.Count("ColorOptionGroup OnSelected()"), 4u);
}

TEST_F(ColorOptionGroupTest, ALookWithoutAnOptionGetsOneDrawnEvenlyAndSaved) {
    std::map<CustomizationOption*, int> drawn;
    constexpr int kDraws = 600;
    for (int i = 0; i < kDraws; ++i) {
        engine::Random::Seed(1000 + i);
        // Without the removal the option drawn in the last round would still be worn and nothing
        // would be drawn.
        look->RemoveOption(skin);
        ASSERT_TRUE(Set());
        CustomizationOption* option = look->GetOption(skin);
        ASSERT_TRUE(option);
        ++drawn[option];
        ASSERT_EQ(record->equippedItems.front(), option->ID());
        // The indices follow the swatch order: dark 0, light 1, tan 2.
        ASSERT_EQ(MarkedSwatch(), Shown()[option == dark ? 0 : option == light ? 1 : 2]->transform());
    }
    EXPECT_EQ(drawn.count(ghost), 0u);
    for (CustomizationOption* option : {light, tan, dark}) {
        // 600 draws over three options should give about 200 each, and 600 / 12 allows 50 either
        // way. Dark is Premium and nothing here purchases it, yet it is drawn as often as the free
        // ones, unlike in the look's own Randomize.
        EXPECT_NEAR(drawn[option], kDraws / 3, kDraws / 12) << option->name();
    }
    // The same seed draws the same option.
    std::vector<CustomizationOption*> again;
    for (int round = 0; round < 2; ++round) {
        engine::Random::Seed(7);
        look->RemoveOption(skin);
        Set();
        again.push_back(look->GetOption(skin));
    }
    EXPECT_EQ(again[0], again[1]);
}

TEST_F(ColorOptionGroupTest, ASlotWithNothingToDrawFromStopsWithAnError) {
    // Ghost is hidden already, so with these three hidden too no option is left to pick.
    for (CustomizationOption* option : {light, tan, dark}) testsupport::SetFields(*option, {{"CurrencyType", "Hidden"}});
    look->RemoveOption(skin);
    engine::LogCapture log;
    EXPECT_FALSE(Set());
    EXPECT_TRUE(log.Contains("The colour slot 'Skin' has no option the player may pick", spdlog::level::err));
    // The failed Set() must not leave a half-made choice behind: the look stays without an option
    // and no swatch is shown.
    EXPECT_EQ(look->GetOption(skin), nullptr);
    EXPECT_TRUE(Shown().empty());
}

}  // namespace
}  // namespace game::test
