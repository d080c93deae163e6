/*
 * Pins down when component hooks run: on adding, activating, stepping, destroying, quitting and
 * loading a scene. Recorder components append "label.Hook" to a global list, and the tests compare
 * that list with the exact expected sequence, so a missing, extra or misplaced hook fails. The
 * first group builds its objects in code and also covers transform poses; the second loads
 * authored scenes from fixture content. Both fixtures empty their list on construction because it
 * outlives a single test.
 */
#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/internal/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/routines/internal/RoutineScheduler.h"
#include "engine/serialization/Register.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> g_log;

class Recorder : public Component {
public:
    std::string label;
    // Optional callbacks let a test act from inside a hook, such as destroying another object in
    // the middle of the update walk.
    std::function<void(Recorder&)> onAwake;
    std::function<void(Recorder&)> onUpdate;

    void Awake() override {
        g_log.push_back(label + ".Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { g_log.push_back(label + ".OnEnable"); }
    void Start() override { g_log.push_back(label + ".Start"); }
    void FixedUpdate() override { g_log.push_back(label + ".FixedUpdate"); }
    void Update() override {
        g_log.push_back(label + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { g_log.push_back(label + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(label + ".OnDestroy"); }
    void OnApplicationQuit() override { g_log.push_back(label + ".OnApplicationQuit"); }
    void OnApplicationFocus(bool focus) override { g_log.push_back(label + ".Focus" + (focus ? "1" : "0")); }
    void OnApplicationPause(bool paused) override { g_log.push_back(label + ".Pause" + (paused ? "1" : "0")); }
};

class Quiet : public Component {};

class LifecycleTest : public testsupport::EngineTest {
protected:
    LifecycleTest() { g_log.clear(); }

    Recorder* Add(GameObject* go, const std::string& label) {
        auto* r = go->AddComponent<Recorder>();
        r->label = label;
        return r;
    }
    // Hands over the entries so far and empties the list, so the next expectation sees only what
    // happened since.
    std::vector<std::string> Take() {
        auto out = g_log;
        g_log.clear();
        return out;
    }
};

using Log = std::vector<std::string>;

TEST_F(LifecycleTest, AddingToAnActiveObjectWakesAndEnablesAtOnceAndStartsBeforeTheFirstUpdate) {
    GameObject* go = GameObject::Create("A");
    // The label is set after AddComponent returns, so the first two hooks see an empty label.
    Add(go, "a");
    EXPECT_EQ(Take(), (Log{".Awake", ".OnEnable"}));
    Step(1, 0.02f);
    // Start comes first, ahead even of FixedUpdate, and the 0.02 s frame is long enough for one
    // fixed step.
    EXPECT_EQ(Take(), (Log{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, OnlyComponentsThatOverrideAHookAreInItsList) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Quiet>();
    Step(2);
    // Quiet overrides nothing, so even after two frames it must not have cost a slot in the update
    // list.
    EXPECT_EQ(Engine().lifecycle().UpdateListSize(), 0u);
}

TEST_F(LifecycleTest, DeactivationDisablesTheSubtreeAndActivationReenablesWithoutWakingTwice) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    Add(parent, "p")->label = "p";
    Add(child, "c")->label = "c";
    Take();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // Only the parent was switched off: the child keeps its own flag and is inactive merely
    // through its ancestor. That flag is what brings it back when the parent returns.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(Take(), (Log{"p.OnDisable", "c.OnDisable"}));
    Step();
    EXPECT_EQ(Take(), Log{});
    parent->SetActive(true);
    // Neither Awake is repeated, and the parent is enabled before its child.
    EXPECT_EQ(Take(), (Log{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenFirstActivated) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    // The object is already inactive, so no hook runs on adding and the label is in place by the
    // time Awake logs it.
    Add(go, "a")->label = "a";
    EXPECT_EQ(Take(), Log{});
    go->SetActive(true);
    EXPECT_EQ(Take(), (Log{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndSkipsADoubleDestroy) {
    GameObject* go = GameObject::Create("A");
    Add(go, "a")->label = "a";
    Step();
    Take();
    Ref<GameObject> ref = go;
    Object::Destroy(go);
    // The second request must add nothing: the log below holds a single OnDisable and OnDestroy.
    Object::Destroy(go);
    EXPECT_TRUE(ref);  // still there until the frame ends
    Step();
    EXPECT_FALSE(ref);
    // No Update appears either, so an object waiting for destruction is left out of the frame that
    // removes it.
    EXPECT_EQ(Take(), (Log{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, ADestroyedComponentIsNoLongerUpdated) {
    GameObject* go = GameObject::Create("A");
    Recorder* r = Add(go, "a");
    r->label = "a";
    Step();
    Object::Destroy(r);
    Take();
    Step();
    EXPECT_EQ(Take(), (Log{"a.OnDisable", "a.OnDestroy"}));
    // Only the component went; its game object lives on and no longer finds it.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    Step();
    EXPECT_EQ(Take(), Log{});
}

TEST_F(LifecycleTest, AnImmediateDestroyDuringUpdateIsRefusedWithAnErrorAndDoneAtTheEndOfTheFrame) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    Add(a, "a");
    Recorder* destroyer = Add(b, "b");
    Add(c, "c");
    Step();
    bool once = false;
    // C stands after B in the update list: erased there and then, its slot would be walked freed.
    destroyer->onUpdate = [&](Recorder&) {
        // exchange returns the old value, false on the first update and true afterwards, so the
        // destroy is asked for once however often B updates.
        if (!std::exchange(once, true)) Engine().lifecycle().DestroyNow(c);
    };
    Ref<GameObject> ref = c;
    Take();
    LogCapture log;
    Step();
    const Log frame = Take();
    EXPECT_EQ(std::find(frame.begin(), frame.end(), "c.Update"), frame.end()) << "a dying component is not updated";
    // Both iterators point into the same copied frame, so comparing them compares positions in the
    // log. If b.LateUpdate were absent, late would be the end and the check below would fail.
    auto late = std::find(frame.begin(), frame.end(), "b.LateUpdate");
    auto gone = std::find(frame.begin(), frame.end(), "c.OnDestroy");
    ASSERT_NE(gone, frame.end());
    EXPECT_LT(late, gone) << "destroyed with the frame's deferred destroys";
    EXPECT_FALSE(ref);
    EXPECT_TRUE(log.Contains("'C' was destroyed at once while the update lists were walked", spdlog::level::err));
    EXPECT_TRUE(log.Contains("Object::Destroy"));

    Engine().lifecycle().DestroyNow(a);  // outside the walk it is at once
    EXPECT_EQ(Take(), (Log{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, FocusPauseAndQuitReachEveryLiveComponentThenObjectsAreDestroyed) {
    GameObject* go = GameObject::Create("A");
    Add(go, "a")->label = "a";
    Step();
    Take();
    Engine().SetFocus(false);
    Engine().SetPaused(true);
    Engine().Quit();
    // Quit first tells the component, then takes it through the usual disable and destroy, all
    // without a frame being stepped.
    EXPECT_EQ(Take(), (Log{"a.Focus0", "a.Pause1", "a.OnApplicationQuit", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, SetParentKeepsOrDropsTheWorldPose) {
    GameObject* parent = GameObject::Create("P");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetEulerAngles({0, 90, 0});
    GameObject* a = GameObject::Create("A");
    a->transform()->SetPosition({1, 2, 3});
    // With true the world position survives the new parent's offset and turn. With false, used for
    // b below, the old position is reread as local to the parent.
    a->transform()->SetParent(parent->transform(), true);
    EXPECT_NEAR(glm::distance(a->transform()->position(), glm::vec3(1, 2, 3)), 0.0f, 1e-4f);
    GameObject* b = GameObject::Create("B");
    b->transform()->SetPosition({1, 0, 0});
    b->transform()->SetParent(parent->transform(), false);
    // Local (1,0,0) turned 90 degrees about Y points along -Z.
    EXPECT_NEAR(glm::distance(b->transform()->position(), glm::vec3(10, 0, -1)), 0.0f, 1e-4f);
    // a was parented first and holds index 0, so b gets 1 until it is moved to the front.
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(parent->transform()->GetChild(0), b->transform());
}

TEST_F(LifecycleTest, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        glm::vec3 in, out;
    };
    // Angles read back wrapped: -90 becomes 270, -10 becomes 350 and 360 becomes 0. The comparison
    // is plain, so a reading of 359.9999 where 0 is expected would fail.
    for (const Case& c : {Case{{0, -90, 0}, {0, 270, 0}}, Case{{30, 45, 60}, {30, 45, 60}},
                          Case{{-10, 0, 0}, {350, 0, 0}}, Case{{0, 360, 0}, {0, 0, 0}}}) {
        GameObject* go = GameObject::Create("E");
        go->transform()->SetEulerAngles(c.in);
        glm::vec3 e = go->transform()->eulerAngles();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(e[i], c.out[i], 1e-3f) << i;
    }
}

TEST_F(LifecycleTest, ForwardFollowsThePlatformAxes) {
    GameObject* go = GameObject::Create("F");
    go->transform()->SetEulerAngles({0, 90, 0});
    // An unturned object looks along +Z, which a 90 degree turn about Y carries to +X.
    EXPECT_NEAR(glm::distance(go->transform()->forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    go->transform()->LookAt({0, 0, -5});
    EXPECT_NEAR(glm::distance(go->transform()->forward(), glm::vec3(0, 0, -1)), 0.0f, 1e-5f);
}

}  // namespace

namespace lifecycleorder {

std::vector<std::string> g_order;

class OrderRecorder : public Component {
public:
    // Exposed through Fields, so the scene load can fill it in before Awake; the expected log has
    // full labels from the first hook on.
    std::string _label;
    void Awake() override { g_order.push_back(_label + ".Awake"); }
    void OnEnable() override { g_order.push_back(_label + ".OnEnable"); }
    void Start() override { g_order.push_back(_label + ".Start"); }
    void Update() override {
        // Logs the first frame only, which keeps the expected list short.
        if (engine::Time::frameCount == 1) g_order.push_back(_label + ".Update");
    }
    template <class F>
    void Fields(F& f) {
        f("_label", _label);
    }
};
ENGINE_COMPONENT(OrderRecorder);

class LifecycleOrderTest : public testsupport::EngineTest {
protected:
    // Unlike the fixture above, this engine is given content, since its tests load scenes by name.
    LifecycleOrderTest() : EngineTest(Engine::Options{testsupport::FixtureContent()}) { g_order.clear(); }
};

/// Loads a scene at once from its Update, as a careless caller might.
class Loader : public Component {
public:
    std::string scene;
    void Update() override {
        // The name is taken out of the field before the load starts, so the request is made once
        // and later updates find it empty.
        if (!scene.empty()) Engine::Current().scenes().LoadSceneNow(std::exchange(scene, {}));
    }
};

TEST_F(LifecycleOrderTest, ASceneLoadAskedForDuringAnUpdateWaitsForTheEndOfTheFrame) {
    ASSERT_TRUE(Engine().scenes().LoadSceneNow("Main"));
    auto* loader = GameObject::Create("Loader")->AddComponent<Loader>();
    GameObject::Create("Bystander")->AddComponent<OrderRecorder>();
    // The loader's name is still empty, so this frame only gets both objects past their start.
    Step();
    loader->scene = "Second";
    LogCapture log;
    Step();
    // The load is put off, not dropped: by the end of the same step the new scene is active, and
    // the error tells the caller what happened.
    EXPECT_EQ(Engine().scenes().GetActiveScene()->name(), "Second");
    EXPECT_TRUE(log.Contains("Scene 'Second' was asked to load at once during an update", spdlog::level::err));
}

TEST_F(LifecycleOrderTest, ALoadedSceneWakesEachComponentDepthFirstInAuthoredOrderThenStartsThemAll) {
    ASSERT_TRUE(Engine().scenes().LoadSceneNow("Order"));
    // Each component is enabled right after its own Awake, before the next one wakes. A component
    // must therefore not count on later ones being awake.
    EXPECT_EQ(g_order, (std::vector<std::string>{"A1.Awake", "A1.OnEnable", "A2.Awake", "A2.OnEnable", "B1.Awake",
                                                 "B1.OnEnable", "C1.Awake", "C1.OnEnable", "E1.Awake", "E1.OnEnable"}));
    g_order.clear();
    Step();
    // All Starts come before the first Update, so an Update may rely on every component of the
    // scene having started.
    EXPECT_EQ(g_order, (std::vector<std::string>{"A1.Start", "A2.Start", "B1.Start", "C1.Start", "E1.Start", "A1.Update",
                                                 "A2.Update", "B1.Update", "C1.Update", "E1.Update"}));
}

}  // namespace lifecycleorder
