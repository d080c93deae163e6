/*
 * Checks the view that shows unlocked rewards one at a time. Raising Reward::Unlocked makes the
 * view queue the reward and open; Continue moves on to the next one, or closes the view after the
 * last. The fixture launches the game first, so that the view is there to hear the event. Tests
 * then raise claims, press Continue, let the transitions run and read the widgets by path.
 */
#include "OptionsFixture.h"

#include "core/audio/AudioUtils.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Image.h"
#include "flow/ui/ItemUnlockView.h"
#include "progression/rewards/BoolReward.h"
#include "support/SetFields.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class ItemUnlockViewTest : public flowtest::OptionsTest {
protected:
    ItemUnlockViewTest() { Launch(); }

    // Creates the reward but does not claim it. Description and sprite are derived from the name,
    // so a test can tell which reward is on screen.
    BoolReward* Unlock(const std::string& name, bool showUnlock) {
        auto* reward = Engine().content().CreateAsset<BoolReward>(name);
        testsupport::SetFields(*reward, {{"ShowUnlock", showUnlock}, {"Description", name + " is yours"},
                                         {"Sprite", "items/" + name}});
        return reward;
    }
    /// What a claimed reward raises.
    static void Claim(Reward* reward) { Reward::Unlocked.Raise(reward); }
    std::string Shown(const std::string& part) { return driver.Text("UI MANAGER/Canvas/ItemUnlockView/" + part); }
    ItemUnlockView& View() { return *driver.Find("UI MANAGER/Canvas/ItemUnlockView")->GetComponent<ItemUnlockView>(); }
    // Sees only the sounds active at this moment, so it has to be asked soon after the view opens.
    bool PlayedFanfare() {
        for (const auto& handle : Audio().activeAudio()) {
            if (handle && handle->audioSource()->clip() && handle->audioSource()->clip()->name() == "Fanfare") return true;
        }
        return false;
    }
};

TEST_F(ItemUnlockViewTest, RewardsUnlockedTogetherAreShownOneAfterAnotherAndEachOnce) {
    BoolReward* hat = Unlock("Hat", true);
    BoolReward* cape = Unlock("Cape", true);
    // Four claims leave two entries: Coins has ShowUnlock off, and the second Hat is already
    // waiting.
    Claim(hat);
    Claim(Unlock("Coins", false));
    Claim(cape);
    Claim(hat);
    ASSERT_EQ(View().rewards().size(), 2u);
    StepSeconds(0.4);
    ASSERT_TRUE(Visible("ItemUnlockView"));
    EXPECT_TRUE(PlayedFanfare());
    EXPECT_EQ(Shown("Name"), "Hat");
    EXPECT_EQ(Shown("Description"), "Hat is yours");
    EXPECT_EQ(driver.Find("UI MANAGER/Canvas/ItemUnlockView/Picture")->GetComponent<engine::Image>()->sprite(), "items/Hat");

    Press("ItemUnlockView/Continue");
    // The next reward appears at once in the view that is still open; only opening and closing
    // need time to pass.
    EXPECT_EQ(Shown("Name"), "Cape");
    StepSeconds(0.4);
    EXPECT_TRUE(Visible("ItemUnlockView"));
    Press("ItemUnlockView/Continue");
    StepSeconds(0.4);
    EXPECT_FALSE(Visible("ItemUnlockView"));
    EXPECT_TRUE(View().rewards().empty());
    View().Hide();  // nothing showing: nothing to close
    EXPECT_TRUE(View().rewards().empty());
}

TEST_F(ItemUnlockViewTest, EachShownRewardAndTheCloseSpinTheRays) {
    std::vector<std::string> states;
    auto* rays = driver.Find("UI MANAGER/Canvas/ItemUnlockView/Rays")->GetComponent<engine::Animator>();
    auto subscription = rays->stateEntered.Subscribe([&](const std::string& state) { states.push_back(state); });
    Claim(Unlock("Hat", true));
    StepSeconds(1.0);
    Press("ItemUnlockView/Continue");
    StepSeconds(1.0);
    // One burst for the single reward shown and one for the close.
    EXPECT_EQ(std::count(states.begin(), states.end(), "Burst"), 2);
}

}  // namespace
}  // namespace game
