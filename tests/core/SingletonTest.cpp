/*
 * Exercises singleton components in a running engine: a duplicate, a quit, a scene load and
 * repeated pausing. Components are added to fresh game objects, and the static Instance is then
 * read back to see which one, if any, it refers to. CountingManager serves as the plain singleton
 * and GameManager as the one that outlives a scene. A duplicate's object goes at the end of the
 * frame, so that test needs a Step before it can see the object gone.
 */
#include "core/game/GameManager.h"
#include "core/singletons/Singleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/serialization/Register.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace game {

namespace {
// Shared across the tests; the fixture's constructor empties it so entries from one test do not
// reach the next.
std::vector<std::string> g_log;
}

class CountingManager : public Singleton<CountingManager> {
public:
    int works = 0;
    void Awake() override {
        // For a duplicate this returns with the object still alive, so the line below logs the
        // second copy's name as well.
        Singleton<CountingManager>::Awake();
        g_log.push_back("own wake of " + gameObject()->name());
    }
};

namespace {

class SingletonTest : public testsupport::EngineTest {
protected:
    SingletonTest() : EngineTest(Engine::Options{testsupport::FixtureContent("boot")}) { g_log.clear(); }
};

TEST_F(SingletonTest, ASecondCopyDestroysItsOwnObjectAfterItsOwnWakeAndTheFirstKeepsWorking) {
    GameObject* first = GameObject::Create("First");
    auto* manager = first->AddComponent<CountingManager>();
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<CountingManager>();
    // A raw pointer could not show the destruction; the Ref turns false once the object is gone.
    Ref<GameObject> secondRef = second;
    EXPECT_EQ(CountingManager::Instance.Get(), manager);
    EXPECT_EQ(g_log, (std::vector<std::string>{"own wake of First", "own wake of Second"}));
    EXPECT_TRUE(secondRef);  // goes at the end of the frame
    Step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(CountingManager::Instance.Get(), manager);
}

TEST_F(SingletonTest, QuittingClearsTheInstanceAndDestroysTheObject) {
    GameObject* go = GameObject::Create("GM");
    go->AddComponent<GameManager>();
    ASSERT_TRUE(GameManager::Instance);
    Engine().Quit();
    EXPECT_FALSE(GameManager::Instance);
}

TEST_F(SingletonTest, APersistentSingletonSurvivesASceneLoadAndAPlainOnesInstanceReadsNullAfterIt) {
    GameObject* gm = GameObject::Create("GM");
    gm->AddComponent<GameManager>();
    GameObject* plain = GameObject::Create("Plain");
    plain->AddComponent<CountingManager>();
    EXPECT_EQ(gm->scene(), Engine().scenes().DontDestroyOnLoadScene());
    ASSERT_TRUE(Engine().scenes().LoadSceneNow("Startup"));
    EXPECT_TRUE(GameManager::Instance);
    EXPECT_FALSE(CountingManager::Instance);
}

TEST_F(SingletonTest, PausingRaisesOnPausedEveryTimeEvenWithTheSameValue) {
    GameObject* go = GameObject::Create("GM");
    auto* gm = go->AddComponent<GameManager>();
    std::vector<bool> seen;
    auto sub = GameManager::OnPaused.Subscribe([&](bool p) { seen.push_back(p); });
    gm->Pause(true);
    gm->Pause(true);
    gm->SetPaused(false);
    // One entry per call, in order: the repeated true is not filtered out.
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(gm->Paused());
    gm->SetToggleGameSelect();
    gm->SetToggleGameSelect();
    EXPECT_FALSE(gm->SelectGames());
    gm->SetDevMode();
    EXPECT_TRUE(gm->DevMode());
}

}  // namespace
}  // namespace game

namespace game {
ENGINE_COMPONENT(CountingManager);
}
