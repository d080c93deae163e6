/*
 * Drives sliders, toggles, dropdowns, input fields, scroll areas and buttons on a canvas and
 * checks both their state and what their listeners hear. Some tests call setters directly; others
 * press, drag or type through the driver, which finds objects by their path of names, so the names
 * given here matter. Setters that skip notification must still bring the visuals and group state
 * up to date.
 */
#include "engine/input/UiInput.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiDriver.h"
#include "UiTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class ControlsTest : public uitest::UiTest {
protected:
    ControlsTest() { canvas = MakeCanvas(); }
    Canvas* canvas;
    UiDriver driver;
};

TEST_F(ControlsTest, SliderClampsAndRoundsAndTellsOnlyRealChanges) {
    struct Case {
        const char* name;
        float min, max;
        bool whole;
        float set, expected;
    };
    // In the reversed case 0 lies below both ends, and the result is the smaller of them, 1.
    const Case cases[] = {
        {"inside", 0, 10, false, 2.5f, 2.5f},
        {"below", 0, 10, false, -3, 0},
        {"above", 0, 10, false, 12, 10},
        {"whole rounds", 0, 10, true, 2.6f, 3},
        {"whole clamps", 0, 10, true, 11.4f, 10},
        {"reversed range", 5, 1, false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* slider = MakeRect(c.name, canvas)->gameObject()->AddComponent<Slider>();
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        std::vector<float> heard;
        slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
        // If the value is already the expected one, SetValue must stay silent, so the count below
        // depends on what it was before. The listener is added after the range is set, so changes
        // made by the range itself are not counted.
        float before = slider->value();
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expected);
        slider->SetValue(c.set);  // no change, no news
        EXPECT_EQ(heard.size(), before == c.expected ? 0u : 1u);
    }
}

TEST_F(ControlsTest, SliderRangeChangesReclampAndFillFollowsTheValue) {
    auto* slider = MakeImage("Slider", canvas, {0, 0}, {200, 20})->gameObject()->AddComponent<Slider>();
    RectTransform* fill = MakeRect("Fill", slider);
    slider->SetFillRect(fill);
    slider->SetMaxValue(10);
    slider->SetValueWithoutNotify(8);
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    // Lowering the maximum below the value of 8 moves the value to 5 and tells listeners, although
    // nobody set it. The fill's right anchor is the value's share of the range, so 5 of 5 is 1 and
    // 2.5 of 5 is 0.5.
    slider->SetMaxValue(5);
    EXPECT_EQ(heard, (std::vector<float>{5}));
    EXPECT_EQ(fill->anchorMax(), glm::vec2(1, 1));
    slider->SetValueWithoutNotify(2.5f);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(fill->anchorMax(), glm::vec2(0.5f, 1));

    // A finger on the slider sets the value from where it is along it.
    ASSERT_TRUE(driver.Drag("Canvas/Slider", -50, 0, 0.1f, [&] { Step(); }));
    // 50 left of the middle is a quarter of the way along the 200 width, and a quarter of 5 is
    // 1.25.
    EXPECT_FLOAT_EQ(slider->value(), 1.25f);
}

TEST_F(ControlsTest, ToggleGroupKeepsOneOn) {
    auto* group = MakeRect("Group", canvas, {0, 0}, {600, 100})->gameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> heard;
    for (int i = 0; i < 3; ++i) {
        std::string name = "T" + std::to_string(i);
        Image* image = MakeImage(name, group, {-200.0f + 200.0f * static_cast<float>(i), 0});
        auto* t = image->gameObject()->AddComponent<Toggle>();
        t->SetGroup(group);
        t->onValueChanged.AddListener([&heard, name](bool on) { heard.push_back(name + (on ? " on" : " off")); });
        toggles.push_back(t);
    }
    Step();  // the group starts: the first toggle goes on
    EXPECT_TRUE(toggles[0]->isOn());
    heard.clear();

    ASSERT_TRUE(driver.Press("Canvas/Group/T1"));
    // The toggle going off is heard before the one coming on.
    EXPECT_EQ(heard, (std::vector<std::string>{"T0 off", "T1 on"}));
    ASSERT_TRUE(driver.Press("Canvas/Group/T1"));  // pressing the one that is on keeps it on
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(heard.size(), 2u);

    group->SetAllowSwitchOff(true);
    ASSERT_TRUE(driver.Press("Canvas/Group/T1"));
    EXPECT_FALSE(group->AnyTogglesOn());
    // The group counts the toggle although no listener is told, so the last notice is still the
    // one from T1.
    toggles[2]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[2]}));
    EXPECT_EQ(heard.back(), "T1 off");
}

TEST_F(ControlsTest, DropdownShowsAListAndTakesTheChoice) {
    Image* box = MakeImage("Mode", canvas, {0, 200}, {300, 60});
    auto* dropdown = box->gameObject()->AddComponent<Dropdown>();
    auto* caption = MakeRect("Caption", box)->gameObject()->AddComponent<Text>();
    dropdown->SetCaptionText(caption);
    dropdown->AddOptions({"Easy", "Hard", "Insane"});
    EXPECT_EQ(caption->text(), "Easy");
    std::vector<int> heard;
    dropdown->onValueChanged.AddListener([&](int v) { heard.push_back(v); });

    // Three options end at index 2, so 7 is clamped to 2 and told once. The silent return to 0
    // updates the caption but leaves no entry in the list of notices.
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->value(), 2);
    dropdown->SetValueWithoutNotify(0);
    EXPECT_EQ(caption->text(), "Easy");

    ASSERT_TRUE(driver.Press("Canvas/Mode"));
    EXPECT_TRUE(dropdown->IsExpanded());
    EXPECT_TRUE(driver.IsActive("Canvas/Dropdown List/Item 1: Hard"));
    ASSERT_TRUE(driver.PressText("Hard"));
    Step();
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_FALSE(driver.Find("Canvas/Dropdown List"));
    EXPECT_EQ(caption->text(), "Hard");
    EXPECT_EQ(heard, (std::vector<int>{2, 1}));

    ASSERT_TRUE(driver.Press("Canvas/Mode"));
    EXPECT_FALSE(driver.Tap());  // the blocker covers the screen
    driver.Tap({100, 100});  // on the blocker: closes without a choice
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 1);
}

TEST_F(ControlsTest, InputFieldTakesTypingUpToItsLimitAndEndsTheEdit) {
    Image* box = MakeImage("Email", canvas, {0, 0}, {400, 60});
    auto* field = box->gameObject()->AddComponent<InputField>();
    auto* shown = MakeRect("Text", box)->gameObject()->AddComponent<Text>();
    Image* placeholder = MakeImage("Placeholder", box);
    // Keeps the placeholder, which lies over the box, from being hit in place of the field.
    placeholder->SetRaycastTarget(false);
    field->SetTextComponent(shown);
    field->SetPlaceholder(placeholder);
    field->SetCharacterLimit(5);
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](std::string t) { changes.push_back(t); });
    field->onEndEdit.AddListener([&](std::string t) { ends.push_back(t); });
    EXPECT_TRUE(placeholder->enabled());

    // The limit counts characters and not bytes: "héllo" is five characters but six bytes in
    // UTF-8. The whole text arrives as one change, and the driver also ends the edit.
    ASSERT_TRUE(driver.Type("Canvas/Email", "héllo world"));
    EXPECT_EQ(field->text(), "héllo");
    EXPECT_EQ(shown->text(), "héllo");
    EXPECT_FALSE(placeholder->enabled());
    EXPECT_EQ(changes, (std::vector<std::string>{"héllo"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"héllo"}));
    EXPECT_FALSE(field->isFocused());

    ASSERT_TRUE(driver.Press("Canvas/Email"));
    UiInput::Instance()->KeyDown(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "héll");
    driver.Tap();  // a press elsewhere ends the edit
    EXPECT_EQ(ends.back(), "héll");
    field->SetTextWithoutNotify("");
    EXPECT_TRUE(placeholder->enabled());
    // One change from typing and one from the backspace; the silent clearing adds none.
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(ControlsTest, ScrollRectMapsNormalizedPositionsAndDragsWithinBounds) {
    Image* view = MakeImage("View", canvas, {0, 0}, {200, 200});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = MakeRect("Content", view, {0, 0}, {200, 1000});
    // Anchored and pivoted at the top edge, so an anchored y of 0 shows the top and larger values
    // scroll down. The content is 1000 high in a view of 200, which leaves a range of 800: a
    // normalized position of 0 is y = 800, and 0.5 is 400.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1000});
    content->SetAnchoredPosition({0, 0});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // the top shows

    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 800);  // the bottom shows
    scroll->SetNormalizedPosition({1, 0.5f});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 400);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);  // no room to scroll sideways

    std::vector<glm::vec2> heard;
    scroll->onValueChanged.AddListener([&](glm::vec2 p) { heard.push_back(p); });
    // The drag would carry y from 400 to far below 0; with the clamp it stops at 0, where the
    // normalized position is 1.
    ASSERT_TRUE(driver.Drag("Canvas/View", 0, -1000, 0.1f, [&] { Step(); }));
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);  // clamped at the top
    EXPECT_FALSE(heard.empty());
    EXPECT_FLOAT_EQ(heard.back().y, 1);
}

TEST_F(ControlsTest, ButtonClicksOnlyWhileUsable) {
    Button* button = MakeButton("Play", canvas, {0, 0}, "Play!");
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    UiInput& input = *UiInput::Instance();
    auto press = [&] {
        // The button sits at the canvas centre, so the pointer has to hit that point of the
        // screen.
        input.PointerDown({960, 540});
        input.PointerUp({960, 540});
    };
    press();
    button->SetInteractable(false);
    press();
    // The button's own flag is turned on again so that the third press is stopped by the group
    // alone. Just the first press counts.
    button->SetInteractable(true);
    button->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
    press();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
