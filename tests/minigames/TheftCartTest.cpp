/*
 * Builds a walker and two carts from JSON, steals the carts through Action and checks where the
 * walker ends up and what each cart hangs on. The first stolen cart is parented to the player and
 * the next to the cart before it. The chain lives in the statics CurrentCart and CartsDocked,
 * which outlast a single test, so they must empty when their carts are destroyed.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "minigames/grocery_cart_racer/TheftCart.h"
#include "support/ContentSnippet.h"
#include "support/PlayerWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace minigametest {
namespace {

using game::TheftCart;

/// A walker on flat ground beside two parked carts, each with its handle one unit behind it.
class TheftCartTest : public playertest::PlayerWorld {
protected:
    TheftCartTest() {
        FlatGround();
        player = Walker({0, 0, 0});
        first = Cart("Cart A", {0, 0, 4});
        second = Cart("Cart B", {3, 0, 4});
        // One step lets the new objects start before a test acts on them.
        Step();
    }

    // The handle and trigger are looked up by the cart's name, so two carts in one scene need
    // different names.
    static TheftCart* Cart(const std::string& name, const glm::vec3& at) {
        return testsupport::BuildFromJson<TheftCart>(
            {{"name", name},
             {"position", {at.x, at.y, at.z}},
             {"components",
              {{{"type", "BoxCollider"}, {"_isTrigger", true}, {"_size", {1, 1, 1}}},
               {{"type", "TheftCart"}, {"_handles", name + "/Handle:Transform"}, {"_trigger", name + ":BoxCollider"}}}},
             {"children", {{{"name", "Handle"}, {"position", {0, 0, -1}}}}}});
    }
    /// Steps until the cart is stolen (or the time is up).
    bool StepUntilStolen(TheftCart* cart) {
        // Gives the walk up to ten seconds at sixty steps a second.
        for (int i = 0; i < 60 * 10 && !cart->Stolen; ++i) Step();
        return cart->Stolen;
    }

    game::BaseMovement* player = nullptr;
    TheftCart* first = nullptr;
    TheftCart* second = nullptr;
};

TEST_F(TheftCartTest, StolenCartsChainOnePastTheOtherAtTheirHandles) {
    first->Action();
    ASSERT_TRUE(StepUntilStolen(first));
    EXPECT_EQ(At(player), glm::vec3(0, 0, 3)) << "on the first handle, once over";
    EXPECT_EQ(first->transform()->parent(), player->transform());
    EXPECT_EQ(TheftCart::CurrentCart.Get(), first);

    // The second handle stands at z = 4 - 1 = 3. One cart is already held, so the walker stops one
    // handle length further back, at z = 2.
    second->Action();
    ASSERT_TRUE(StepUntilStolen(second));
    EXPECT_EQ(At(player), glm::vec3(3, 0, 2)) << "the second handle is two handles back, one for each cart held";
    EXPECT_EQ(second->transform()->parent(), first->transform()) << "the chain's end takes it";
    EXPECT_EQ(TheftCart::CurrentCart.Get(), second);
    ASSERT_EQ(TheftCart::CartsDocked.size(), 2u);
}

TEST_F(TheftCartTest, TheChainGoesWithItsCartsSoANewSceneStartsWithNone) {
    first->Action();
    ASSERT_TRUE(StepUntilStolen(first));
    ASSERT_EQ(TheftCart::CartsDocked.size(), 1u);
    engine::Object::Destroy(first->gameObject());
    // The destroyed cart leaves the chain by the end of this step.
    Step();
    EXPECT_TRUE(TheftCart::CartsDocked.empty());
    EXPECT_FALSE(TheftCart::CurrentCart);
}

}  // namespace
}  // namespace minigametest
