/*
 * Tests two player abilities in scenes built by code: carrying items in a row of slots, and a
 * shout that scares what stands near. Each has a fixture derived from PlayerWorld whose
 * constructor wires the scene, so a test body just calls the component, steps frames and reads the
 * outcome. Two small components defined here play the carried item and the scared target. Scene
 * parts refer to each other by name path, so names in the JSON and in the lookups must agree.
 */
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "flow/minigame/MinigameManager.h"
#include "support/ContentSnippet.h"
#include "support/GameRoot.h"
#include "support/PlayerWorld.h"
#include "support/SetFields.h"
#include "engine/core/Find.h"
#include "engine/physics/SphereCollider.h"
#include "world/interaction/IScare.h"
#include "world/interaction/InteractionManager.h"
#include "world/interaction/Shout.h"
#include "world/throwing/IPickUpItem.h"
#include "world/throwing/PickUpItemHolder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using namespace game;

namespace {

/// A box to carry, slowing its carrier by its modifier.
class Parcel : public Component, public IPickUpItem {
public:
    AwardPoints Score() const override { return AwardPoints::AddMinor; }
    Transform* PickUpTransform() const override { return transform(); }
    GameObject* PickUpObject() const override { return gameObject(); }
    const game::Modifier& Modifier() const override { return _modifier; }

    // Lets the JSON in MakeParcel reach _modifier by name; the base fields are listed first.
    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_modifier", _modifier);
    }

private:
    game::Modifier _modifier;
};
ENGINE_COMPONENT(Parcel);

/// Something a shout scares, keeping who scared it.
class Pigeon : public Component, public IScare {
public:
    std::vector<Transform*> scaredBy;
    // Shared by all pigeons, so it shows the order across targets, which the per-pigeon scaredBy
    // cannot. It outlives a test and holds raw pointers, hence the clearing in ShoutTest's
    // constructor.
    static inline std::vector<Pigeon*> order;
    void Scare(Transform* target) override {
        scaredBy.push_back(target);
        order.push_back(this);
    }
};
ENGINE_COMPONENT(Pigeon);

class CarryTest : public playertest::PlayerWorld {
protected:
    // The slots are made and parented before the holder's fields are set, because those fields
    // name them by path under the walker. The closing Step lets a frame pass before a test uses
    // the holder.
    CarryTest() {
        FlatGround();
        walker = Walker();
        holder = walker->gameObject()->AddComponent<PickUpItemHolder>();
        for (int i = 0; i < 3; ++i) {
            GameObject* slot = GameObject::Create("Slot " + std::to_string(i));
            slot->transform()->SetParent(walker->transform(), false);
            slot->transform()->SetLocalPosition({0, 1.0f + 0.5f * i, 0.5f});
            slots.push_back(slot->transform());
        }
        nlohmann::json paths = nlohmann::json::array();
        // Gives the walker's name followed by, for example, /Slot 0:Transform. The order of this
        // list is the order in which the tests expect the slots to fill.
        for (Transform* slot : slots)
            paths.push_back(walker->gameObject()->name() + "/" + slot->gameObject()->name() + ":Transform");
        testsupport::SetFields(*holder, {{"_holders", paths}});
        Step();
    }
    // The outer _modifier is the parcel's field, the inner one a field inside game::Modifier. The
    // default of 0 adds nothing, so such a parcel does not slow its carrier.
    static Parcel* MakeParcel(const std::string& name, float modifier = 0.0f) {
        return testsupport::BuildWith<Parcel>(name, {{"type", "Parcel"}, {"_modifier", {{"_modifier", modifier}}}});
    }
    float SpeedFactor() const { return walker->SpeedModifier().Value(); }
    Animator* WalkerAnimator() const { return walker->gameObject()->GetComponent<Animator>(); }

    BaseMovement* walker = nullptr;
    PickUpItemHolder* holder = nullptr;
    std::vector<Transform*> slots;
};

TEST_F(CarryTest, PickUpsFillTheSlotsInOrderAndAHandedOverItemFreesItsSlot) {
    ASSERT_EQ(holder->MaxCarryAmount(), 3);
    Parcel* a = MakeParcel("A");
    Parcel* b = MakeParcel("B");
    Parcel* c = MakeParcel("C");
    for (Parcel* p : {a, b, c}) EXPECT_TRUE(holder->PickUp(p));
    EXPECT_EQ(a->transform()->parent(), slots[0]);
    EXPECT_EQ(b->transform()->parent(), slots[1]);
    EXPECT_EQ(c->transform()->parent(), slots[2]);
    // Zero in local space means the item sits exactly on its slot instead of keeping its old
    // place.
    EXPECT_EQ(c->transform()->localPosition(), glm::vec3(0.0f));
    EXPECT_TRUE(WalkerAnimator()->GetBool("Carry"));

    EXPECT_FALSE(holder->PickUp(MakeParcel("D"))) << "every slot is taken";
    EXPECT_EQ(holder->PickUpItems().size(), 3u);

    // Taking an item removes it from the list and frees its slot but does not reparent it. The
    // later items keep slots 1 and 2 and do not move down.
    EXPECT_EQ(holder->TakeItem(), a) << "the oldest goes first";
    EXPECT_EQ(holder->SlotOf(b), 1);
    EXPECT_EQ(holder->SlotOf(c), 2);
    EXPECT_EQ(a->transform()->parent(), slots[0]) << "it waits in its slot until moved";

    Parcel* e = MakeParcel("E");
    EXPECT_TRUE(holder->PickUp(e));
    EXPECT_EQ(e->transform()->parent(), slots[0]) << "the freed slot, not the one B or C sits in";
    // The list keeps pick-up order, not slot order: by slot the items would read e, b, c.
    EXPECT_EQ(holder->PickUpItems(), (std::vector<IPickUpItem*>{b, c, e}));
}

// Covers both ways of being empty, never filled and emptied by taking; TakeItem returns null in
// either.
TEST_F(CarryTest, AnEmptyHolderHandsOverNothingAndDropsTheCarryFlagWithItsLastItem) {
    EXPECT_EQ(holder->TakeItem(), nullptr);
    holder->PickUp(MakeParcel("A"));
    holder->TakeItem();
    EXPECT_FALSE(WalkerAnimator()->GetBool("Carry"));
    EXPECT_EQ(holder->TakeItem(), nullptr);
}

TEST_F(CarryTest, CarriedItemsSlowTheCarrierUntilHandedOver) {
    holder->PickUp(MakeParcel("A", -0.3f));
    holder->PickUp(MakeParcel("B", -0.3f));
    // Modifiers add up: 1 - 0.3 - 0.3 = 0.4, whereas multiplying two factors of 0.7 would give
    // 0.49.
    EXPECT_NEAR(SpeedFactor(), 0.4f, 1e-5f);
    holder->TakeItem();
    EXPECT_NEAR(SpeedFactor(), 0.7f, 1e-5f);
}

TEST_F(CarryTest, AFinishedRunEmptiesTheSlotsButLeavesTheSpeedModifiers) {
    holder->PickUp(MakeParcel("A", -0.3f));
    holder->PickUp(MakeParcel("B", -0.3f));
    MinigameManager::OnComplete.Raise();
    EXPECT_TRUE(holder->PickUpItems().empty());
    EXPECT_FALSE(WalkerAnimator()->GetBool("Carry"));
    EXPECT_NEAR(SpeedFactor(), 0.4f, 1e-5f) << "the next intro's reset removes them";
}

// Both cases share one walker, so each has to end with the factor back at 1.0 or the next would
// start from a wrong base.
TEST_F(CarryTest, ADestroyedItemTakesItsSpeedModifierWithIt) {
    struct Case {
        const char* name;
        bool runFinishedFirst;
    };
    for (const Case& c : {Case{"while carried", false}, Case{"after a finished run emptied the slots", true}}) {
        SCOPED_TRACE(c.name);
        Parcel* kept = MakeParcel("Kept", -0.3f);
        Parcel* gone = MakeParcel("Gone", -0.3f);
        holder->PickUp(kept);
        holder->PickUp(gone);
        if (c.runFinishedFirst) MinigameManager::OnComplete.Raise();
        // Frames follow the Destroy before the factor is read, so the removal can reach the
        // walker's modifiers.
        Object::Destroy(gone->gameObject());
        Step(2);
        EXPECT_NEAR(SpeedFactor(), 0.7f, 1e-5f) << "only the item still there slows the carrier";
        // In the other case the finished run has already emptied the list, so there is nothing to
        // compare.
        if (!c.runFinishedFirst) EXPECT_EQ(holder->PickUpItems(), (std::vector<IPickUpItem*>{kept}));
        Object::Destroy(kept->gameObject());
        holder->Reset();
        Step(2);
        EXPECT_NEAR(SpeedFactor(), 1.0f, 1e-5f);
    }
}

class ShoutTest : public playertest::PlayerWorld {
protected:
    // Builds the canvas before the shouter, whose fields point into it by path. Clearing the
    // static list drops the pigeons of an earlier test.
    ShoutTest() {
        manager = testsupport::MakeGameRoot({"InteractionManager"})->GetComponentInChildren<InteractionManager>();
        Pigeon::order.clear();
        // Starts inactive, so a test can tell that the shout switched it on.
        nlohmann::json ring = {{"name", "Ring"},
                               {"active", false},
                               {"components", nlohmann::json::array({{{"type", "RectTransform"}}, {{"type", "CanvasGroup"}}})}};
        canvas = testsupport::BuildFromJson(
            {{"name", "Canvas"},
             {"components", nlohmann::json::array({{{"type", "RectTransform"}}, {{"type", "Canvas"}}})},
             {"children", nlohmann::json::array({ring})}});
        // The _radius of 100 sets how far the ring grows on screen. It is separate from the
        // trigger sphere's radius of 3 below, which decides who is in range.
        nlohmann::json shoutFields = {{"type", "Shout"},
                                      {"_interactionType", "interaction/Shout"},
                                      {"Cooldown", 2.0},
                                      {"_radius", 100.0},
                                      {"_shoutUI", "Canvas/Ring:RectTransform"},
                                      {"_canvasGroup", "Canvas/Ring:CanvasGroup"},
                                      {"_shoutSFX", "audio/sfx/Poof"},
                                      {"_particle", "Shouter/Burst"}};
        nlohmann::json burst = {{"name", "Burst"}, {"active", false}};
        testsupport::BuildFromJson(
            {{"name", "Shouter"},
             {"components", nlohmann::json::array({{{"type", "SphereCollider"}, {"_isTrigger", true}, {"_radius", 3.0}},
                                                   {{"type", "Rigidbody"}, {"_isKinematic", true}, {"_useGravity", false}},
                                                   shoutFields})},
             {"children", nlohmann::json::array({burst})}});
        shout = FindObjectOfType<Shout>();
    }
    static Pigeon* MakePigeon(const std::string& name, const glm::vec3& at) {
        return testsupport::BuildFromJson<Pigeon>(
            {{"name", name},
             {"position", {at.x, at.y, at.z}},
             {"components", nlohmann::json::array({{{"type", "SphereCollider"}, {"_radius", 0.3}},
                                                   {{"type", "Rigidbody"}, {"_isKinematic", true}},
                                                   {{"type", "Pigeon"}}})}});
    }
    InteractionManager* manager = nullptr;
    GameObject* canvas = nullptr;
    Shout* shout = nullptr;
};

TEST_F(ShoutTest, ItIsOfferedFromTheSecondFrameAndScaresEveryListedTargetInOrder) {
    SoundAndEffects();
    // Distances 1 and 2 lie inside the trigger radius of 3, and 10 lies well outside. Near is
    // built before Far, which is also the order expected in the list.
    Pigeon* near = MakePigeon("Near", {1, 0, 0});
    Pigeon* far = MakePigeon("Far", {0, 0, 2});
    Pigeon* away = MakePigeon("Away", {10, 0, 0});
    Step();
    EXPECT_EQ(manager->Current(), nullptr);
    Step();
    EXPECT_EQ(manager->Current(), shout);
    EXPECT_EQ(shout->TargetsInRange(), (std::vector<IScare*>{near, far}));

    shout->Action();
    EXPECT_EQ(Pigeon::order, (std::vector<Pigeon*>{near, far}));
    // A single entry shows that one shout scares a target once; what the target receives is the
    // shouter's own transform.
    EXPECT_EQ(near->scaredBy, (std::vector<Transform*>{shout->transform()}));
    EXPECT_TRUE(away->scaredBy.empty());
    EXPECT_TRUE(shout->OnCooldown());
}

TEST_F(ShoutTest, WithNothingInRangeTheRingTheSoundAndTheEffectStillPlayAndTheCooldownStarts) {
    SoundAndEffects();
    Step(3);
    GameObject* ring = canvas->transform()->Find("Ring")->gameObject();
    auto* group = ring->GetComponent<CanvasGroup>();
    // Set to 0 beforehand, so the 1 read after Action has to come from the shout.
    group->SetAlpha(0.0f);
    shout->Action();
    EXPECT_TRUE(ring->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    GameObject* burst = shout->transform()->Find("Burst")->gameObject();
    EXPECT_TRUE(burst->activeSelf());
    EXPECT_EQ(Playing("Poof"), 1u);
    EXPECT_TRUE(shout->OnCooldown());
    // Just past the growth, to 2 x 100 = 200. The later waits bring the total to 0.56 s for the
    // fade and 1.56 s for the effect.
    StepSeconds(0.31);
    EXPECT_NEAR(ring->GetComponent<RectTransform>()->sizeDelta().x, 200.0f, 1e-3f) << "grown to twice the radius";
    StepSeconds(0.25);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f) << "then faded";
    StepSeconds(1.0);
    EXPECT_FALSE(burst->activeSelf()) << "the effect shows for 1.5 s";
}

TEST_F(ShoutTest, AScareableThingThatEntersTwiceWithoutLeavingIsListedOnce) {
    Pigeon* p = MakePigeon("Twice", {1, 0, 0});
    // A second collider on the same object enters as well.
    auto* second = p->gameObject()->AddComponent<SphereCollider>();
    // With radii 0.3 and 0.5 at distance 1, both colliders lie inside the trigger, so one pigeon
    // enters through two of them.
    second->SetRadius(0.5f);
    Step(2);
    EXPECT_EQ(shout->TargetsInRange().size(), 1u);
    // Takes both colliders out together; the doubled entry must not leave the pigeon listed.
    p->transform()->SetPosition({20, 0, 0});
    Step(2);
    EXPECT_TRUE(shout->TargetsInRange().empty());
}

}  // namespace
