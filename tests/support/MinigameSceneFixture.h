#pragma once

#include "core/flags/BoolGameFlag.h"
#include "core/flags/FlagManager.h"
#include "core/flags/IntGameFlag.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiDriver.h"
#include "flow/hud/InteractionButton.h"
#include "flow/hud/PlayerControlsView.h"
#include "flow/minigame/MinigameManager.h"
#include "flow/ui/UIManager.h"
#include "flow/ui/UIView.h"
#include "flow/minigame/MinigameManager.h"
#include "flow/ui/ViewConfig.h"
#include "world/character/Character.h"
#include "support/GameRoot.h"
#include "support/GameStateFixture.h"
#include "support/ServiceDoubles.h"
#include "world/character/Character.h"
#include "world/character/Movement.h"

#include <glm/gtc/quaternion.hpp>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

/// A minigame scene loaded first, as a door loads it, then the game root (with the managers
/// asked for) and the UI root; analytics and engagement are recorded. The run starts at the
/// first Step; Begin binds the flags to a fresh save.
class MinigameSceneTest : public GameStateTest {
protected:
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    UseBackend<engine::AnalyticsService> useAnalytics{analytics};
    std::shared_ptr<RecordingEngagement> engagement = std::make_shared<RecordingEngagement>();
    UseBackend<engine::EngagementService> useEngagement{engagement};
    engine::UiDriver driver;

    MinigameSceneTest(std::filesystem::path content, std::vector<std::string> managers)
        : GameStateTest(std::move(content)), _managers(std::move(managers)) {}

    /// Loads the scene and the roots; nothing has started yet.
    void BuildScene(const std::string& scene) {
        Engine().scenes().LoadSceneNow(scene);
        MakeGameRoot(_managers);
        Engine().content().Instantiate("UI MANAGER");
    }
    /// The first frames: everything starts (the run opens its tutorial) and the flags are
    /// bound to a fresh save.
    void Begin() {
        Step();
        game::FlagManager::Instance->Bind({});
        Step();
    }

    /// Presses "Play!" and lets the intro's countdown run into the gameplay.
    void PlayThroughIntro() {
        StepSeconds(0.5);
        ASSERT_TRUE(driver.PressText("Play!"));
        StepSeconds(4.7);
        game::MinigameManager* run = game::MinigameManager::Instance.Get();
        ASSERT_TRUE(run && run->InGameplay());
    }

    template <class T>
    T* Asset(const std::string& key) {
        return Engine().content().LoadAsset<T>(key);
    }
    game::IntGameFlag* IntFlag(const std::string& name) { return Asset<game::IntGameFlag>("flags/" + name); }
    game::BoolGameFlag* BoolFlag(const std::string& name) { return Asset<game::BoolGameFlag>("flags/" + name); }
    bool Visible(const std::string& config) {
        game::UIView* view = game::UIManager::RegisteredView(Asset<game::ViewConfig>("views/" + config));
        return view && view->IsVisible();
    }
    /// Taps the action button (whatever it offers now).
    bool TapAction() {
        game::PlayerControlsView* view = game::PlayerControlsView::Instance.Get();
        auto* button = view ? view->PrimaryButton() : nullptr;
        if (!button) return false;
        return static_cast<bool>(driver.Press(button->gameObject()->Path()));
    }
    /// Puts a person at a place, facing along +z turned by `yaw` degrees.
    static void Place(game::Character& who, const glm::vec3& at, float yawDegrees = 0.0f) {
        glm::quat facing = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0));
        who.GetMovement()->Teleport(at, facing);
    }

    /// Ends the gameplay as the clock would, and lets the run complete.
    void FinishRun() {
        game::MinigameManager::Instance->Gameover = true;
        Step(2);
    }
    static glm::vec3 Where(const engine::Component& c) { return c.transform()->position(); }
    /// The object at a path from the played scene's roots ("Spots/Floor 1"), or null.
    engine::GameObject* SceneObject(const std::string& path) {
        const size_t slash = path.find('/');
        const std::string root = path.substr(0, slash);
        for (engine::GameObject* object : Engine().scenes().GetActiveScene()->GetRootGameObjects()) {
            if (object->name() != root) continue;
            if (slash == std::string::npos) return object;
            engine::Transform* found = object->transform()->Find(path.substr(slash + 1));
            return found ? found->gameObject() : nullptr;
        }
        return nullptr;
    }

private:
    std::vector<std::string> _managers;
};

}  // namespace testsupport
