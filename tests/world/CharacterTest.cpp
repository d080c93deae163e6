/*
 * Tests how a player character reacts: which animator triggers and flags a call sets, which sounds
 * and effects it starts, and when they end. The fixture puts one walking player on flat ground
 * with sound and effects on. A test calls the player, steps time where a delay matters, then reads
 * the animator, the mouth audio, or effects found through the player's children or in the effect
 * manager's pool.
 */
#include "core/effects/VFXManager.h"
#include "core/effects/VFXSpawn.h"
#include "engine/effects/ParticleSystem.h"
#include "progression/customization/CharacterCustomization.h"
#include "support/PlayerWorld.h"
#include "world/character/RandomAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;
using namespace game;

namespace {

class CharacterTest : public playertest::PlayerWorld {
protected:
    CharacterTest() {
        FlatGround();
        SoundAndEffects();
        mover = Walker();
        player = mover->gameObject()->GetComponent<Player>();
        look = player->GetCustomization();
        Step();
    }
    Animator* Anim() const { return player->GetAnimator(); }
    // An empty name takes the look off by setting a null definition. The parameter hides the
    // member of the same name, so the customization is reached through the player.
    void Wear(const std::string& look) {
        player->GetCustomization()->SetCharacterDefinition(look.empty() ? nullptr : Asset<CharacterDefinition>("looks/" + look));
    }
    // Null while the child has spawned nothing. The child itself must exist, as the result of Find
    // is used directly.
    ParticleSystem* Spawned(const char* child) const {
        return player->transform()->Find(child)->gameObject()->GetComponent<VFXSpawn>()->spawnedSystem();
    }
    /// Effects spawned on their own under the effect manager.
    std::vector<ParticleSystem*> LooseEffects() const {
        // Keeps the pool's child order, which lets a test take the newest effect from the back.
        std::vector<ParticleSystem*> found;
        Transform* pool = VFXManager::Instance->transform()->Find("Pool");
        for (int i = 0; i < pool->childCount(); ++i) found.push_back(pool->GetChild(i)->gameObject()->GetComponent<ParticleSystem>());
        return found;
    }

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
    // As a reaction, Talk leaves the animator alone. Speech goes through Talk(bool), which sets a
    // trigger to start and a flag that holds until Talk(false).
    player->Reaction(CharacterReaction::Talk);
    EXPECT_FALSE(Anim()->IsTriggerSet("Talk"));
    EXPECT_FALSE(Anim()->GetBool("Talking"));

    player->Talk(true);
    EXPECT_TRUE(Anim()->IsTriggerSet("Talk"));
    EXPECT_TRUE(Anim()->GetBool("Talking"));
    player->Talk(false);
    EXPECT_FALSE(Anim()->GetBool("Talking"));
}

TEST_F(CharacterTest, LaughingAndTalkingPlayMouthSoundsFromTheWornLook) {
    struct Case {
        const char* look;
        bool laugh;
        const char* clip;
    };
    const Case cases[] = {
        {"Chatty", true, "Giggle"},
        {"Chatty", false, "Chatter"},
        {"Quiet", true, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.look) + (c.laugh ? " laughs" : " talks"));
        Wear(c.look);
        c.laugh ? player->Laugh() : player->Talk(true);
        EXPECT_TRUE(Anim()->IsTriggerSet(c.laugh ? "Laugh" : "Talk"));
        EXPECT_EQ(ClipOf(player->MouthAudio()), c.clip);
        // Long enough for the clips to end, after which the player must no longer hold the
        // finished sound.
        StepSeconds(0.6);
        EXPECT_EQ(player->MouthAudio(), nullptr) << "a mouth sound that ended is forgotten";
        // Laugh and Talk each come twice in the table, so a trigger left set would let the later
        // case pass without its call having set it.
        Anim()->ResetTrigger(c.laugh ? "Laugh" : "Talk");
    }
}

TEST_F(CharacterTest, TwoTalksInARowStopTheFirstMouthSoundBeforeTheSecondStarts) {
    Wear("Chatty");
    player->Talk(true);
    Ref<AudioUtils> first = player->MouthAudio();
    ASSERT_TRUE(first);
    // Takes the number of playing sounds at the moment the first one is recycled. A single 0
    // proves that it was recycled once and that the second had not started; the other order would
    // have recorded 1.
    std::vector<size_t> playingAtRecycle;
    Subscription recycled = first->Recycled.Subscribe([&] { playingAtRecycle.push_back(AudioManager::Instance->activeAudio().size()); });
    player->Talk(true);
    EXPECT_EQ(playingAtRecycle, std::vector<size_t>{0}) << "recycled once, while nothing else played";
    ASSERT_NE(player->MouthAudio(), nullptr);
    EXPECT_EQ(ClipOf(player->MouthAudio()), "Murmur") << "the set never repeats its pick";
    EXPECT_EQ(AudioManager::Instance->activeAudio().size(), 1u);
    EXPECT_EQ(player->MouthAudio()->playCount(), 1);
}

TEST_F(CharacterTest, ThePoofTheAlertAndTheLaughPlayTheirEffectsAndSounds) {
    player->DoPoofEffect();
    ASSERT_NE(Spawned("Poof"), nullptr);
    EXPECT_EQ(Spawned("Poof")->transform()->position(), glm::vec3(0, 1, 0)) << "at the effect's own place";
    player->DoPoofEffect({4, 0, 4});
    EXPECT_EQ(Spawned("Poof")->transform()->position(), glm::vec3(4, 0, 4));
    EXPECT_EQ(Playing("Poof"), 2u);

    player->BadReaction();
    EXPECT_TRUE(Anim()->IsTriggerSet("React Negative"));
    EXPECT_EQ(Playing("Alert"), 1u);
    ParticleSystem* alert = Spawned("Alert");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->transform()->parent(), player->transform()->Find("Head")) << "carried above the head";
    EXPECT_EQ(alert->transform()->position(), glm::vec3(0, 2.5f, 0));

    player->Laugh();
    // The two poofs account for one entry and the laugh's puff for the other. The alert hangs
    // under the head, so it is not in the pool.
    std::vector<ParticleSystem*> loose = LooseEffects();
    ASSERT_EQ(loose.size(), 2u) << "the laugh's puff beside the poof";
    EXPECT_EQ(loose.back()->transform()->position(), glm::vec3(0, 2, 0)) << "at the head";

    testsupport::SetFields(*player, {{"_poofEffect", nullptr}});
    player->DoPoofEffect();
    EXPECT_EQ(Playing("Poof"), 2u) << "no effect, no sound";
}

TEST_F(CharacterTest, ChangingIntoNoOutfitTakesTheCostumeOffHalfASecondLater) {
    auto* costume = ContentStore::Instance().CreateAsset<CharacterDefinition>("Chicken Suit");
    // SetOutfit applies at once, while ChangeOutfit waits 0.5 s, hence the checks at 0.45 s and
    // 0.55 s on either side.
    player->SetOutfit(costume);
    EXPECT_EQ(look->CostumeOverrideDefinition(), costume) << "at once, without effect";
    player->ChangeOutfit(nullptr);
    EXPECT_TRUE(Anim()->IsTriggerSet("Change"));
    StepSeconds(0.45);
    EXPECT_EQ(look->CostumeOverrideDefinition(), costume);
    EXPECT_EQ(Spawned("Poof"), nullptr);
    StepSeconds(0.1);
    EXPECT_EQ(look->CostumeOverrideDefinition(), nullptr);
    EXPECT_NE(Spawned("Poof"), nullptr) << "with its poof";
    EXPECT_EQ(Playing("Poof"), 1u);
    // With no costume on, Outfit falls back to the look's own definition.
    EXPECT_EQ(player->Outfit(), look->GetCharacterDefinition());
}

TEST_F(CharacterTest, ABlockerIsFacedUntilItIsCleared) {
    GameObject* blocker = GameObject::Create("Guard");
    // Lies along +x from the player at the origin, so facing it means a yaw of 90 degrees, counted
    // from +z.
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
    // The states are set after the component was added, so it is switched off and on to go through
    // enabling with the list in place.
    testsupport::SetFields(*random, {{"_states", {"Dizzy"}}});
    random->SetEnabled(false);
    random->SetEnabled(true);
    // -1 lies outside the 0 to 1 range of a pick, so an untouched value can be told from a drawn
    // one.
    Anim()->SetFloat(RandomAnimation::kRandomIndex, -1.0f);
    Anim()->Play("Idle");
    EXPECT_FLOAT_EQ(Anim()->GetFloat(RandomAnimation::kRandomIndex), -1.0f) << "not a listed state";
    Anim()->Play("Dizzy");
    float index = Anim()->GetFloat(RandomAnimation::kRandomIndex);
    EXPECT_GE(index, 0.0f);
    EXPECT_LE(index, 1.0f);
}

}  // namespace
