/*
 * Tests gates, hatches, doors and chests from the player's entry to the opened state, with flags
 * standing for keys, coins and the record of having been opened. The fixture creates the flags,
 * the interaction manager and a player far away; Make builds an openable at the origin with its
 * marker, and Enter and Leave warp the player in and out. An opening passes through an optional
 * walk to a target and a timed hold that fills the marker's ring, so tests either step for a set
 * time or wait with OpensWithin. For a chest the opening and the reward are separate steps, and
 * ChestOpen is called by hand where the animation would call it.
 */
#include "core/flags/BoolGameFlag.h"
#include "core/flags/FlagManager.h"
#include "core/flags/IntGameFlag.h"
#include "core/flags/StringGameFlag.h"
#include "engine/Log.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "progression/currency/CurrencyDisplay.h"
#include "progression/rewards/IntReward.h"
#include "support/ContentSnippet.h"
#include "support/GameRoot.h"
#include "support/PlayerWorld.h"
#include "world/character/MoveTransition.h"
#include "world/interaction/InteractionManager.h"
#include "world/markers/WaypointEntity.h"
#include "world/openables/Chest.h"
#include "world/openables/Door.h"
#include "world/openables/Openable.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using namespace game;

namespace {

/// A walker tagged Player far off, the interaction manager, the key flags and a gate spot:
/// each openable stands at the origin in a 2 x 2 x 2 trigger box with its marker apart.
class OpenableTest : public playertest::PlayerWorld {
protected:
    // The step length used after a warp, so Enter's three steps make 0.06 seconds.
    static constexpr float kFixed = 0.02f;

    // The flags are created before MakeBoundFlags runs, and the manager's instance is read only
    // after the call that names it, so the order of these lines matters.
    OpenableTest() {
        FlatGround();
        key = Flag<BoolGameFlag>("Key");
        keys = Flag<IntGameFlag>("Keys");
        password = Flag<StringGameFlag>("Password");
        opened = Flag<BoolGameFlag>("GateOpened");
        coins = Flag<IntGameFlag>("Coins");
        testsupport::MakeBoundFlags({"InteractionManager"});
        interactions = InteractionManager::Instance.Get();
        mover = Walker(kAway);
        player = mover->gameObject()->GetComponent<Player>();
        spot = GameObject::Create("Spot")->transform();
        spot->SetPosition({0.5f, 0, 0});
        Step();
    }

    // Openables find a flag by its name in their JSON fields, so the names passed by the
    // constructor must match those written in the tests.
    template <class T>
    T* Flag(const std::string& name) {
        return Engine().content().CreateAsset<T>(name, {"default"});
    }

    /// The component on a fresh object at the origin, its fields set before it wakes; the marker
    /// is "<name> Marker".
    template <class T>
    T* Make(const std::string& name, nlohmann::json fields = nlohmann::json::object()) {
        // The marker is built first because the openable refers to it by name and needs it to
        // exist when its own fields are read.
        testsupport::BuildWith<WaypointEntity>(name + " Marker");
        fields["type"] = testsupport::TypeName(typeid(T));
        // A type not derived from Openable gets no marker reference, though the marker object is
        // still made.
        if constexpr (std::is_base_of_v<Openable, T>) fields["_waypoint"] = name + " Marker:WaypointEntity";
        return testsupport::BuildFromJson<T>(
            {{"name", name},
             {"position", {0, 1, 0}},
             {"components", {{{"type", "BoxCollider"}, {"_size", {2, 2, 2}}}, {{"type", "Animator"}}, fields}}});
    }
    static WaypointEntity* MarkerOf(const Openable* openable) { return openable->WaypointEntity(); }
    // This reads the animator, not the openable's own state, so tests can check that the two
    // agree.
    static bool AnimatedOpen(const Component* c) { return c->gameObject()->GetComponent<Animator>()->GetBool("Open"); }

    void Enter(const glm::vec3& at = {0, 0, 0}) {
        mover->Agent()->Warp(at);
        Step(3, kFixed);
    }
    void Leave() { Enter(kAway); }
    /// Steps until it is open, for at most the seconds; true when it opened.
    bool OpensWithin(const Openable* openable, double seconds) {
        // The division is cut to whole frames, so the wait is never longer than asked.
        return StepUntil([&] { return openable->IsOpen(); }, static_cast<int>(seconds / kFrame));
    }
    // The whole list is searched, not just the current entry, because an interaction can be
    // offered without being the one on top.
    bool Offered(IInteraction* interaction) {
        for (IInteraction* offered : interactions->Interactions())
            if (offered == interaction) return true;
        return false;
    }

    // Thirty units from the origin is far outside every box made here, so the player starts
    // outside and Leave ends there.
    static constexpr glm::vec3 kAway{0, 0, 30};

    BoolGameFlag* key = nullptr;
    IntGameFlag* keys = nullptr;
    StringGameFlag* password = nullptr;
    BoolGameFlag* opened = nullptr;
    IntGameFlag* coins = nullptr;
    InteractionManager* interactions = nullptr;
    BaseMovement* mover = nullptr;
    Player* player = nullptr;
    Transform* spot = nullptr;
};

TEST_F(OpenableTest, KeysDecideTheIconWhetherThePlayerGetsInAndWhatIsUsedUp) {
    struct Case {
        const char* name;
        const char* keyFlag;
        int held;  // keys held; 0 or 1 for the bool key
        int keysRequired;
        bool consume;
        bool opens;
        int left;
    };
    // held is the number of keys before the visit and left the number after it. In the row with
    // three keys of which two are needed, 3 - 2 = 1 stays; in the row with one key of two nothing
    // is taken, because a failed try uses up nothing.
    const Case cases[] = {
        {"bool key kept", "Key", 1, 1, false, true, 1},
        {"bool key used up", "Key", 1, 1, true, true, 0},
        {"bool key missing", "Key", 0, 1, true, false, 0},
        {"two of three keys used", "Keys", 3, 2, true, true, 1},
        {"one key of two", "Keys", 1, 2, true, false, 1},
        {"two keys kept", "Keys", 2, 2, false, true, 2},
        {"a text flag is no key", "Password", 1, 1, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both key flags are set in each case, and keyFlag decides which one the gate reads. With
        // three held the bool key is false, which does not matter as that row uses the counted
        // one.
        key->Set(c.held == 1);
        keys->Set(c.held);
        password->Set("swordfish");
        auto* gate = Make<Openable>("Gate", {{"_keyRequired", true},
                                             {"KeyFlag", c.keyFlag},
                                             {"_keysRquired", c.keysRequired},
                                             {"_consumeKeys", c.consume},
                                             {"_lockedWaypointIcon", "padlock"},
                                             {"_unlockedWaypointIcon", "open padlock"}});
        Step();
        // Holding the key does not unlock the gate by itself: the lock opens on the visit, while
        // the icon already shows whether the visit will succeed.
        EXPECT_TRUE(gate->Locked());
        EXPECT_EQ(MarkerOf(gate)->Icon(), c.opens ? "open padlock" : "padlock");

        Enter();
        EXPECT_EQ(OpensWithin(gate, 3), c.opens);
        EXPECT_EQ(gate->Locked(), !c.opens);
        // Brings both kinds of key to one number: the counter's value, or 1 and 0 for the bool.
        // The text flag has no such number and is left out of the check.
        const int left = std::string(c.keyFlag) == "Keys" ? keys->Value() : key->Value() ? 1 : 0;
        if (std::string(c.keyFlag) != "Password") EXPECT_EQ(left, c.left);
        // Using up the last key turns the icon back to the closed padlock even though this gate is
        // now open, because the icon depends on the flag and not on the lock.
        if (c.opens && c.left == 0) EXPECT_EQ(MarkerOf(gate)->Icon(), "padlock") << "the marker follows the key flag";

        // The next case uses the same two names, so the old gate and marker are removed, and a
        // step run, before new ones are looked up by name.
        Leave();
        Object::Destroy(gate->gameObject());
        Object::Destroy(MarkerOf(gate)->gameObject());
        Step();
    }
}

TEST_F(OpenableTest, TheHoldFillsTheRingOverItsDurationOnGameTimeAndASecondActionRestartsIt) {
    auto* chestLid = Make<Openable>("Lid", {{"_requireInteraction", true}, {"_duration", 3.0}});
    Step();
    chestLid->Action();
    StepSeconds(1.5);
    // Half of the three seconds gives a ring of 1.5 / 3 = 0.5, give or take one frame's share.
    EXPECT_NEAR(MarkerOf(chestLid)->Fill(), 0.5f, kFrame / 3 + 1e-4f);
    EXPECT_FALSE(chestLid->IsOpen());

    chestLid->Action();
    // No step lies between the action and this check, so the restarted hold has already counted
    // one frame within Action.
    EXPECT_NEAR(MarkerOf(chestLid)->Fill(), kFrame / 3, 1e-4f) << "the hold began again";
    // From the first action 4.4 seconds have now passed, so a hold that had not restarted would be
    // open. From the second it is 2.9 of 3, and the next 0.15 completes it.
    StepSeconds(2.9);
    EXPECT_FALSE(chestLid->IsOpen());
    StepSeconds(0.15);
    EXPECT_TRUE(chestLid->IsOpen());
    EXPECT_TRUE(AnimatedOpen(chestLid));
    EXPECT_FALSE(MarkerOf(chestLid)->Enabled());
}

TEST_F(OpenableTest, WalkingInWalksToTheSpotHoldsAndOpensLeavingClosesAndTheOpenedFlagReopensItNextVisit) {
    int raised = 0;
    auto* gate = Make<Openable>("Gate", {{"Target", "Spot"}, {"Opened", "GateOpened"}});
    auto sub = gate->OnDoorOpened.Subscribe([&] { ++raised; });
    Step();
    // The player enters one unit short of the spot, with both points inside the box, so the walk
    // never leaves the trigger.
    Enter({-0.5f, 0, 0});
    ASSERT_TRUE(OpensWithin(gate, 10));
    EXPECT_LE(glm::distance(At(mover), spot->position()), 0.1f) << "walked to the spot first";
    EXPECT_FALSE(mover->Transition()) << "the walk is over once it opens";
    EXPECT_TRUE(opened->Value());
    EXPECT_EQ(raised, 1);

    // This gate opens by walking in, without a button, so the player's leaving closes it again.
    Leave();
    EXPECT_FALSE(gate->IsOpen());
    EXPECT_FALSE(AnimatedOpen(gate));
    EXPECT_TRUE(opened->Value()) << "closing never forgets it was opened";

    Object::Destroy(gate->gameObject());
    Step();
    raised = 0;
    // A second gate with the same flag stands for a later visit. The player is far away, so only
    // the flag can have opened it, and it still raises its event once.
    auto* again = Make<Openable>("Gate Again", {{"Opened", "GateOpened"}});
    auto subAgain = again->OnDoorOpened.Subscribe([&] { ++raised; });
    Step();
    EXPECT_TRUE(again->IsOpen());
    EXPECT_TRUE(AnimatedOpen(again));
    EXPECT_FALSE(MarkerOf(again)->Enabled());
    EXPECT_EQ(MarkerOf(again)->Fill(), 1.0f);
    EXPECT_EQ(raised, 1);
}

TEST_F(OpenableTest, AWalkFromAfarEndsWithinItsOwnStopRadiusAndTheOpeningGoesOnWithTheControlsBack) {
    Transform* far = GameObject::Create("Far Spot")->transform();
    // The spot is far outside the box, whose edge is at x = 1, so the player leaves the trigger
    // during the walk and the opening must carry on regardless.
    far->SetPosition({6, 0, 0});
    auto* gate = Make<Openable>("Gate", {{"Target", "Far Spot"}});
    std::vector<bool> controls;
    auto sub = mover->Transitioning.Subscribe([&](bool shown) { controls.push_back(shown); });
    Step();
    Enter();
    // Six units at speed 4 take about 1.5 seconds and the default hold two more, so the limit of 6
    // leaves room without reaching the point where a walk is given up.
    ASSERT_TRUE(OpensWithin(gate, 6));
    EXPECT_LT(glm::distance(At(mover), far->position()), MoveTransition::kArrivalDistance);
    EXPECT_FALSE(mover->Transition());
    ASSERT_FALSE(controls.empty());
    EXPECT_TRUE(controls.back()) << "the touch controls are back";
}

TEST_F(OpenableTest, AWalkThatNeverEndsGivesWayAfterFiveSecondsAndTheOpeningGoesOn) {
    Transform* far = GameObject::Create("Far Spot")->transform();
    far->SetPosition({3, 0, 0});
    auto* gate = Make<Openable>("Gate", {{"Target", "Far Spot"}, {"_requireInteraction", true}});
    Step();
    gate->Action();
    // The walk has to be under way before its target is moved.
    Step();
    far->SetPosition({60, 0, 0});  // the walk chases a target that has left: it never ends
    LogCapture log;
    // After 4.5 seconds the five-second limit has not been reached. The next wait extends the
    // total to 8, past the 5 + 2 = 7 at which the gate should open.
    EXPECT_FALSE(OpensWithin(gate, 4.5));
    EXPECT_TRUE(mover->Transition()) << "still walking, controls hidden";
    ASSERT_TRUE(OpensWithin(gate, 3.5)) << "five seconds, then the two-second hold";
    EXPECT_FALSE(mover->Transition());
    EXPECT_TRUE(log.Contains("'Gate' gave up waiting for the player's walk to its Target", spdlog::level::warn));
}

TEST_F(OpenableTest, TheActionButtonIsOfferedWhileThePlayerStandsAtAClosedOneAndWithdrawnAsItOpens) {
    auto* hatch = Make<Openable>("Hatch", {{"_requireInteraction", true}, {"_duration", 0.5}});
    Step();
    Enter();
    EXPECT_FALSE(hatch->IsOpen()) << "it waits for the button";
    EXPECT_TRUE(Offered(hatch));
    Leave();
    EXPECT_FALSE(Offered(hatch));

    Enter();
    // Goes through the manager's current interaction, as a press of the button would, and not
    // through the hatch directly.
    interactions->Current()->Action();
    ASSERT_TRUE(OpensWithin(hatch, 1));
    EXPECT_FALSE(Offered(hatch));
    Leave();
    EXPECT_TRUE(hatch->IsOpen()) << "only a walk-in openable closes behind the player";
}

TEST_F(OpenableTest, ResetRelocksAndClosesAKeyedOneAndLeavesAKeylessOneOpen) {
    key->Set(true);
    auto* keyed = Make<Openable>("Keyed", {{"_keyRequired", true}, {"KeyFlag", "Key"}, {"_requireInteraction", true}});
    auto* plain = Make<Openable>("Plain", {{"_requireInteraction", true}});
    Step();
    // Both are unlocked and opened by direct calls, with no player involved, and then reset. What
    // differs is the key: only the one that requires it has a locked state to go back to.
    for (Openable* openable : {keyed, plain}) {
        openable->ToggleLock(false);
        openable->SetState(true);
        openable->Reset();
    }
    EXPECT_TRUE(keyed->Locked());
    EXPECT_FALSE(keyed->IsOpen());
    EXPECT_FALSE(plain->Locked());
    EXPECT_TRUE(plain->IsOpen());

    // This also switches the collider off, which the next Reset has to undo even for an openable
    // that needs no key.
    plain->LockAndDisable();
    EXPECT_FALSE(plain->IsOpen());
    EXPECT_FALSE(plain->gameObject()->GetComponent<BoxCollider>()->enabled());
    plain->Reset();
    EXPECT_TRUE(plain->gameObject()->GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(plain->Locked());
}

TEST_F(OpenableTest, LockAndDisableWithThePlayerInsideLeavesTheActionButtonAndATapOpensNothing) {
    key->Set(true);
    auto* hatch = Make<Openable>("Hatch", {{"_keyRequired", true}, {"KeyFlag", "Key"}, {"_requireInteraction", true}});
    Step();
    Enter();
    ASSERT_TRUE(Offered(hatch));
    hatch->LockAndDisable();
    EXPECT_FALSE(Offered(hatch)) << "its collider is off, so no exit will come to withdraw it";
    EXPECT_EQ(interactions->Current(), nullptr);
    // Three seconds are longer than the default two-second hold, so any opening still running
    // would have finished by now.
    StepSeconds(3);
    EXPECT_FALSE(hatch->IsOpen());
    EXPECT_TRUE(hatch->Locked());
}

TEST_F(OpenableTest, ADoorSwingsOpenForThePlayerOnlyWhileUnlockedAndLockingNeverShutsItOnThem) {
    auto* door = Make<Door>("Door");
    testsupport::SetFields(*door, {{"Animator", "Door:Animator"}});
    // Make does not mark its box as a trigger, so the test does that for the door.
    door->gameObject()->GetComponent<BoxCollider>()->SetIsTrigger(true);
    // A second body with a collider but another tag, to show that the door looks at the tag and
    // not just at being touched.
    GameObject* cat = GameObject::Create("Cat");
    cat->SetTag("Cat");
    cat->AddComponent<CapsuleCollider>();
    cat->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Step(3, kFixed);
    EXPECT_FALSE(AnimatedOpen(door)) << "only the player opens it";

    Enter();
    EXPECT_TRUE(AnimatedOpen(door));
    // Locking affects the next entry and not the present one: the door stays open, closes when the
    // player leaves and then refuses the return visit.
    door->Lock();
    Step(3, kFixed);
    EXPECT_TRUE(AnimatedOpen(door)) << "locked with the player inside, it stays open";
    Leave();
    EXPECT_FALSE(AnimatedOpen(door));
    Enter();
    EXPECT_FALSE(AnimatedOpen(door));
    Leave();

    // The door is unlocked with nobody inside, so it is the entry that opens it and not the
    // unlocking.
    door->Unlock();
    Enter();
    EXPECT_TRUE(AnimatedOpen(door));
}

/// A chest paying 25 coins, with an open effect, a reward label spot and a puff as its event.
class ChestTest : public OpenableTest {
protected:
    ChestTest() {
        auto* reward = Engine().content().CreateAsset<IntReward>("Coins25");
        // The reward names the Coins flag of the base fixture, so a payment can be read from
        // coins.
        testsupport::SetFields(*reward, {{"Reward", "Coins"}, {"Value", 25}});
        sparkles = GameObject::Create("Sparkles");
        GameObject::Create("Label Spot")->transform()->SetPosition({0, 3, 0});
        eventSpot = GameObject::Create("Event Spot");
    }
    Chest* MakeChest(const std::string& name, nlohmann::json fields = nlohmann::json::object()) {
        // update overwrites fields of the same name, so a caller can add settings but cannot
        // change these, such as the hold of 0.5 seconds.
        fields.update({{"Reward", "Coins25"},
                       {"_openEffect", "Sparkles"},
                       {"rewardLabelPosition", "Label Spot"},
                       {"eventTemplate", "Puff"},
                       {"eventSpawnPoint", "Event Spot"},
                       {"_duration", 0.5}});
        Chest* chest = Make<Chest>(name, fields);
        chest->OnOpen.AddListener([this] { ++onOpen; });
        return chest;
    }
    bool Sparkling() const { return sparkles->activeSelf(); }
    /// Binds the flags again, as a save that holds "GateOpened" with the value does.
    static void BindOpened(const std::string& value) {
        // The record's name has to match the flag, and its value is text, written True or False.
        engine::SharedList<GameFlagData> records;
        auto record = std::make_shared<GameFlagData>();
        record->name = "GateOpened";
        record->value = value;
        records.Add(record);
        FlagManager::Instance->Bind(records);
    }

    GameObject* sparkles = nullptr;
    GameObject* eventSpot = nullptr;
    // One full opening raises OnOpen twice: when the chest opens and again at the reward step.
    int onOpen = 0;
};

TEST_F(ChestTest, OpeningShowsTheEffectAndSoundRaisesOnOpenAndTheRewardStepPaysAndWakesTheEvent) {
    key->Set(true);
    SoundAndEffects();
    Chest* chest = MakeChest("Chest", {{"_keyRequired", true},
                                       {"KeyFlag", "Key"},
                                       {"_consumeKeys", true},
                                       {"Opened", "GateOpened"},
                                       {"_openSFX", "audio/sfx/Alert"}});
    // The event is made now but stays inactive under its spawn point; the reward step wakes it.
    chest->SetHasEvent(true);
    Step();
    EXPECT_FALSE(Sparkling());
    ASSERT_TRUE(chest->HasEvent());
    EXPECT_FALSE(chest->ActiveEvent()->activeSelf());
    EXPECT_EQ(chest->ActiveEvent()->transform()->parent(), eventSpot->transform());

    Enter();
    ASSERT_TRUE(Offered(chest)) << "a chest is offered with no key test";
    chest->Action();
    // One step is far less than the 0.5-second hold, so the effect and sound are checked while the
    // opening is still running.
    Step();
    EXPECT_TRUE(Sparkling());
    EXPECT_EQ(Playing("Alert"), 1u);
    ASSERT_TRUE(OpensWithin(chest, 1));
    EXPECT_FALSE(Sparkling());
    EXPECT_EQ(onOpen, 1);
    EXPECT_EQ(MarkerOf(chest)->Fill(), 1.0f);
    EXPECT_FALSE(MarkerOf(chest)->Enabled());
    EXPECT_EQ(CurrencyDisplay::CurrentLabelPositionType(), LabelPositionType::World);
    EXPECT_EQ(CurrencyDisplay::LabelPosition(), glm::vec3(0, 3, 0));
    EXPECT_TRUE(key->Value()) << "a chest never uses its key up";
    EXPECT_TRUE(Offered(chest)) << "still offered until the reward step";
    // Being open does not pay yet. The coins come with ChestOpen, the step that the animation
    // triggers.
    EXPECT_EQ(coins->Value(), 0);

    // Stands in for the animation's call. It pays the 25 coins, raises OnOpen a second time, takes
    // the chest off the offered list and wakes its event.
    chest->ChestOpen();
    EXPECT_EQ(coins->Value(), 25);
    EXPECT_EQ(onOpen, 2);
    EXPECT_FALSE(Offered(chest));
    EXPECT_TRUE(chest->ActiveEvent()->activeSelf());
    EXPECT_TRUE(player->GetAnimator()->IsTriggerSet("Interaction"));
    EXPECT_TRUE(opened->Value());

    chest->SetHasEvent(false);
    Step();
    EXPECT_FALSE(chest->HasEvent());
}

TEST_F(ChestTest, ASecondTapDuringTheOpeningDoesNothingAndTheRewardIsPaidOncePerOpening) {
    SoundAndEffects();
    Chest* chest = MakeChest("Chest", {{"_openSFX", "audio/sfx/Alert"}});
    Step();
    Enter();
    ASSERT_TRUE(Offered(chest));
    chest->Action();
    Step();
    chest->Action();  // no Target: the controls stay up, so a second tap can come
    Step();
    EXPECT_EQ(Playing("Alert"), 1u) << "one sound";
    ASSERT_TRUE(OpensWithin(chest, 1));
    // Waits twice the length of the hold, so a second opening queued by the extra tap would have
    // shown up in the count.
    StepSeconds(1);
    EXPECT_EQ(onOpen, 1) << "one opening";

    chest->ChestOpen();
    chest->ChestOpen();  // the open animation's event played again
    EXPECT_EQ(coins->Value(), 25);
    // One from the opening and one from the first ChestOpen; the repeated call adds neither coins
    // nor a raise.
    EXPECT_EQ(onOpen, 2);
}

TEST_F(ChestTest, ASaveBoundAfterTheChestStartedShowsItsStateAndAnOpeningUnderWayPaysNothing) {
    Chest* chest = MakeChest("Chest", {{"Opened", "GateOpened"}});
    int raised = 0;
    auto sub = chest->OnDoorOpened.Subscribe([&] { ++raised; });
    Step();
    Enter();
    chest->Action();  // before the save is bound, the flag reads its default
    Step();
    // The bind below is meant to interrupt an opening, so the test first makes sure that one is
    // running.
    ASSERT_TRUE(Sparkling());

    // No step follows, so the bind itself must show the open state, end the effect, withdraw the
    // offer and raise OnDoorOpened.
    BindOpened("True");
    EXPECT_TRUE(chest->IsOpen());
    EXPECT_TRUE(AnimatedOpen(chest));
    EXPECT_FALSE(MarkerOf(chest)->Enabled());
    EXPECT_EQ(MarkerOf(chest)->Fill(), 1.0f);
    EXPECT_FALSE(Sparkling()) << "the opening under way has ended";
    EXPECT_FALSE(Offered(chest));
    EXPECT_EQ(raised, 1);
    // Longer than the interrupted 0.5-second hold, which must not finish after all and raise
    // OnOpen.
    StepSeconds(1);
    chest->ChestOpen();  // the open animation's hook
    EXPECT_EQ(coins->Value(), 0) << "it paid in the launch that opened it";
    EXPECT_EQ(onOpen, 0);

    BindOpened("True");
    EXPECT_EQ(raised, 1) << "a bind that changes nothing shows nothing";
    // A save that says closed also takes effect: the chest shuts and its marker returns with an
    // empty ring.
    BindOpened("False");
    EXPECT_FALSE(chest->IsOpen());
    EXPECT_TRUE(MarkerOf(chest)->Enabled());
    EXPECT_EQ(MarkerOf(chest)->Fill(), 0.0f);
}

TEST_F(ChestTest, AChestOpenedByZoneContentPaysNothingAndResetClosesItWithItsRecordKept) {
    Chest* chest = MakeChest("Chest", {{"Opened", "GateOpened"}});
    Step();
    // SetState opens the chest without the player's action, so the reward step that follows has no
    // opening to pay for.
    chest->SetState(true);
    chest->ChestOpen();
    EXPECT_EQ(coins->Value(), 0);
    EXPECT_EQ(onOpen, 0);
    EXPECT_FALSE(MarkerOf(chest)->Enabled());

    chest->Action();
    // Twice the length of the hold, long enough for a wrongly started opening to finish.
    StepSeconds(1);
    EXPECT_EQ(onOpen, 0) << "an open chest does not open again";

    // The effect is switched on by hand, so that Reset has something to switch off.
    sparkles->SetActive(true);
    chest->Reset();
    EXPECT_FALSE(chest->IsOpen());
    EXPECT_TRUE(MarkerOf(chest)->Enabled());
    EXPECT_EQ(MarkerOf(chest)->Fill(), 0.0f);
    EXPECT_FALSE(Sparkling());
    // After SetState, a tap on the open chest and Reset, the flag reads false, whereas an opening
    // by the player leaves it true.
    EXPECT_FALSE(opened->Value());
}

}  // namespace
