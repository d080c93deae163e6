#pragma once

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/input/UiInput.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/util/Random.h"
#include "minigames/in_the_bag/InTheBagClubController.h"
#include "minigames/in_the_bag/InTheBagManager.h"
#include "minigames/in_the_bag/InTheBagPrankel.h"
#include "support/MinigameSceneFixture.h"
#include "support/SetFields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace minigametest {

/// The shipped in-the-bag scene, loaded as a door would load it, with the game root and the UI
/// root over it. The first Step starts everything (the run opens its tutorial).
class InTheBagTest : public testsupport::MinigameSceneTest {
protected:
    static inline const std::vector<std::string> kManagers = {
        "SceneTransitionManager", "AnalyticsManager", "FlagManager", "QuestManager", "AudioManager",
        "EpisodeManager", "InteractionManager"};
    static constexpr const char* kOverlay = "InTheBag Overlay/Overlay";
    static constexpr const char* kBagFront = "InTheBag Overlay/Overlay/GolfBag/OutterBag";

    InTheBagTest() : MinigameSceneTest(PRANKELS_CONTENT_DIR, kManagers) { engine::Random::Seed(34); }

    void Build() { BuildScene("InTheBag"); }
    void Open() {
        Build();
        Begin();
    }
    void OpenAndPlay() {
        Open();
        PlayThroughIntro();
    }

    game::InTheBagManager& Manager() { return *engine::FindObjectOfType<game::InTheBagManager>(); }
    game::InTheBagClubController& Overlay() { return *game::InTheBagClubController::Instance.Get(); }
    game::Player& ThePlayer() { return *Manager().Player(); }
    game::InTheBagShopper& Shopper(int index) { return *Manager().Shoppers().at(index).Get(); }
    game::GolfBag& Bag(int index) { return *Shopper(index).Bag(); }
    game::Resource& Clubs() { return *Manager().Resource(); }
    game::GolfClub* Club(int index) { return Overlay().SpawnedClubs().At(index); }
    static std::string ClubPath(int index) { return std::string(kOverlay) + "/Club " + std::to_string(index); }
    static glm::vec3 Where(const engine::Component& c) { return c.transform()->position(); }

    /// Stands the player in the bag's reach, right behind its shopper, for a physics step.
    void StandBehind(int shopper) {
        game::InTheBagShopper& s = Shopper(shopper);
        glm::vec3 behind = s.transform()->TransformPoint({0, 0, -1.3f});
        behind.y = 0;
        Place(ThePlayer(), behind);
        Step(2);
    }
    /// Opens the overlay on a shopper's bag with the action button, and lets its screen show.
    bool OpenBag(int shopper) {
        StandBehind(shopper);
        if (!TapAction()) return false;
        Step(2);
        return Overlay().IsOpen() && Visible("InTheBagClubs");
    }
    /// Drags a loose club onto the bag's front, as a finger would.
    bool DragIntoBag(int club, float seconds = 0.4f) { return DragTo(ClubPath(club), kBagFront, seconds); }
    bool DragTo(const std::string& path, const std::string& target, float seconds) {
        engine::UiDriver::Task task;
        if (!driver.StartDragTo(path, target, seconds, task)) return false;
        while (!task()) Step();
        Step();
        return true;
    }
    /// A point of the overlay's canvas on screen.
    static glm::vec2 ScreenOf(const engine::RectTransform* rect) {
        glm::vec2 centre{0.0f};
        engine::RectTransformUtility::ScreenCenter(rect, centre);
        return centre;
    }
    /// Where a transform is in the overlay canvas's own units.
    glm::vec2 CanvasPointOf(const engine::Transform* t) {
        const engine::Canvas* canvas = Overlay().Rect()->canvas();
        return glm::vec2(canvas->rectTransform()->transform()->InverseTransformPoint(t->position()));
    }
};

}  // namespace minigametest
