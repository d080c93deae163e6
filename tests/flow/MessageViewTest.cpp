/*
 * Shows a tool tip's message through the real UI and checks that it opens once, sets its flag and
 * closes, and that one without a flag stays hidden.
 */
#include "ShellFixture.h"

#include "flow/ui/MessageView.h"
#include "flow/ui/widgets/ToolTipBehavior.h"
#include "support/SetFields.h"

#include <gtest/gtest.h>

using namespace engine;

namespace game {
namespace {

class MessageViewTest : public flowtest::ShellTest {
protected:
    MessageViewTest() {
        LoadStage();
        // The tip has no message yet; a test fills its Message field before calling Show.
        tip = GameObject::Create("Tip")->AddComponent<ToolTipBehavior>();
    }
    ToolTipBehavior* tip;
};

TEST_F(MessageViewTest, AToolTipShowsItsMessageOnceAndTheCloseButtonHidesIt) {
    testsupport::SetFields(*tip, {{"Message", {{"Flag", "flags/HintShown"}, {"Title", "Psst"}, {"Description", "Tap to shout"}}}});
    tip->Show();
    Step();
    ASSERT_TRUE(Visible("Message"));
    EXPECT_EQ(driver.Text("UI MANAGER/Canvas/Message/Title"), "Psst");
    EXPECT_EQ(driver.Text("UI MANAGER/Canvas/Message/Description"), "Tap to shout");
    // The flag is already set while the message is still open, before the close button is pressed.
    EXPECT_TRUE(Flag("HintShown")->Value());

    ASSERT_TRUE(driver.PressText("OK"));
    StepSeconds(1.0);
    EXPECT_FALSE(Visible("Message"));
    EXPECT_TRUE(tip->Message()->Seen);
    tip->Show();  // already shown once in this save
    Step();
    EXPECT_FALSE(Visible("Message"));
}

TEST_F(MessageViewTest, AMessageWithoutAFlagIsNeverShown) {
    testsupport::SetFields(*tip, {{"Message", {{"Title", "Lost"}}}});
    tip->Show();
    Step();
    EXPECT_FALSE(Visible("Message"));
}

}  // namespace
}  // namespace game
