#pragma once

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/util/Random.h"
#include "flow/hud/PlayerControlsView.h"
#include "flow/minigame/TimingMeterController.h"
#include "minigames/balloon_assault/BalloonAssaultMinigameManager.h"
#include "support/MinigameSceneFixture.h"
#include "support/SetFields.h"
#include "world/interaction/InteractionManager.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace minigametest {

/// The shipped balloon assault scene, loaded as a door would load it, with the game root and
/// the UI root over it. The first Step starts everything (the run opens its tutorial).
class BalloonAssaultTest : public testsupport::MinigameSceneTest {
protected:
    static inline const std::vector<std::string> kManagers = {
        "SceneTransitionManager", "AnalyticsManager", "FlagManager", "QuestManager", "AudioManager",
        "EpisodeManager", "InteractionManager", "VFXManager"};

    BalloonAssaultTest() : MinigameSceneTest(PRANKELS_CONTENT_DIR, kManagers) { engine::Random::Seed(31); }

    /// Loads the scene and the roots; the manager's fields may be changed before the first Step.
    void Build() { BuildScene("BalloonAssault"); }
    void Open() {
        Build();
        Begin();
    }
    /// Presses "Play!" and lets the intro's countdown run into the gameplay.
    void PlayThroughIntro() {
        StepSeconds(0.5);
        ASSERT_TRUE(driver.PressText("Play!"));
        StepSeconds(4.7);
        ASSERT_TRUE(Manager().InGameplay());
    }
    /// Into the gameplay with the Prankels held off unless the test asks for them.
    void OpenAndPlay(float prankelRate = 1000.0f) {
        Build();
        testsupport::SetFields(Manager(), {{"_prankelSpawnRate", prankelRate}});
        Begin();
        PlayThroughIntro();
    }

    game::BalloonAssaultMinigameManager& Manager() { return *engine::FindObjectOfType<game::BalloonAssaultMinigameManager>(); }
    game::TimingMeterController& Meter() { return *game::TimingMeterController::Instance; }
    game::Player& ThePlayer() { return *Manager().Player(); }
    game::BalloonHolder& PlayerHolder() { return *Manager().BalloonPlayer(); }
    game::BalloonPatrolController& Walker(int index) { return *Manager().Patrollers().at(index).Get(); }
    game::BalloonHolder& WalkerHolder(int index) { return *Walker(index).Holder(); }
    game::Resource& Balloons() { return *Manager().BalloonResource(); }
    int Held(game::BalloonHolder& holder) { return static_cast<int>(holder.Balloons().size()); }

    static void Place(game::Character& who, const glm::vec3& at, float yawDegrees = 0.0f) {
        who.GetMovement()->Teleport(at, glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
    }
    static glm::vec3 Where(const engine::Component& c) { return c.transform()->position(); }

    /// Puts the player a step behind the walker (out of its sight) and lets the physics see
    /// the player in its reach.
    void StandBehind(int walker) {
        game::Character& who = *Walker(walker).Character();
        const glm::vec3 back = Where(who) - who.transform()->forward() * 1.0f;
        Place(ThePlayer(), back, glm::degrees(std::atan2(who.transform()->forward().x, who.transform()->forward().z)));
        StepSeconds(0.05);
    }
    bool Offered(game::IInteraction* interaction) {
        for (game::IInteraction* i : game::InteractionManager::Instance->Interactions())
            if (i == interaction) return true;
        return false;
    }
    /// The marker's value that lands in the zone asked for.
    float ZoneValue(game::PLACEMENT zone) {
        const glm::vec2 great = Meter().GreatRange();
        const glm::vec2 okay = Meter().OkayRange();
        if (zone == game::PLACEMENT::GREAT) return (great.x + great.y) / 2.0f;
        if (zone == game::PLACEMENT::OKAY) return okay.x + 0.02f;
        return okay.x > 0.5f ? 0.0f : 1.0f;
    }
    /// A tap on the running meter that lands in the zone.
    void TapMeter(game::PLACEMENT zone) {
        Meter().Marker()->SetValue(ZoneValue(zone));
        Meter().SendResults();
    }
    /// A whole tie-on at the holder: its tap, the meter's cooldown, a tap in the zone and the
    /// meter's close.
    void TieOn(game::BalloonHolder& holder, game::PLACEMENT zone) {
        holder.Action();
        StepSeconds(0.35);
        TapMeter(zone);
        StepSeconds(0.6);
    }
};

}  // namespace minigametest
