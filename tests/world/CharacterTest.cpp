#include "progression/customization/CharacterCustomization.h"
#include "support/PlayerWorld.h"
#include "world/character/RandomAnimation.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace game;

namespace {

class CharacterTest : public playertest::PlayerWorld {
protected:
    CharacterTest() {
        FlatGround();
        mover = Walker();
        player = mover->gameObject()->GetComponent<Player>();
        look = player->GetCustomization();
        Step();
    }
    Animator* Anim() const { return player->GetAnimator(); }

    BaseMovement* mover;
    Player* player;
    CharacterCustomization* look;
};

TEST_F(CharacterTest, ReactionsPlayTheirTriggersAndTalkIsLeftToConversations) {
    struct Case {
        CharacterReaction reaction;
        const char* trigger;
    };
    for (const Case& c : {Case{CharacterReaction::Laugh, "Laugh"}, Case{CharacterReaction::ReactPositive, "React Positive"},
                          Case{CharacterReaction::ReactNegative, "React Negative"}}) {
        SCOPED_TRACE(c.trigger);
        player->Reaction(c.reaction);
        EXPECT_TRUE(Anim()->IsTriggerSet(c.trigger));
        Anim()->ResetTrigger(c.trigger);
    }
    player->Reaction(CharacterReaction::Talk);
    EXPECT_FALSE(Anim()->IsTriggerSet("Talk"));
    EXPECT_FALSE(Anim()->GetBool("Talking"));

    player->Talk(true);
    EXPECT_TRUE(Anim()->IsTriggerSet("Talk"));
    EXPECT_TRUE(Anim()->GetBool("Talking"));
    player->Talk(false);
    EXPECT_FALSE(Anim()->GetBool("Talking"));
}

TEST_F(CharacterTest, ChangingIntoNoOutfitTakesTheCostumeOffHalfASecondLater) {
    auto* costume = ContentStore::Instance().CreateAsset<CharacterDefinition>("Chicken Suit");
    player->SetOutfit(costume);
    EXPECT_EQ(look->Shown(), costume) << "at once, without effect";
    player->ChangeOutfit(nullptr);
    EXPECT_TRUE(Anim()->IsTriggerSet("Change"));
    StepSeconds(0.45);
    EXPECT_EQ(look->CostumeOverrideDefinition(), costume);
    StepSeconds(0.1);
    EXPECT_EQ(look->CostumeOverrideDefinition(), nullptr);
    EXPECT_EQ(look->Shown(), nullptr);
}

TEST_F(CharacterTest, ABlockerIsFacedUntilItIsCleared) {
    GameObject* blocker = GameObject::Create("Guard");
    blocker->transform()->SetPosition({5, 0, 0});
    player->Blocking(blocker->transform());
    EXPECT_TRUE(Anim()->GetBool("Block"));
    StepSeconds(1.0);
    EXPECT_NEAR(mover->transform()->eulerAngles().y, 90.0f, 1.0f);
    player->Blocking(nullptr);
    EXPECT_FALSE(Anim()->GetBool("Block"));
}

TEST_F(CharacterTest, AStateCarryingTheRandomPickSetsANewIndexOnEveryEntry) {
    auto* random = player->gameObject()->AddComponent<RandomAnimation>();
    testsupport::SetFields(*random, {{"_states", {"Dizzy"}}});
    random->SetEnabled(false);
    random->SetEnabled(true);
    Anim()->SetFloat(RandomAnimation::kRandomIndex, -1.0f);
    Anim()->Play("Idle");
    EXPECT_FLOAT_EQ(Anim()->GetFloat(RandomAnimation::kRandomIndex), -1.0f) << "not a listed state";
    Anim()->Play("Dizzy");
    float index = Anim()->GetFloat(RandomAnimation::kRandomIndex);
    EXPECT_GE(index, 0.0f);
    EXPECT_LE(index, 1.0f);
}

}  // namespace
