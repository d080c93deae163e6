/*
 * Tests the small UI widgets one by one on a bare canvas, without a stage or the UI manager. Each
 * test builds the parts a widget refers to, then the widget itself with those parts given by path,
 * and reads the visible outcome: text, colour, sprite, position or whether something can be
 * pressed. Changes made by direct calls are mostly read at once, while those that depend on
 * waking, destruction or a frame update need a Step first. The last group covers the grid layout,
 * whose results come from an immediate rebuild.
 */
#include "engine/camera/Camera.h"
#include "engine/content/ContentStore.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiTestWorld.h"
#include "flow/ui/widgets/AssetLoadingUI.h"
#include "flow/ui/widgets/FlexbileButton.h"
#include "flow/ui/widgets/FlexibleGridLayout.h"
#include "flow/ui/widgets/LookAtCameraWorldUi.h"
#include "flow/ui/widgets/ProgressBar.h"
#include "flow/ui/widgets/ToggleButton.h"
#include "flow/ui/widgets/ToggleablePanel.h"
#include "support/ContentSnippet.h"
#include "support/SetFields.h"

#include <gtest/gtest.h>

using namespace engine;
using testsupport::BuildWith;

namespace game {
namespace {

const Color kGreen{0, 1, 0, 1};
const Color kGrey{0.5f, 0.5f, 0.5f, 1};

class WidgetsTest : public uitest::UiTest {
protected:
    WidgetsTest() { canvas = MakeCanvas(); }

    // The slider is returned as well as named, because widgets find it by its path "Canvas/" plus
    // the name.
    Slider* MakeSlider(const std::string& name, bool wholeNumbers) {
        auto* slider = MakeRect(name, canvas, {0, 0}, {400, 40})->gameObject()->AddComponent<Slider>();
        slider->SetWholeNumbers(wholeNumbers);
        return slider;
    }
    Text* MakeText(const std::string& name, Component* parent) {
        return MakeRect(name, parent, {0, 300}, {400, 40})->gameObject()->AddComponent<Text>();
    }

    Canvas* canvas;
    UiDriver driver;
};

TEST_F(WidgetsTest, TheDownloadDisplayShowsFractionAndSizeAndHidesBothWithoutATotal) {
    Slider* slider = MakeSlider("Bar", false);
    Text* status = MakeText("Status", canvas);
    Text* size = MakeText("Size", canvas);
    auto* modal = MakeRect("Error", canvas)->gameObject()->AddComponent<CanvasGroup>();
    // The bar object, its slider, the labels and the modal are given by path, so they have to be
    // on the canvas before this runs.
    auto* ui = BuildWith<AssetLoadingUI>("Loader", {{"_downloadBar", "Canvas/Bar"},
                                                    {"slider", "Canvas/Bar:Slider"},
                                                    {"downloadLabel", "Canvas/Status:Text"},
                                                    {"fileSizeLabel", "Canvas/Size:Text"},
                                                    {"errorModal", "Canvas/Error:CanvasGroup"}});
    Step();
    EXPECT_FALSE(slider->gameObject()->activeSelf());
    EXPECT_FALSE(modal->blocksRaycasts());

    // 12.345 of 250 is 0.04938 of the bar, while the label rounds both numbers to one decimal.
    ui->SetDownloadAmount(12.345f, 250.0f);
    EXPECT_NEAR(slider->value(), 0.04938f, 1e-5);
    EXPECT_TRUE(size->gameObject()->activeSelf());
    EXPECT_EQ(size->text(), "(12.3 / 250.0MB)");
    // From a thousand up the number takes a separator, and 1234.56 rounds to 1,234.6.
    EXPECT_EQ(AssetLoadingUI::FormatMegabytes(1234.56f), "1,234.6");

    // A total of 0 means the size is not known: there is nothing to divide by, so the fraction is
    // set to 0 and both displays are hidden.
    ui->SetDownloadAmount(5.0f, 0.0f);
    EXPECT_FALSE(slider->gameObject()->activeSelf());
    EXPECT_FALSE(size->gameObject()->activeSelf());
    EXPECT_EQ(slider->value(), 0.0f);

    int retries = 0;
    ui->onRetryDownload.AddListener([&] { ++retries; });
    // The error swaps the status text for the modal, which must also block touches to what lies
    // behind it.
    ui->OnRequestErrored();
    EXPECT_FALSE(status->gameObject()->activeSelf());
    EXPECT_TRUE(modal->blocksRaycasts());
    EXPECT_EQ(modal->alpha(), 1.0f);
    // Trying again raises the retry event once and undoes the swap.
    ui->OnTryAgain();
    EXPECT_EQ(retries, 1);
    EXPECT_FALSE(modal->gameObject()->activeSelf());
    EXPECT_TRUE(status->gameObject()->activeSelf());
    ui->SetCompleted();
    EXPECT_EQ(status->text(), "Download complete!");
    EXPECT_EQ(slider->value(), 1.0f);
}

TEST_F(WidgetsTest, AProgressBarClampsToItsMaximumAndTakesTheCompleteColourWhenFull) {
    MakeSlider("Bar", true);
    // Both parts start grey so that a later change to the complete colour can be told apart.
    MakeImage("Fill", canvas)->SetColor(kGrey);
    MakeText("Label", canvas)->SetColor(kGrey);
    auto* bar = BuildWith<ProgressBar>("Progress", {{"_slider", "Canvas/Bar:Slider"},
                                                    {"_progressTextLabel", "Canvas/Label:Text"},
                                                    {"_fill", "Canvas/Fill:Image"},
                                                    {"_completeColor", "#00FF00"}});
    auto* label = driver.Find("Canvas/Label")->GetComponent<Text>();
    auto* fill = driver.Find("Canvas/Fill")->GetComponent<Image>();
    bar->Init(3, 10);
    EXPECT_EQ(label->text(), "3/10");
    EXPECT_EQ(fill->color(), kGrey);
    EXPECT_FALSE(bar->Complete());
    // 12 of 10 is held to the maximum, so the label reads "10/10" and the bar counts as full.
    bar->Init(12, 10);
    EXPECT_EQ(label->text(), "10/10");
    EXPECT_EQ(fill->color(), kGreen);
    EXPECT_EQ(label->color(), kGreen);
    EXPECT_TRUE(bar->Complete());

    // Disabled, it stops listening to its slider; destroyed, the slider carries on safely.
    bar->SetEnabled(false);
    // 4 is below full, so the fill staying green shows that the disabled bar did not react.
    bar->Set(4);
    EXPECT_EQ(fill->color(), kGreen);
    // Enabled again before it is destroyed, so that the bar is listening at that moment and its
    // end has a listener to take off the slider.
    bar->SetEnabled(true);
    Object::Destroy(bar);
    Step();
    driver.Find("Canvas/Bar")->GetComponent<Slider>()->SetValue(5);
    EXPECT_EQ(fill->color(), kGreen);
}

TEST_F(WidgetsTest, TheSwitchRaisesOnlyRealFlipsAndAPressFlipsIt) {
    // The knob and background are given by path into the same description, so the switch can refer
    // to its own child. The knob is no raycast target, which lets a press on it fall through to
    // the switch.
    auto* toggle = testsupport::BuildFromJson<ToggleButton>(
        {{"name", "Switch"},
         {"components",
          {{{"type", "RectTransform"}, {"_sizeDelta", {120, 60}}},
           {{"type", "Image"}},
           {{"type", "ToggleButton"},
            {"_toggleIndicator", "Canvas/Switch/Knob:RectTransform"},
            {"_backgroundImage", "Canvas/Switch:Image"},
            {"_buttonImage", "Canvas/Switch/Knob:Image"},
            {"_onColor", "#00FF00"}}}},
         {"children",
          {{{"name", "Knob"},
            {"components",
             {{{"type", "RectTransform"}, {"_sizeDelta", {60, 60}}}, {{"type", "Image"}, {"_raycastTarget", false}}}}}}}},
        canvas->transform());
    Image* background = toggle->gameObject()->GetComponent<Image>();
    Step();
    std::vector<bool> raised;
    // Binding sets the starting state without raising it; the second argument is the object whose
    // life the callback is tied to.
    toggle->Bind(true, toggle, [&](bool on) { raised.push_back(on); });
    EXPECT_TRUE(raised.empty());
    // The switch is already on, so this is no flip and nothing is raised.
    toggle->Toggle(true);
    EXPECT_TRUE(raised.empty());
    toggle->Toggle(false);
    EXPECT_EQ(raised, (std::vector<bool>{false}));
    EXPECT_TRUE(driver.Press("Canvas/Switch"));
    EXPECT_EQ(raised, (std::vector<bool>{false, true}));
    // Gives the knob time to slide. Switched on, it rests at 60, the switch's width of 120 less
    // its own 60.
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(driver.Find("Canvas/Switch/Knob")->GetComponent<RectTransform>()->anchoredPosition().x, 60.0f);
    EXPECT_EQ(background->color(), kGreen);

    // A screen that bound the switch and went away is never called on.
    GameObject* screen = GameObject::Create("Screen");
    int heard = 0;
    // Binding adds a listener and keeps the first, which is why the earlier list still grows
    // below.
    toggle->Bind(true, screen, [&heard](bool) { ++heard; });
    Object::Destroy(screen);
    // Destruction takes effect with the frame, so the screen is gone only after this step.
    Step();
    toggle->Toggle(false);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(raised, (std::vector<bool>{false, true, false}));
}

TEST_F(WidgetsTest, PanelsCountAsVisibleWhileAnyIsShown) {
    auto* a = MakeRect("A", canvas)->gameObject();
    auto* b = MakeRect("B", canvas)->gameObject();
    a->AddComponent<CanvasGroup>();
    b->AddComponent<CanvasGroup>();
    // The panel works on the canvas group beside it, which is why the groups are added first; it
    // starts hidden, with alpha 0.
    auto* first = a->AddComponent<ToggleablePanel>();
    auto* second = b->AddComponent<ToggleablePanel>();
    EXPECT_FALSE(ToggleablePanel::IsVisible());
    EXPECT_EQ(a->GetComponent<CanvasGroup>()->alpha(), 0.0f);
    first->Show();
    second->Show();
    // One of two shown panels is hidden, so the shared answer must still be yes; a single on/off
    // flag would get this wrong.
    first->Hide();
    EXPECT_TRUE(ToggleablePanel::IsVisible());
    // The second panel is destroyed while shown. It has to withdraw from the shared state, or
    // panels would count as visible for good.
    Object::Destroy(b);
    Step();
    EXPECT_FALSE(ToggleablePanel::IsVisible());
}

TEST_F(WidgetsTest, ASkinnedButtonFollowsItsTypeAndShowsABorderOnlyWhenTheTypeHasOne) {
    MakeImage("Background", canvas);
    Image* border = MakeImage("Border", canvas);
    auto* type = Engine().content().CreateAsset<FlexibleButtonType>("Blue");
    // Only the background is set, so the type has no border yet and the border image must be
    // switched off.
    testsupport::SetFields(*type, {{"Background", "ui/blue"}});
    auto* skinned =
        BuildWith<FlexbileButton>("Skinned", {{"Background", "Canvas/Background:Image"}, {"Border", "Canvas/Border:Image"}});
    // The type is assigned after the button was built, and the look follows in the next frame.
    testsupport::SetFields(*skinned, {{"Type", "Blue"}});
    Step();
    auto* background = driver.Find("Canvas/Background")->GetComponent<Image>();
    EXPECT_EQ(background->sprite(), "ui/blue");
    EXPECT_EQ(background->pixelsPerUnitMultiplier(), 3.0f);
    EXPECT_FALSE(border->enabled());
    // Changes the type asset and not the button; buttons already on screen pick up the edit with
    // the next frame.
    testsupport::SetFields(*type, {{"Border", "ui/rim"}});
    Step();
    EXPECT_EQ(border->sprite(), "ui/rim");
    EXPECT_TRUE(border->enabled());
}

TEST_F(WidgetsTest, AWorldLabelLooksAlongTheCameraLineOfSight) {
    GameObject* cam = GameObject::Create("Cam");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 0, -10});
    GameObject* label = GameObject::Create("Label");
    label->transform()->SetPosition({10, 0, 0});
    label->AddComponent<LookAtCameraWorldUi>();
    Step();
    // From the camera at (0, 0, -10) to the label at (10, 0, 0) is (10, 0, 10), which has the unit
    // length form (0.707, 0, 0.707). The label's forward points away from the camera, along its
    // line of sight.
    glm::vec3 f = label->transform()->forward();
    EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-4);
    EXPECT_NEAR(f.z, std::sqrt(0.5f), 1e-4);
}

class FlexibleGridTest : public uitest::UiTest {};

// Without fixed counts the grid starts from the square root of the child count, rounded up: 5
// children give 3 by 3. Width and Height then shrink the rows to 5 / 3, rounded up to 2, and keep
// 3 columns.
TEST_F(FlexibleGridTest, RowsColumnsAndCellsByMode) {
    using Fit = FlexibleGridLayout::FitTypes;
    // The fixed modes divide the children by the given count and round up: 10 over 4 columns makes
    // 3 rows, and 5 over 2 rows makes 3 rows. With a count of 0 the divisor is 1, so 4 children
    // over 0 rows make 4 rows.
    struct Case {
        Fit fit;
        int rows, columns, children;
        int wantRows, wantColumns;
    };
    // Height and FixedRows compute the rows again from the rows and keep the columns; a count
    // divided by is taken as at least one.
    const Case cases[] = {
        {Fit::Uniform, 0, 0, 5, 3, 3},      {Fit::Width, 0, 0, 5, 2, 3},       {Fit::Height, 0, 0, 5, 2, 3},
        {Fit::FixedColumn, 0, 4, 10, 3, 4}, {Fit::FixedRows, 2, 3, 5, 3, 3},   {Fit::FixedColumn, 0, 0, 3, 3, 1},
        {Fit::FixedRows, 0, 9, 4, 4, 9},    {Fit::Uniform, 0, 0, 0, 0, 0},     {Fit::Height, 0, 0, 0, 0, 0},
        {Fit::FixedRows, 2, 0, 5, 3, 0},
    };
    Canvas* canvas = MakeCanvas();
    for (const Case& c : cases) {
        RectTransform* panel = MakeRect("Panel", canvas, {0, 0}, {600, 300});
        auto* grid = panel->gameObject()->AddComponent<FlexibleGridLayout>();
        // The inputs go straight into the fields that the rebuild later overwrites, so the checks
        // read the results from the same place.
        grid->FitType = c.fit;
        grid->Rows = c.rows;
        grid->Columns = c.columns;
        grid->CellSize = {50, 50};
        for (int i = 0; i < c.children; ++i) MakeRect("C" + std::to_string(i), panel);
        // The children have to be in place first, because the counts are worked out from them in
        // this call, without waiting for a frame.
        LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
        EXPECT_EQ(grid->Rows, c.wantRows) << static_cast<int>(c.fit) << " with " << c.children;
        EXPECT_EQ(grid->Columns, c.wantColumns) << static_cast<int>(c.fit) << " with " << c.children;
        Object::Destroy(panel->gameObject());
        // Lets the old panel go before the next case makes another of the same name.
        Step();
    }
}

TEST_F(FlexibleGridTest, FixedColumnsFillLeftToRightThenTopToBottomWithFittedCells) {
    Canvas* canvas = MakeCanvas();
    auto* grid = testsupport::BuildFromJson<FlexibleGridLayout>(
        {{"name", "Panel"},
         {"components",
          {{{"type", "RectTransform"}, {"_sizeDelta", {440, 300}}},
           {{"type", "FlexibleGridLayout"},
            {"FitType", "FixedColumn"},
            {"Columns", 4},
            {"Spacing", {20, 10}},
            {"FitX", true},
            {"CellSize", {80, 40}},
            {"_padding", {{"left", 10}, {"right", 10}, {"top", 5}}}}}}},
        canvas->transform());
    RectTransform* panel = grid->rectTransform();
    std::vector<RectTransform*> cells;
    // Ten cells in four columns fill two rows and leave two cells in a third.
    for (int i = 0; i < 10; ++i) cells.push_back(MakeRect("C" + std::to_string(i), panel));
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    EXPECT_EQ(grid->Rows, 3);
    // The widths add up again: four cells of 90, three gaps of 20 and 20 of padding make 440.
    EXPECT_FLOAT_EQ(grid->CellSize.x, 90.0f);  // 440 / 4 - 20 * 3 / 4 - 20 / 4
    // Only FitX is on, so the height keeps the value it was given.
    EXPECT_FLOAT_EQ(grid->CellSize.y, 40.0f);
    // Cell 5 is row 1, column 1: x = 90 + 20 + 10, y down from the top = 40 + 10 + 5.
    std::array<glm::vec3, 4> corners;
    cells[5]->GetWorldCorners(corners);
    // Corner 1 is the cell's upper left, so it gives both the left edge and, in the next check,
    // the top edge.
    EXPECT_FLOAT_EQ(corners[1].x - 740.0f, 120.0f);  // the panel's left edge is at 960 - 220
    EXPECT_FLOAT_EQ(690.0f - corners[1].y, 55.0f);   // its top edge at 540 + 150
}

}  // namespace
}  // namespace game
