#pragma once

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/util/Random.h"
#include "minigames/total_tank/Jeep.h"
#include "minigames/total_tank/TankTarget.h"
#include "minigames/total_tank/TotalTankMinigameManager.h"
#include "support/MinigameSceneFixture.h"
#include "support/SetFields.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace minigametest {

/// The shipped tank gallery, loaded as a door would load it, with the game root and the UI
/// root over it. The first Step starts everything (the run opens its tutorial).
class TotalTankTest : public testsupport::MinigameSceneTest {
protected:
    static inline const std::vector<std::string> kManagers = {
        "SceneTransitionManager", "AnalyticsManager", "FlagManager", "QuestManager", "AudioManager",
        "EpisodeManager", "InteractionManager"};

    TotalTankTest() : MinigameSceneTest(PRANKELS_CONTENT_DIR, kManagers) { engine::Random::Seed(36); }

    void Build() { BuildScene("TotalTank"); }
    /// Presses "Play!" and lets the intro's countdown run into the gameplay.
    void PlayThroughIntro() {
        StepSeconds(0.5);
        ASSERT_TRUE(driver.PressText("Play!"));
        StepSeconds(4.7);
        ASSERT_TRUE(Manager().InGameplay());
    }
    void OpenAndPlay() {
        Build();
        Begin();
        PlayThroughIntro();
    }

    game::TotalTankMinigameManager& Manager() { return *engine::FindObjectOfType<game::TotalTankMinigameManager>(); }
    engine::Transform& Turret() { return *Manager().Turret(); }
    game::TankTarget& Target(int index) { return *Manager().Targets().at(index).Get(); }
    engine::Animator& Spawner(int index) { return *Manager().JeepSpawners().at(index).Get(); }
    static game::Jeep& JeepOf(engine::Animator& spawner) { return *spawner.gameObject()->GetComponentInChildren<game::Jeep>(true); }

    /// Turns the turret to face `yaw` degrees about +Y from +Z.
    void Face(float yawDegrees) { Turret().SetRotation(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0))); }
    /// Fires one shell from a place, flying along a direction (as the muzzle would).
    engine::GameObject* Shell(const glm::vec3& at, const glm::vec3& velocity = glm::vec3(0, -1, 0)) {
        engine::GameObject* shell = Engine().content().Instantiate("TankShell");
        shell->transform()->SetPosition(at);
        if (auto* body = shell->GetComponent<engine::Rigidbody>()) body->SetVelocity(velocity);
        return shell;
    }
    /// Steps until the cycle brings a jeep out (or the time runs out).
    bool WaitForJeep(double maxSeconds = 25.0) {
        for (double t = 0; t < maxSeconds; t += kFrame) {
            if (Manager().CurrentJeep()) return true;
            Step();
        }
        return Manager().CurrentJeep() != nullptr;
    }
    /// The active scene's object of that name (the first), or none.
    engine::GameObject* Named(const std::string& name) {
        for (engine::GameObject* go : Engine().scenes().GetActiveScene()->AllObjects()) {
            if (go->name() == name && !go->IsDestroyPending()) return go;
        }
        return nullptr;
    }
    static glm::vec3 Where(const engine::Component& c) { return c.transform()->position(); }
};

}  // namespace minigametest
