#pragma once

#include "core/flags/BoolGameFlag.h"
#include "core/flags/FlagManager.h"
#include "core/flags/IntGameFlag.h"
#include "engine/content/ContentStore.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiDriver.h"
#include "flow/ui/UIManager.h"
#include "flow/ui/UIView.h"
#include "flow/ui/ViewConfig.h"
#include "support/GameRoot.h"
#include "support/GameStateFixture.h"
#include "support/ServiceDoubles.h"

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

private:
    std::vector<std::string> _managers;
};

}  // namespace testsupport
