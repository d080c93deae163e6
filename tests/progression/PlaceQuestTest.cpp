/*
 * Puts a guard with a PlaceQuest and a player into a flat world and checks when the guard notices
 * the player, when the placing spot shows and when the props appear. The player stays 2 units away
 * within a range of 3, so distance does not decide the outcome; the movement config and the
 * condition flag do. The test changes one input at a time and calls Step so that the guard looks
 * again before the result is read.
 */
#include "core/flags/BoolGameFlag.h"
#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "progression/quests/PlaceQuest.h"
#include "support/ContentSnippet.h"
#include "support/GameRoot.h"
#include "support/PlayerWorld.h"
#include "world/character/MovementConfig.h"

#include <gtest/gtest.h>

using namespace game;
using Json = nlohmann::json;

namespace {

/// A guard at the origin watching 3 units around it, its placing spot and the placed props;
/// the walker stands inside the range.
class PlaceQuestTest : public playertest::PlayerWorld {
protected:
    PlaceQuestTest() {
        FlatGround();
        condition = Engine().content().CreateAsset<BoolGameFlag>("Distracted", {"default"});
        placed = Engine().content().CreateAsset<BoolGameFlag>("WigPlaced", {"default"});
        auto& content = Engine().content();
        // The configs below name these movement types, so the types are created first. The Sneak
        // move type belongs to the config the test binds when the player should go unseen.
        content.CreateAsset<MovementType>("Tiptoe", {}, {{"_moveType", "Sneak"}, {"_speed", 1.0f}});
        content.CreateAsset<MovementType>("Stroll", {}, {{"_moveType", "Default"}, {"_speed", 2.0f}});
        sneak = content.CreateAsset<MovementConfig>("Sneaking", {}, {{"_baseMovement", "Tiptoe"}});
        walk = content.CreateAsset<MovementConfig>("Walking", {}, {{"_baseMovement", "Stroll"}});
        testsupport::MakeBoundFlags();
        // The player stands on the x axis while the guard starts out facing along z, so a turn
        // towards the player shows up as a forward.x near 1.
        player = Walker({2, 0, 0});
        player->BindConfig(walk);
        // The spot is built inactive, but the wig and the mower are not. When the test finds those
        // two hidden, the quest has hidden them.
        spot = testsupport::BuildFromJson({{"name", "Spot"}, {"active", false}});
        wig = testsupport::BuildFromJson({{"name", "Wig"}});
        mower = testsupport::BuildFromJson({{"name", "Mower"}});
        // The quest finds its objects by name, so the player, the spot and both props have to be
        // built before the guard.
        const Json placeQuest = {{"type", "PlaceQuest"},
                                 {"_player", player->gameObject()->name() + ":BaseMovement"},
                                 {"_placeTrigger", "Spot"},
                                 {"_detectRange", 3.0f},
                                 {"_condition", "Distracted"},
                                 {"_animator", ".:Animator"},
                                 {"_objective", "WigPlaced"},
                                 {"_wig", "Wig"},
                                 {"_tobbinsMower", "Mower"}};
        guard = testsupport::BuildFromJson<PlaceQuest>(
            {{"name", "Guard"}, {"components", Json::array({{{"type", "Animator"}}, placeQuest})}});
        Step();
    }
    bool Shown(const char* name) const {
        const std::string which = name;
        // Any name other than Spot or Wig ends up at the mower, so pass one of the three names
        // exactly.
        return (which == "Spot" ? spot : which == "Wig" ? wig : mower)->activeSelf();
    }

    BoolGameFlag* condition = nullptr;
    BoolGameFlag* placed = nullptr;
    MovementConfig* sneak = nullptr;
    MovementConfig* walk = nullptr;
    BaseMovement* player = nullptr;
    PlaceQuest* guard = nullptr;
    engine::GameObject* spot = nullptr;
    engine::GameObject* wig = nullptr;
    engine::GameObject* mower = nullptr;
};

TEST_F(PlaceQuestTest, ASneakingPlayerIsNoticedUntilTheConditionHoldsAndThenFindsTheSpot) {
    EXPECT_FALSE(Shown("Wig")) << "the props wait for the objective";
    EXPECT_FALSE(Shown("Mower"));
    player->BindConfig(sneak);
    Step();
    EXPECT_TRUE(guard->Detected()) << "sneaking does not help while the condition is false";
    EXPECT_FALSE(Shown("Spot"));
    // From (0,0,0) to (2,0,0) the unit direction is (1,0,0), which is where the 1.0 comes from.
    EXPECT_NEAR(guard->transform()->forward().x, 1.0f, 1e-4f) << "it turns to the player";

    condition->Set(true);
    Step();
    EXPECT_TRUE(Shown("Spot"));
    // The condition still holds here, so this shows that it is not enough alone: the player must
    // be sneaking as well.
    player->BindConfig(walk);
    Step();
    EXPECT_FALSE(Shown("Spot")) << "a player who stops sneaking is seen again";
    // The objective flag is set directly, without anything being placed, so the props follow the
    // flag and not the act of placing.
    placed->Set(true);
    Step();
    EXPECT_TRUE(Shown("Wig"));
    EXPECT_TRUE(Shown("Mower"));
    // No Step follows, so Reset has to restore the pose at once.
    guard->Reset();
    EXPECT_NEAR(guard->transform()->forward().z, 1.0f, 1e-4f) << "back to the pose it started with";
}

}  // namespace
