/*
 * Checks that the game and UI roots are created when missing, at the right moment and not twice. A
 * BootWitness in the scene notes on waking whether the managers existed, and the tests read its
 * flags after the scene has loaded. Started elsewhere, the roots come before the scene's objects,
 * while the startup scene waits for an explicit Initialize.
 */
#include "core/game/GameManager.h"
#include "core/startup/Bootstrapper.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/serialization/Register.h"
#include "flow/ui/UIManager.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace game {

/// Records what existed when the scene's objects woke.
class BootWitness : public Component {
public:
    // Static because the scene load creates the component and the tests hold no pointer to it.
    static inline bool sawGameManager = false;
    static inline bool sawUIManager = false;
    void Awake() override {
        sawGameManager = static_cast<bool>(GameManager::Instance);
        sawUIManager = static_cast<bool>(UIManager::Instance);
    }
};
ENGINE_COMPONENT(BootWitness);

namespace {

class BootstrapperTest : public testsupport::EngineTest {
protected:
    BootstrapperTest() : EngineTest(Engine::Options{testsupport::FixtureContent("boot"), true}) {
        // The flags outlive a test, so a true left by an earlier one must be cleared before a
        // scene loads.
        BootWitness::sawGameManager = BootWitness::sawUIManager = false;
    }
};

TEST_F(BootstrapperTest, StartedInAnyOtherSceneBothRootsExistBeforeItsObjectsWake) {
    ASSERT_TRUE(Engine().scenes().LoadSceneNow("Zone"));
    EXPECT_TRUE(BootWitness::sawGameManager);
    EXPECT_TRUE(BootWitness::sawUIManager);
    EXPECT_EQ(GameManager::Instance->gameObject()->scene(), Engine().scenes().DontDestroyOnLoadScene());
}

TEST_F(BootstrapperTest, StartedInTheStartupSceneNoRootExistsUntilInitialize) {
    ASSERT_TRUE(Engine().scenes().LoadSceneNow("Startup"));
    EXPECT_FALSE(BootWitness::sawGameManager);
    EXPECT_EQ(FindObjectOfType<GameManager>(), nullptr);
    Bootstrapper::Initialize();
    EXPECT_NE(FindObjectOfType<GameManager>(), nullptr);
    EXPECT_NE(FindObjectOfType<UIManager>(), nullptr);
}

TEST_F(BootstrapperTest, ARootAlreadyPresentIsNotCreatedASecondTime) {
    ASSERT_TRUE(Engine().scenes().LoadSceneNow("ZoneWithManager"));
    // The authored GameManager counts as the root and is kept, while the UI root still exists once
    // beside it.
    Bootstrapper::Initialize();
    Step();
    EXPECT_EQ(FindObjectsOfType<GameManager>().size(), 1u);
    EXPECT_EQ(GameManager::Instance->gameObject()->name(), "Authored GM");
    EXPECT_EQ(FindObjectsOfType<UIManager>().size(), 1u);
}

}  // namespace
}  // namespace game
