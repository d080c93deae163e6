/*
 * Plays the shipped zombies scene through its rooms and checks keys, doors, catches, the bat,
 * cages, flags and replays. Progress is a chain: the key lets the current door open, the open door
 * arms the next room's trigger, and walking in raises CurrentRoom, locks the door behind and
 * builds the room after. OpenAndPlay sets the zombies' distances to zero so that they do not
 * disturb a test, and a test about chasing has to call Wake on those it needs. The waits lie just
 * before or just after a delay in the game, so a changed delay needs changed waits here.
 */
#include "ZombiesFixture.h"

#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "flow/minigame/MinigameContentCheck.h"

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshPath.h"

#include <glm/geometric.hpp>
#include <glm/gtx/string_cast.hpp>

#include <algorithm>

namespace minigametest {
namespace {

TEST_F(ZombiesTest, TheShippedSceneOpensItsTutorialAndPlaysIntoTheGameplayWithoutAnError) {
    engine::LogCapture log;
    Open();
    StepSeconds(0.5);
    EXPECT_TRUE(Visible("TutorialView"));
    // Called directly and not through OpenAndPlay, so the zombies keep their shipped distances and
    // may chase during the three seconds below.
    PlayThroughIntro();
    EXPECT_TRUE(Visible("MinigameGameplay"));
    EXPECT_EQ(Rooms().CurrentRoom, 0);
    StepSeconds(3.0);
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, spdlog::level::err) << line.text;
}

// --- the rooms ---

TEST_F(ZombiesTest, RoomNHoldsNPlusThreeZombiesEachOnASpawnOfItsOwnAndEvenRoomsACage) {
    OpenAndPlay();
    // Each round looks at the room the player is in and the one after it, since both must be built
    // by then. The fifth round also looks at room 5 and walks into it, so the scene needs at least
    // six rooms.
    for (int room = 0; room < 5; ++room) {
        SCOPED_TRACE(room);
        ASSERT_EQ(Rooms().CurrentRoom, room);
        for (int built : {room, room + 1}) {
            // Room 0 holds 3 zombies, room 1 holds 4 and room 4 holds 7.
            EXPECT_EQ(static_cast<int>(Room(built).SpawnZombies().size()), built + 3) << built;
            EXPECT_EQ(Room(built).Prankel() != nullptr, built % 2 == 0) << built;
            EXPECT_EQ(Room(built).SpawnedSections().size(), 5u) << built;
        }
        // The spawns are compared and not the zombies themselves, which may have moved. Two
        // zombies sharing a spawn would give a distance of zero.
        std::vector<glm::vec3> homes;
        for (const auto& zombie : Room(room).SpawnZombies()) homes.push_back(Where(*zombie->Spawn()));
        for (size_t a = 0; a < homes.size(); ++a)
            for (size_t b = a + 1; b < homes.size(); ++b) EXPECT_GT(glm::distance(homes[a], homes[b]), 0.1f) << a << " " << b;
        if (Room(room).Prankel()) {
            // Item(1) is the same key object in each room, moved to a new place when a room is
            // entered, so this has to be checked again in every round.
            EXPECT_GT(glm::distance(Where(Item(1)), Where(*Room(room).Prankel())), 0.5f) << "the cage key lies at another cage spot";
        }
        // PassRoom also calms the zombies of the room that was just built; without that they would
        // notice the player in the next round.
        PassRoom();
    }
}

TEST_F(ZombiesTest, TheKeyScoresOpensTheDoorAndTheNextRoomScoresLocksTheOldDoorAndBuildsTheOneAfter) {
    OpenAndPlay();
    game::IntGameFlag& lockSmith = *IntFlag("ZombiesLockSmith");
    game::BoolGameFlag& key = *BoolFlag("ZombieKey");
    // The count is compared with its value before the key, so the test does not depend on where
    // the flag starts.
    const int lockSmithBefore = lockSmith.Value();
    EXPECT_FALSE(Room(1).TriggerEnabled());
    StepOnto(Item(0));
    EXPECT_TRUE(key.Value());
    EXPECT_EQ(Manager().TotalScore(), 25) << "the key's minor award";
    EXPECT_EQ(lockSmith.Value(), lockSmithBefore + 1);
    StepToDoor(0);
    // Standing at the door with the key is enough to open it; the wait covers the opening.
    StepSeconds(2.0);
    EXPECT_TRUE(Room(0).Door()->IsOpen());
    EXPECT_FALSE(key.Value()) << "the door used the key up";
    EXPECT_EQ(lockSmith.Value(), lockSmithBefore + 1) << "using the key up is no key taken";
    EXPECT_TRUE(Room(1).TriggerEnabled());
    // Opening the door arms the next room's trigger but builds nothing yet. Room 2 follows when
    // room 1 is entered.
    EXPECT_EQ(Room(2).SpawnedSections().size(), 0u);
    StepOnto(*Room(1).PlayerSpawn());
    StepSeconds(0.2);
    EXPECT_EQ(Rooms().CurrentRoom, 1);
    // 25 for the key and 100 for the room make 125.
    EXPECT_EQ(Manager().TotalScore(), 125) << "the next room's major award";
    EXPECT_TRUE(Room(0).Door()->Locked());
    EXPECT_FALSE(Room(0).Door()->IsOpen());
    // The trigger is switched off once it has been used, so standing in the room cannot advance
    // the run a second time.
    EXPECT_FALSE(Room(1).TriggerEnabled());
    EXPECT_EQ(Room(2).SpawnedSections().size(), 5u);
    EXPECT_EQ(Room(2).SpawnZombies().size(), 5u);
    EXPECT_GT(glm::distance(Where(Item(0)), Where(Room(1))), 0.0f);
}

TEST_F(ZombiesTest, AnOpenedDoorLetsThePlayerWalkThroughIntoTheNextRoom) {
    OpenAndPlay();
    StepOnto(Item(0));
    StepToDoor(0);
    ASSERT_TRUE(StepUntil([&] { return Room(0).Door()->IsOpen(); }, 120));
    StepSeconds(0.5);
    engine::NavMeshPath path;
    // The path is tested on its own first, so a doorway still closed to navigation can be told
    // apart from a player who fails to walk a path that exists.
    EXPECT_TRUE(engine::NavMesh::CalculatePath(Where(ThePlayer()), Where(*Room(1).PlayerSpawn()), engine::NavMesh::kAllAreas, path));
    // PassRoom would teleport the player. Here the walk itself is the point, because it has to
    // cross the opened doorway.
    ThePlayer().MoveTo(Room(1).PlayerSpawn(), true);
    EXPECT_TRUE(StepUntil([&] { return Rooms().CurrentRoom == 1; }, 600)) << glm::to_string(Where(ThePlayer()));
}

TEST_F(ZombiesTest, TheLastRoomBuildsNothingAfterItKeepsItsDoorLockedAndWarnsOnce) {
    OpenAndPlay();
    engine::LogCapture log;
    const int rooms = static_cast<int>(Rooms().Rooms().size());
    // The guard ends the loop when a door fails to open: CurrentRoom would then stay the same and
    // the loop would go on for ever. The second condition stops before the last room, as PassRoom
    // needs a room to go on to.
    for (int guard = 0; guard < rooms && Rooms().CurrentRoom < rooms - 1; ++guard) PassRoom();
    EXPECT_EQ(Rooms().CurrentRoom, rooms - 1);
    EXPECT_EQ(log.Count("is the last one; its door stays locked"), 1u);
    // The last door is tried under the conditions that open any earlier one, with the key taken
    // and the player in front of it.
    StepOnto(Item(0));
    StepToDoor(rooms - 1);
    StepSeconds(2.0);
    EXPECT_FALSE(Room(rooms - 1).Door()->IsOpen());
    // Both steps are also called directly, since with the door locked the player can no longer set
    // them off.
    Rooms().EnableNextRoom();
    Rooms().NextRoom();
    EXPECT_EQ(Rooms().CurrentRoom, rooms - 1) << "there is no room to go on to";
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, spdlog::level::err) << line.text;
}

// --- zombies ---

TEST_F(ZombiesTest, AZombieChasesAtFiveAndCatchesAtOneAfterItsWindUpSendingThePlayerBackAtACost) {
    OpenAndPlay();
    // Gives the catch points to take away, so that the loss of 50 can be seen.
    Manager().AddScore(200);
    game::ZombieNPC& zombie = Zombie(0, 0);
    // Only this zombie gets its distances back; the others stay calm and cannot catch the player
    // first.
    Wake(zombie);
    const glm::vec3 home = Where(*zombie.Spawn());
    // Along the open floor toward the room's way in.
    glm::vec3 away = Where(*Room(0).PlayerSpawn()) - home;
    // Without the height difference the two distances below are measured along the floor.
    away.y = 0.0f;
    away = glm::normalize(away);
    // 5.3 lies just outside the chase distance of 5, and 4.8 further down just inside it.
    Place(ThePlayer(), home + away * 5.3f);
    StepSeconds(0.2);
    ASSERT_GT(glm::distance(Where(ThePlayer()), Where(zombie)), 5.0f);
    EXPECT_EQ(zombie.CurrentState(), zombie.Idle()) << "5.3 away it stays put";
    Place(ThePlayer(), home + away * 4.8f);
    // The player is held in place so that the distance changes through the zombie's approach
    // alone.
    ThePlayer().GetMovement()->Pause();
    ASSERT_LT(glm::distance(Where(ThePlayer()), Where(zombie)), 5.0f);
    StepSeconds(0.1);
    EXPECT_EQ(zombie.CurrentState(), zombie.Chase()) << zombie.CurrentState()->ToString();
    ASSERT_TRUE(StepUntil([&] { return zombie.CurrentState() == zombie.CatchAttempt(); }, 300)) << zombie.CurrentState()->ToString();
    const int before = Manager().TotalScore();
    // Counted from the start of the wind-up: at 0.9 seconds nothing has happened, at 1.05 the
    // player is stunned but still on the spot, and at 1.35 the teleport, 0.3 seconds after the
    // catch, is done.
    StepSeconds(0.9);
    EXPECT_FALSE(ThePlayer().GetMovement()->Stunned()) << "the wind-up takes a second";
    StepSeconds(0.15);
    EXPECT_TRUE(ThePlayer().GetMovement()->Stunned()) << "caught: the short stun";
    EXPECT_GT(glm::distance(Where(ThePlayer()), Where(*Room(0).PlayerSpawn())), 0.5f);
    StepSeconds(0.3);
    EXPECT_LT(glm::distance(Where(ThePlayer()), Where(*Room(0).PlayerSpawn())), 0.1f) << "teleported back at 0.3 s";
    EXPECT_TRUE(ThePlayer().GetMovement()->Stunned()) << "then the long stun";
    EXPECT_EQ(Manager().TotalScore(), before - 50);
    EXPECT_TRUE(Manager().PlayerWasCaught());
    // A zombie that was already at its spawn may be idle again by now, so both states are
    // accepted.
    for (const auto& ref : Room(0).SpawnZombies())
        EXPECT_TRUE(ref->CurrentState() == ref->MoveHome() || ref->CurrentState() == ref->Idle()) << "every zombie walks home";
    StepSeconds(1.0);
    EXPECT_FALSE(ThePlayer().GetMovement()->Stunned());
}


// Each case sets exactly one of the two ways to interrupt a wind-up.
struct WindUpCase {
    const char* name;
    bool stepAway;
    bool stun;
};

// GoogleTest finds this overload through the parameter's namespace and prints the name in its
// messages; without it the struct would appear as raw bytes.
void PrintTo(const WindUpCase& c, std::ostream* os) { *os << c.name; }

class ZombiesWindUpTest : public ZombiesTest, public ::testing::WithParamInterface<WindUpCase> {};

TEST_P(ZombiesWindUpTest, AWindUpCutShortCatchesNoOne) {
    const WindUpCase& c = GetParam();
    OpenAndPlay();
    game::ZombieNPC& zombie = Zombie(0, 0);
    Wake(zombie);
    // 0.8 is inside the catch distance of 1, so the zombie can start its wind-up without a long
    // chase.
    Place(ThePlayer(), Where(zombie) + glm::vec3(0, 0, 0.8f));
    ThePlayer().GetMovement()->Pause();
    ASSERT_TRUE(StepUntil([&] { return zombie.CurrentState() == zombie.CatchAttempt(); }, 120));
    StepSeconds(0.5);
    // 3 is beyond the catch distance of 1 but within the chase distance of 5, so the zombie has to
    // drop the catch and go back to chasing.
    if (c.stepAway) Place(ThePlayer(), Where(zombie) + glm::vec3(0, 0, 3.0f));
    if (c.stun) zombie.Stun(2.0f);
    // Together with the half second above this makes 1.1 seconds, past the moment at which an
    // undisturbed wind-up would have caught the player.
    StepSeconds(0.6);
    EXPECT_FALSE(Manager().PlayerWasCaught());
    EXPECT_FALSE(ThePlayer().GetMovement()->Stunned());
    // The cast gives both branches of the conditional a common pointer type.
    EXPECT_EQ(zombie.CurrentState(), c.stun ? static_cast<qvtools::statemachine::IState*>(zombie.Idle()) : zombie.Chase())
        << "a stun stands it still; a player out of reach is chased again";
    if (c.stun) {
        // By now 2.6 seconds have passed since the stun of 2 seconds began. The player still
        // stands within catching distance, so the chase may already have turned into a new
        // wind-up.
        StepSeconds(2.0);
        EXPECT_TRUE(zombie.CurrentState() == zombie.Chase() || zombie.CurrentState() == zombie.CatchAttempt())
            << "the stun over and the player near, it chases at once";
    }
}

// The function at the end supplies the test name suffix, which GoogleTest wants unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Cases, ZombiesWindUpTest,
                         ::testing::Values(WindUpCase{"StepAway", true, false}, WindUpCase{"Stunned", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZombiesTest, TwoWindUpsAtOnceCatchOnceAndTheOtherZombieIsCalledOff) {
    OpenAndPlay();
    Manager().AddScore(200);
    game::ZombieNPC& first = Zombie(0, 0);
    game::ZombieNPC& second = Zombie(0, 1);
    Wake(first);
    Wake(second);
    // The player ends up 0.7 from the first zombie and 0.6 from the second, so both are within the
    // catch distance of 1.
    const glm::vec3 at = Where(first) + glm::vec3(0, 0, 0.7f);
    Place(second, at + glm::vec3(0.6f, 0, 0));
    Place(ThePlayer(), at);
    ThePlayer().GetMovement()->Pause();
    // Both wind-ups must be seen running in the same frame; otherwise the checks below would pass
    // with one zombie that had never begun.
    ASSERT_TRUE(StepUntil([&] { return first.CatchRunning() && second.CatchRunning(); }, 120));
    const int before = Manager().TotalScore();
    ASSERT_TRUE(StepUntil([&] { return Manager().PlayerWasCaught(); }, 120));
    for (game::ZombieNPC* zombie : {&first, &second}) {
        EXPECT_FALSE(zombie->CatchRunning()) << "the first catch calls the other wind-up off";
        EXPECT_FALSE(zombie->RotatingTowardsPlayer());
        EXPECT_EQ(zombie->CurrentState(), zombie->MoveHome());
    }
    // Longer than a whole wind-up, so a second catch that had not been called off would have
    // landed and cost another 50.
    StepSeconds(1.5);
    EXPECT_EQ(Manager().TotalScore(), before - 50) << "one penalty";
}

TEST_F(ZombiesTest, AZombieStunnedFallsBackToIdleAndOneWalkingHomeNeverChases) {
    OpenAndPlay();
    Manager().AddScore(200);
    game::ZombieNPC& zombie = Zombie(0, 0);
    Wake(zombie);
    const glm::vec3 home = Where(*zombie.Spawn());
    Place(zombie, home + glm::vec3(3.0f, 0, 0));
    // Sends the zombie home from where it was just placed. It has to be away from its spawn, or
    // there would be no walk to observe.
    zombie.ResetCatch();
    // Two units from the zombie, well within the chase distance of 5, so nothing but the walk home
    // keeps it from chasing.
    Place(ThePlayer(), home + glm::vec3(3.0f, 0, 2.0f));
    StepSeconds(0.1);
    EXPECT_EQ(zombie.CurrentState(), zombie.MoveHome()) << "walking home it passes the player by";
    ASSERT_TRUE(StepUntil([&] { return zombie.CurrentState() != zombie.MoveHome(); }, 600));
    EXPECT_LT(glm::distance(Where(zombie), home), 0.55f);
}

// --- the bat ---

TEST_F(ZombiesTest, ABatPickedUpIsOfferedOnceAndItsSwingStunsTheZombiesInReachAndIsUsedUp) {
    OpenAndPlay();
    // Without a bat the icon is dimmed to 0.3; picking one up brings it to full.
    EXPECT_NEAR(Bat().Icon()->color().a, 0.3f, 1e-4);
    StepOnto(BatItem(0));
    EXPECT_TRUE(Bat().HasBat());
    EXPECT_TRUE(Manager().BatPickedUp());
    EXPECT_TRUE(Offered(&Bat()));
    EXPECT_TRUE(Bat().HandObject()->activeSelf());
    EXPECT_NEAR(Bat().Icon()->color().a, 1.0f, 1e-4);
    Bat().RaiseEvent();
    EXPECT_EQ(Bat().NumberOfBats(), 1) << "a second bat while one is held changes nothing";
    game::ZombieNPC& near = Zombie(0, 0);
    game::ZombieNPC& far = Zombie(0, 1);
    // One zombie stands a single unit in front of the player and the other six units to the side.
    // The short wait lets the physics notice the move before the swing.
    Place(near, Where(ThePlayer()) + ThePlayer().transform()->forward() * 1.0f);
    Place(far, Where(ThePlayer()) + glm::vec3(6, 0, 0));
    StepSeconds(0.1);
    // The swing does its work within the call: stun, count, button and flag are all read without a
    // step. The bat in the hand is the exception and gets half a second to disappear.
    Bat().Action();
    EXPECT_TRUE(near.Stunned());
    EXPECT_FALSE(far.Stunned());
    EXPECT_FALSE(Bat().HasBat());
    EXPECT_FALSE(Offered(&Bat())) << "no bat left, no swing on the button";
    EXPECT_FALSE(BoolFlag("ZombieBat")->Value());
    StepSeconds(0.5);
    EXPECT_FALSE(Bat().HandObject()->activeSelf());
    // The count has to stay at 0 and must not drop to -1.
    Bat().Action();
    EXPECT_EQ(Bat().NumberOfBats(), 0) << "a swing without a bat does nothing";
}

TEST_F(ZombiesTest, ASwingAfterTheZombiesInReachWereDestroyedWithTheirRoomStunsTheRest) {
    OpenAndPlay();
    StepOnto(BatItem(0));
    Place(Zombie(0, 0), Where(ThePlayer()) + ThePlayer().transform()->forward() * 1.0f);
    StepSeconds(0.1);
    // The zombie has to be in the bat's list before it is destroyed, or the swing would meet no
    // dead entry and prove nothing.
    ASSERT_EQ(Bat().ZombiesInRange().size(), 1u);
    Rooms().SetZombies(0);
    StepSeconds(0.05);
    // The list may still refer to the destroyed zombie, so the swing has to pass over such entries
    // and leave the list empty.
    Bat().Action();
    EXPECT_TRUE(Bat().ZombiesInRange().empty());
}

TEST_F(ZombiesTest, ResetHidesTheBatEvenWhenOneIsHeld) {
    OpenAndPlay();
    StepOnto(BatItem(0));
    ASSERT_TRUE(Bat().HasBat());
    // The results are read without a step, so Reset has to hide the bat, withdraw the button and
    // dim the icon itself, unlike a swing, which leaves the bat in the hand for a moment.
    Bat().Reset();
    EXPECT_FALSE(Bat().HasBat());
    EXPECT_FALSE(Bat().HandObject()->activeSelf());
    EXPECT_FALSE(Offered(&Bat()));
    EXPECT_NEAR(Bat().Icon()->color().a, 0.3f, 1e-4);
}

// --- the cage ---

TEST_F(ZombiesTest, ACageScoresAsItOpensAndItsPrankelIsSavedOnceThePlayerStepsAway) {
    OpenAndPlay();
    game::PrankelCageController& cage = *Room(0).Prankel();
    // The event is static and would report any cage; with a single one opened here the count
    // belongs to this cage.
    int saved = 0;
    auto counting = game::PrankelCageController::PrankelSaved.Subscribe([&](game::PrankelCageController*) { ++saved; });
    // Item(1) is the cage key; Item(0) opens the room's door.
    StepOnto(Item(1));
    EXPECT_TRUE(BoolFlag("ZombieCageKey")->Value());
    StepOnto(*cage.Door());
    ASSERT_TRUE(Offered(cage.Door()));
    EXPECT_TRUE(cage.PlayerAtDoor());
    const int before = Manager().TotalScore();
    // Standing at the cage is not enough. Its door is offered as an interaction and has to be
    // used, while a room door opens when the player walks up with the key.
    cage.Door()->Action();
    ASSERT_TRUE(StepUntil([&] { return cage.Door()->IsOpen(); }, 400));
    EXPECT_EQ(Manager().TotalScore(), before + 100) << "the cage scores as it opens";
    EXPECT_FALSE(BoolFlag("ZombieCageKey")->Value()) << "the cage used its key up";
    EXPECT_TRUE(cage.PlayerAtDoor()) << glm::distance(Where(ThePlayer()), Where(cage));
    StepSeconds(0.5);
    EXPECT_EQ(saved, 0) << "the player still stands in the doorway " << cage.PlayerAtDoor() << " "
                        << glm::distance(Where(ThePlayer()), Where(cage)) << " " << glm::distance(Where(*cage.CagedCharacter()), Where(cage));
    EXPECT_EQ(cage.CurrentState(), cage.Idle());
    // Five units take the player out of the doorway, and the rescue follows within a tenth of a
    // second.
    Place(ThePlayer(), Where(cage) + glm::vec3(5, 0, 0));
    StepSeconds(0.1);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(Manager().SavedPrankels().size(), 1u);
    // The state is reached well after the rescue, which leaves time for a second event if leaving
    // the doorway could raise one again.
    ASSERT_TRUE(StepUntil([&] { return cage.CurrentState() == cage.Laugh(); }, 900));
    EXPECT_EQ(saved, 1) << "saved once";
}

// --- the flags ---

struct FlagsCase {
    const char* name;
    // This field and the two below it say what happens during the run.
    int freed;
    bool bat;
    bool caught;
    // The last two fields are the expected flags. The hero flag wants exactly three cages, so 0
    // and 4 both leave it unset; the other one is lost through a bat picked up or a catch.
    bool hero;
    bool cantTouch;
};

void PrintTo(const FlagsCase& c, std::ostream* os) { *os << c.name; }

class ZombiesFlagsTest : public ZombiesTest, public ::testing::WithParamInterface<FlagsCase> {};

TEST_P(ZombiesFlagsTest, TheRunsFlagsFollowWhatHappenedInIt) {
    const FlagsCase& c = GetParam();
    OpenAndPlay();
    Manager().AddScore(100);
    std::vector<game::PrankelCageController*> cages;
    for (int i = 0; i < c.freed; ++i) {
        // Building a room again gives it a new cage, so each round frees a different one. Room 1
        // is odd and has no cage, which is why room 2 is tried next.
        Rooms().Build(1);
        game::PrankelCageController* cage = Room(1).Prankel();
        if (!cage) {
            Rooms().Build(2);
            cage = Room(2).Prankel();
        }
        ASSERT_NE(cage, nullptr);
        // Raised twice for the same cage on purpose: the run has to record it once, or three cages
        // would count as six and miss the hero flag.
        game::PrankelCageController::PrankelSaved.Raise(cage);
        game::PrankelCageController::PrankelSaved.Raise(cage);
        cages.push_back(cage);
    }
    if (c.bat) StepOnto(BatItem(0));
    if (c.caught) {
        // The stun comes first, so the catch arrives while the player is already stunned and still
        // has to count.
        ThePlayer().Stun(2.0f);
        game::ZombieNPC::CaughtPlayer.Raise();
    }
    EXPECT_EQ(static_cast<int>(Manager().SavedPrankels().size()), c.freed) << "each cage counts once";
    // Lets the run's time expire, because the flags are decided at its end.
    StepSeconds(62.0);
    ASSERT_FALSE(Manager().InGameplay());
    EXPECT_EQ(BoolFlag("ZombiesMyHero")->Value(), c.hero);
    EXPECT_EQ(BoolFlag("ZombiesCantTouchThis")->Value(), c.cantTouch);
}

INSTANTIATE_TEST_SUITE_P(Cases, ZombiesFlagsTest,
                         ::testing::Values(FlagsCase{"Untouched", 0, false, false, false, true},
                                           FlagsCase{"ThreeFreed", 3, false, false, true, true},
                                           FlagsCase{"FourFreed", 4, false, false, false, true},
                                           FlagsCase{"WithABat", 0, true, false, false, false},
                                           FlagsCase{"CaughtWhileStunned", 0, false, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZombiesTest, OnlyAKeyTakenCountsForTheLockSmith) {
    Open();
    game::IntGameFlag& lockSmith = *IntFlag("ZombiesLockSmith");
    EXPECT_EQ(lockSmith.Value(), 0) << "the start's reset is no key";
    PlayThroughIntro();
    CalmZombies();
    PassRoom();
    EXPECT_EQ(lockSmith.Value(), 1) << "taken, then used up by the door";
    // Setting the flag to true counts like taking a key, from 1 to 2. Clearing it at the end is a
    // change too, but in the other direction, and adds nothing.
    BoolFlag("ZombieKey")->Set(true);
    StepSeconds(62.0);
    EXPECT_EQ(lockSmith.Value(), 2) << "the run's end clears the key: no count";
    EXPECT_FALSE(BoolFlag("ZombieKey")->Value());
}

// --- replays ---

TEST_F(ZombiesTest, AReplayStartsAgainFromRoomZeroWithFreshRoomsAndNoCage) {
    OpenAndPlay();
    PassRoom();
    // Two rooms further on, the player is in room 2, whose cage must be gone after the replay.
    PassRoom();
    StepOnto(BatItem(0));
    game::PrankelCageController* oldCage = Room(2).Prankel();
    ASSERT_NE(oldCage, nullptr);
    // The Ref shows whether the object still exists. After the replay oldCage itself may no longer
    // be dereferenced.
    engine::Ref<engine::GameObject> oldCageObject(oldCage->gameObject());
    StepSeconds(62.0);
    ASSERT_TRUE(Visible("MinigameComplete"));
    // Checked before the replay starts, so it is the end of the run that takes the bat away.
    EXPECT_FALSE(Bat().HasBat());
    Manager().ReplayGame();
    StepSeconds(0.2);
    EXPECT_EQ(Rooms().CurrentRoom, 0);
    EXPECT_FALSE(Manager().BatPickedUp());
    EXPECT_FALSE(Manager().PlayerWasCaught());
    EXPECT_TRUE(Manager().SavedPrankels().empty());
    EXPECT_FALSE(oldCageObject.Get()) << "the old layout's cage is gone";
    EXPECT_EQ(Room(0).SpawnZombies().size(), 3u);
    EXPECT_NE(Room(0).Prankel(), nullptr);
    // Room 1 has no cage because it is odd; room 2 would have one, but is not built until room 1
    // is entered.
    EXPECT_EQ(Room(1).Prankel(), nullptr);
    EXPECT_EQ(Room(2).Prankel(), nullptr);
    EXPECT_FALSE(Room(2).TriggerEnabled());
    EXPECT_TRUE(Room(0).Door()->Locked()) << "the first door wants a key again";
    // No button is pressed after ReplayGame, so the run has to get back into the gameplay by
    // itself in this time.
    StepSeconds(5.0);
    EXPECT_TRUE(Manager().InGameplay());
}

// --- the content check ---

TEST_F(ZombiesTest, TheShippedSceneIsComplete) {
    EXPECT_EQ(game::MinigameContentCheck::Run<game::ZombieMinigameManager>(Engine().content(), "zombies"), std::vector<std::string>{});
}

TEST_F(ZombiesTest, AnIncompleteSceneIsRefusedNamingWhatItLacks) {
    engine::LogCapture log;
    Build();
    // These changes must come before Begin, which checks the content. Manager, room manager and a
    // single room each get faults, to show that all three are looked through in one pass.
    testsupport::SetFields(Manager(), {{"IntroTimeline", nullptr}, {"_melee", nullptr}});
    testsupport::SetFields(Rooms(), {{"_smallSections", {"ZombieGrave", ""}},
                                     {"_mediumSections", nlohmann::json::array()},
                                     {"_environmentDressings", {"Zombie"}},
                                     {"Keys", {"Items/Door Key:LimitedItem"}},
                                     {"Bats", nlohmann::json::array()},
                                     {"NumberZombies", 30}});
    // One end anchor where two are needed, and no place for the player to start; the messages have
    // to name the room.
    testsupport::SetFields(Room(3), {{"_endSpawns", {"Zombie Rooms/Room 3/Anchors/End W:Transform"}}, {"PlayerSpawn", nullptr}});
    Begin();
    for (const char* lack : {"no intro timeline", "the player's bat (_melee) is not set", "a small section template entry is empty",
                             "no medium section templates", "the room manager needs two keys", "the room manager needs a bat",
                             "Room 3' needs two end anchors", "Room 3' has no PlayerSpawn", "is refused"}) {
        EXPECT_TRUE(log.Contains(lack)) << lack;
    }
    EXPECT_EQ(Manager().RunMachine(), nullptr) << "no run starts";
}

TEST_F(ZombiesTest, SectionsTooPoorForTheWorstDrawAreNamed) {
    // The scene is built but not begun. The problems are asked for directly and come back as a
    // list instead of being read from the log.
    Build();
    // With a single template for each size, every draw gives the same few spawn points. The list
    // of three bats repeats Bat 1, which is enough to raise the number of places needed.
    testsupport::SetFields(Rooms(), {{"_smallSections", {"ZombieGrave"}}, {"_largeSections", {"ZombieCrypt"}}, {"_mediumSections", {"ZombieCrates"}},
                                     {"NumberZombies", 9}, {"Bats", {"Items/Bat 1:LimitedItem", "Items/Bat 2:LimitedItem", "Items/Bat 1:LimitedItem"}}});
    auto* scene = Asset<game::SceneInfo>("scenes/Zombies");
    std::vector<std::string> problems = Manager().ContentProblems(scene);
    // Searches for part of a message, so the test does not depend on how many spawns the sections
    // offer.
    auto names = [&](const std::string& text) {
        return std::any_of(problems.begin(), problems.end(), [&](const std::string& p) { return p.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(names("zombie spawns for the last room's 18 zombies"));
    // One key and three bats need four places.
    EXPECT_TRUE(names("key spawns for a key and 3 bats"));
    // Sections this poor still have enough places for a cage, so the check must name the shortages
    // it finds and no others.
    EXPECT_FALSE(names("cage spots"));
}

}  // namespace
}  // namespace minigametest
