#pragma once

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/util/Random.h"
#include "minigames/zombies/ZombieMinigameManager.h"
#include "support/MinigameSceneFixture.h"
#include "support/SetFields.h"
#include "world/interaction/InteractionManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace minigametest {

/// The shipped zombies scene, loaded as a door would load it, with the game root and the UI
/// root over it; seeded, so every test lays the rooms out the same way.
class ZombiesTest : public testsupport::MinigameSceneTest {
protected:
    static inline const std::vector<std::string> kManagers = {
        "SceneTransitionManager", "AnalyticsManager", "FlagManager", "QuestManager", "AudioManager",
        "EpisodeManager", "InteractionManager", "VFXManager"};

    ZombiesTest() : MinigameSceneTest(PRANKELS_CONTENT_DIR, kManagers) { engine::Random::Seed(31); }

    void Build() { BuildScene("Zombies"); }
    void Open() {
        Build();
        Begin();
    }
    void PlayThroughIntro() {
        StepSeconds(0.5);
        ASSERT_TRUE(driver.PressText("Play!"));
        StepSeconds(4.7);
        ASSERT_TRUE(Manager().InGameplay());
    }
    /// Into the gameplay with every zombie of the built rooms held at home (they chase only
    /// where a test lets them).
    void OpenAndPlay() {
        Open();
        PlayThroughIntro();
        CalmZombies();
    }

    game::ZombieMinigameManager& Manager() { return *engine::FindObjectOfType<game::ZombieMinigameManager>(); }
    game::ZombieRoomManager& Rooms() { return *Manager().RoomManager(); }
    game::ZombieRoom& Room(int index) { return *Rooms().Room(index); }
    game::Player& ThePlayer() { return *Manager().Player(); }
    game::Melee& Bat() { return *Manager().PlayerMelee(); }
    game::ZombieNPC& Zombie(int room, int index) { return *Room(room).SpawnZombies().at(index).Get(); }
    game::LimitedItem& Item(int index) { return *Rooms().Keys().at(index).Get(); }
    game::LimitedItem& BatItem(int index) { return *Rooms().Bats().at(index).Get(); }

    /// Zombies of every room stop noticing the player.
    void CalmZombies() {
        for (const auto& room : Rooms().Rooms())
            for (const auto& zombie : room->SpawnZombies()) testsupport::SetFields(*zombie.Get(), {{"_chaseDistance", 0.0}, {"_catchDistance", 0.0}});
    }
    void Wake(game::ZombieNPC& zombie) { testsupport::SetFields(zombie, {{"_chaseDistance", 5.0}, {"_catchDistance", 1.0}}); }

    static void Place(game::Character& who, const glm::vec3& at) { who.GetMovement()->Teleport(at, glm::quat(1, 0, 0, 0)); }
    static void Place(game::ZombieNPC& zombie, const glm::vec3& at) { Place(*zombie.gameObject()->GetComponent<game::Character>(), at); }
    static glm::vec3 Where(const engine::Component& c) { return c.transform()->position(); }
    /// The player onto the object's spot, and a few frames for the physics to see it.
    void StepOnto(const engine::Component& c) {
        Place(ThePlayer(), Where(c));
        StepSeconds(0.1);
    }
    /// The player in front of the room's door, inside its volume.
    void StepToDoor(int room) {
        Place(ThePlayer(), Where(*Room(room).Door()) + glm::vec3(0, 0, -1.0f));
        StepSeconds(0.1);
    }
    /// The key taken, the door walked up to and opened, and the next room walked into.
    void PassRoom() {
        const int room = Rooms().CurrentRoom;
        StepOnto(Item(0));
        StepToDoor(room);
        StepSeconds(2.0);
        StepOnto(*Room(room + 1).PlayerSpawn());
        StepSeconds(0.2);
        CalmZombies();
    }
    bool Offered(game::IInteraction* interaction) {
        for (game::IInteraction* i : game::InteractionManager::Instance->Interactions())
            if (i == interaction) return true;
        return false;
    }
};

}  // namespace minigametest
