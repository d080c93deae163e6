#pragma once

#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiDriver.h"
#include "flow/ui/UIManager.h"
#include "flow/ui/UIView.h"
#include "flow/ui/ViewConfig.h"
#include "support/EngineFixture.h"

#include <string>

namespace flowtest {

/// The screen shell of tests/fixtures/shell: a "UI MANAGER" whose canvas holds the views Hud
/// (with Side beside it and Dim faded), Menu (with Side), Game, Popup (modal), Side, Dim,
/// Pinned (a plain view, close to hide) and Loading, each with one button or label.
class ShellTest : public testsupport::EngineTest {
protected:
    explicit ShellTest(std::filesystem::path content = testsupport::FixtureContent("shell"))
        : EngineTest(engine::Engine::Options{std::move(content)}) {}

    void LoadStage(const std::string& scene = "Stage") {
        Engine().scenes().LoadSceneNow(scene);
        Engine().content().Instantiate("UI MANAGER");
        Step(2);
    }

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
};

}  // namespace flowtest
