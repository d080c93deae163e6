#pragma once

#include "core/flags/BoolGameFlag.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiDriver.h"
#include "flow/scenes/SceneInfo.h"
#include "flow/scenes/SceneTransitionManager.h"
#include "flow/ui/UIManager.h"
#include "flow/ui/UIView.h"
#include "flow/ui/ViewConfig.h"
#include "support/GameStateFixture.h"

#include <string>

namespace flowtest {

/// The game of tests/fixtures/shell: the game root with the scene manager, analytics, flags and
/// save, and a "UI MANAGER" whose canvas holds the views Hud (with Side beside it and Dim faded),
/// Menu (with Side), Game, Popup (modal), Side, Dim, Pinned (a plain view, close to hide),
/// Tutorial, Overlay and Loading. Scenes: Stage (not catalogued, like the start-up scene), the
/// zone Harbour (doors to Pinball, with an exit, and to Lobby, without), the minigame Pinball
/// (a door back to Harbour) and the UI scene Lobby.
class ShellTest : public testsupport::GameStateTest {
protected:
    static inline const std::vector<std::string> kShellManagers = {
        "SceneTransitionManager", "AnalyticsManager", "FlagManager", "CollectionManager", "GamePersistence"};

    explicit ShellTest(std::filesystem::path content = testsupport::FixtureContent("shell"),
                       std::vector<std::string> managers = kShellManagers)
        : GameStateTest(std::move(content)), _managers(std::move(managers)) {}

    /// Starts in the scene with both game roots, as the game does after its start-up.
    void LoadStage(const std::string& scene = "Stage") {
        Engine().scenes().LoadSceneNow(scene);
        _gameRoot = testsupport::MakeGameRoot(_managers);
        Engine().content().Instantiate("UI MANAGER");
        Step(2);
    }
    engine::GameObject* GameRoot() { return _gameRoot.Get(); }

    game::BoolGameFlag* Flag(const std::string& name) {
        return Engine().content().LoadAsset<game::BoolGameFlag>("flags/" + name);
    }
    game::SceneInfo* Scene(const std::string& name) {
        return Engine().content().LoadAsset<game::SceneInfo>("scenes/" + name);
    }
    game::SceneTransitionManager& Scenes() { return *game::SceneTransitionManager::Instance; }

    game::ViewConfig* Config(const std::string& name) {
        return Engine().content().LoadAsset<game::ViewConfig>("views/" + name);
    }
    game::UIManager& Manager() { return *game::UIManager::Instance; }
    game::UIView* View(const std::string& name) { return game::UIManager::RegisteredView(Config(name)); }
    bool Visible(const std::string& name) { return View(name) && View(name)->IsVisible(); }
    float Alpha(const std::string& name) {
        return engine::CanvasGroup::EffectiveAlpha(driver.Find("UI MANAGER/Canvas/" + name));
    }
    /// Runs a whole transition: the hide step, the wait and the show.
    void Transition(const std::string& name) {
        Manager().TransitionView(Config(name));
        StepSeconds(0.2);
    }
    bool CanPress(const std::string& path) { return static_cast<bool>(driver.CanPress("UI MANAGER/Canvas/" + path)); }

    engine::UiDriver driver;

private:
    std::vector<std::string> _managers;
    engine::Ref<engine::GameObject> _gameRoot;
};

}  // namespace flowtest
