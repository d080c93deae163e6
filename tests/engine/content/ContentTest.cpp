/*
 * Checks how the content store turns JSON files into assets, prefabs and scenes, using the fixture
 * folder or temporary folders written by the tests. Objects are built first, then their links are
 * resolved, and only then are active ones woken. Probe and Note record what they see at those
 * moments so that the order can be checked. Faulty content is reported through the log, captured
 * by LogCapture, while the rest still loads. The later fixtures cover saving to files, folders
 * layered on a base, and malformed input.
 */
#include "engine/Log.h"
#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"
#include "engine/content/ContentStore.h"
#include "engine/content/LazyAssetRef.h"
#include "engine/content/PrefabTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/serialization/JsonSerializer.h"
#include "engine/serialization/Register.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace contenttest {

enum class Mode { Slow, Normal, Fast };

// An asset whose hooks leave traces. The counters are static and so shared by all tests in the
// process; a test that compares them resets them first. textAtLoad keeps the text as it was when
// OnLoad ran, which shows whether the fields had been read by then.
class Note : public Asset {
public:
    static inline int loads = 0;
    static inline int unloads = 0;
    static inline std::string textAtLoad;
    std::string _text;
    float _value = 0;
    void OnLoad() override {
        ++loads;
        textAtLoad = _text;
    }
    void OnUnload() override { ++unloads; }
    template <class F>
    void Fields(F& f) {
        f("_text", _text);
        f("_value", _value);
    }
};

// A component with one field for each kind of value the serializer has to read: numbers, text, an
// enum, a vector, object and component links, an asset, a list and an authored event.
class Probe : public Component {
public:
    int _count = 0;
    float _speed = 0;
    std::string _label;
    Mode _mode = Mode::Normal;
    glm::vec3 _offset{0};
    Ref<GameObject> _target;
    Ref<Probe> _other;
    AssetRef<Note> _note;
    std::vector<int> _list;
    AuthoredEvent<> _onPoke;
    // These last three are left out of Fields, so content can't set them. They hold only what
    // happened at run time.
    int added = 0;
    bool awake = false;
    bool targetResolvedAtAwake = false;

    void Awake() override {
        awake = true;
        // Either link is enough, so objects that set just one of them can be checked too. Links
        // resolved after waking would leave this false.
        targetResolvedAtAwake = _target || _other;
    }
    void Add(int amount) { added += amount; }

    template <class F>
    void Fields(F& f) {
        f("_count", _count);
        f("_speed", _speed);
        f("_label", _label);
        f("_mode", _mode);
        f("_offset", _offset);
        f("_target", _target);
        f("_other", _other);
        f("_note", _note);
        f("_list", _list);
        f("_onPoke", _onPoke);
    }
    template <class M>
    static void Methods(M& m) {
        // Registers the inherited methods first, then adds Add, so that authored events can call
        // it by name.
        Component::Methods(m);
        m("Add", &Probe::Add);
    }
};

/// An asset kind no note is.
class Tune : public Asset {};

/// A record with references that load only when asked for.
struct Later {
    // The two references differ only in the asset kind they accept, so pointing tune at a note
    // tests the check of the kind.
    LazyAssetRef<Note> note;
    LazyAssetRef<Tune> tune;
    template <class F>
    void Fields(F& f) {
        f("note", note);
        f("tune", tune);
    }
};

ENGINE_ASSET(Note);
ENGINE_COMPONENT(Probe);

}  // namespace contenttest

// The names stand in the order of the enumerators, since a name's position gives its value: "Fast"
// at index 2 is Mode::Fast. A new mode needs its name at the same position here.
template <>
inline constexpr auto engine::kEnumNames<contenttest::Mode> = std::array<std::string_view, 3>{"Slow", "Normal", "Fast"};

namespace contenttest {
namespace {

class ContentTest : public testsupport::EngineTest {
protected:
    ContentTest() : EngineTest(Engine::Options{testsupport::FixtureContent()}) {}

    // Finds the probe at a path across all loaded scenes. The part before the first slash must
    // equal a root's name and the rest goes to Transform::Find: "Box/Nested/Inner" picks the root
    // Box and looks up "Nested/Inner" below it. When a root matches but the rest isn't found, the
    // search goes on with the other roots, and it ends in null.
    Probe* ProbeAt(const std::string& path) {
        for (Scene* scene : Engine().scenes().LoadedScenes()) {
            for (GameObject* root : scene->GetRootGameObjects()) {
                std::string_view p = path;
                size_t slash = p.find('/');
                if (root->name() != p.substr(0, slash)) continue;
                // Without a slash the root itself is meant. The substr before this still works,
                // because a count of npos takes the whole path.
                Transform* t = slash == std::string::npos ? root->transform() : root->transform()->Find(p.substr(slash + 1));
                if (t) return t->gameObject()->GetComponent<Probe>();
            }
        }
        return nullptr;
    }
};

TEST_F(ContentTest, ASceneLoadsWithFieldsLinksAssetsAndWakesAfterLinksResolve) {
    ASSERT_TRUE(Engine().scenes().LoadSceneNow("Main"));
    Probe* root = ProbeAt("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->_count, 7);
    EXPECT_EQ(root->_speed, 1.0f);
    EXPECT_EQ(root->_mode, Mode::Fast);
    EXPECT_EQ(root->_offset, glm::vec3(0.5f, 0, -1));
    EXPECT_EQ(root->_list, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(root->gameObject()->tag(), "Player");
    EXPECT_EQ(root->gameObject()->layer(), 3);
    EXPECT_EQ(root->transform()->position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(root->_target.Get(), root->transform()->Find("Child")->gameObject());
    // Other is a separate root of the scene, so this link reaches outside the object's own tree.
    EXPECT_EQ(root->_other.Get(), ProbeAt("Other"));
    ASSERT_TRUE(root->_note);
    EXPECT_EQ(root->_note->_text, "hello");
    EXPECT_TRUE(root->awake);
    EXPECT_TRUE(root->targetResolvedAtAwake);
    EXPECT_EQ(ProbeAt("Other")->_mode, Mode::Fast);
}

TEST_F(ContentTest, AuthoredCallsRunBeforeRunTimeListenersAndRemoveAllKeepsThem) {
    Engine().scenes().LoadSceneNow("Main");
    Probe* root = ProbeAt("Root");
    std::vector<std::string> order;
    // The listener looks at Other when it is called. The authored call adds 4, so seeing 4 means
    // that call has already run.
    root->_onPoke.AddListener([&] { order.push_back(ProbeAt("Other")->added == 4 ? "after authored" : "before"); });
    root->_onPoke.Invoke();
    EXPECT_EQ(order, (std::vector<std::string>{"after authored"}));
    EXPECT_FALSE(root->_target->activeSelf());
    // Only the listener goes. The second Invoke adds another 4, giving 8, and order keeps its
    // single entry.
    root->_onPoke.RemoveAllListeners();
    root->_onPoke.Invoke();
    EXPECT_EQ(ProbeAt("Other")->added, 8);
    EXPECT_EQ(order.size(), 1u);
}

TEST_F(ContentTest, PrefabInstancesTakeOverridesAndResolveLinksInsideThePrefab) {
    Engine().scenes().LoadSceneNow("Main");
    Probe* placed = ProbeAt("Placed");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->_label, "placed");
    EXPECT_EQ(placed->transform()->position(), glm::vec3(0, 0, 5));
    Probe* inner = ProbeAt("Placed/Inner");
    // The link leads to the Inner of this very instance, not to that of another instance of the
    // same prefab.
    EXPECT_EQ(placed->_other.Get(), inner);
    EXPECT_EQ(inner->_count, 9);
    EXPECT_FALSE(inner->gameObject()->activeSelf());
    EXPECT_FALSE(inner->awake);  // inactive objects sleep until activated
    EXPECT_EQ(ProbeAt("Box/Nested/Inner")->_count, 5);
    // An instance nested in another prefab resolves its links within itself as well. Its Inner
    // counts 5 where the one under Placed counts 9, so the overrides stay separate.
    EXPECT_EQ(ProbeAt("Box/Nested")->_other.Get(), ProbeAt("Box/Nested/Inner"));
    // A child the scene adds under the instance links from the scene, not from inside the prefab.
    Probe* extra = ProbeAt("Placed/Extra");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->_count, 3);
    EXPECT_EQ(extra->_other.Get(), ProbeAt("Other"));
}

TEST_F(ContentTest, AnInstanceLeavesOutComponentsOfItsRootAndAddsItsOwnThatLinkFromThePlacingDocument) {
    Engine().scenes().LoadSceneNow("Main");
    // Leaves out the prefab's Probe and adds another of the same type. The added one belongs to
    // the placing document, so its link "Other:Probe" finds an object of the loaded scene, not one
    // inside the prefab.
    std::vector<GameObject*> made = Engine().content().InstantiateDocument(nlohmann::json::array(
        {{{"prefab", "Thing"}, {"name", "Swapped"}, {"removeComponents", {"Probe"}},
          {"components", {{{"type", "Probe"}, {"_label", "own"}, {"_other", "Other:Probe"}}}}}}));
    ASSERT_EQ(made.size(), 1u);
    std::vector<Probe*> probes = made[0]->GetComponents<Probe>();
    ASSERT_EQ(probes.size(), 1u) << "the prefab's own probe is gone before it woke";
    EXPECT_EQ(probes[0]->_label, "own");
    EXPECT_TRUE(probes[0]->awake);
    EXPECT_EQ(probes[0]->_other.Get(), ProbeAt("Other"));
    EXPECT_EQ(ProbeAt("Swapped/Inner")->_label, "inner") << "children keep theirs";

    LogCapture capture;
    // One entry names a component the root does not have and the other isn't a text at all. The
    // messages show the raw JSON value, hence the quotes around Rigidbody and none around 3. The
    // instance is built regardless and keeps its own probe.
    made = Engine().content().InstantiateDocument(nlohmann::json::array({{{"prefab", "Thing"}, {"removeComponents", {"Rigidbody", 3}}}}));
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(capture.Contains("the instance's root has no component '\"Rigidbody\"' to leave out"));
    EXPECT_TRUE(capture.Contains("the instance's root has no component '3' to leave out"));
    EXPECT_EQ(made[0]->GetComponents<Probe>().size(), 1u);
}

TEST_F(ContentTest, InstantiateBuildsAPrefabAndWakesIt) {
    GameObject* go = Engine().content().Instantiate("Thing");
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->GetComponent<Probe>()->awake);
    EXPECT_EQ(go->GetComponent<Probe>()->_other.Get(), go->transform()->Find("Inner")->gameObject()->GetComponent<Probe>());
    LogCapture capture;
    EXPECT_EQ(Engine().content().Instantiate("Nothing"), nullptr);
    EXPECT_TRUE(capture.Contains("No prefab with key 'Nothing'"));
}

TEST_F(ContentTest, ErrorsNameFileObjectAndFieldAndTheRestLoads) {
    LogCapture capture;
    // Faults in the content do not make the load fail: it returns true and each problem is logged
    // with its file, object and field.
    ASSERT_TRUE(Engine().scenes().LoadSceneNow("Broken"));
    EXPECT_TRUE(capture.Contains("Broken.json: A: unknown component type 'Nope'"));
    EXPECT_TRUE(capture.Contains("Broken.json: A: Probe._count: expected a whole number, found a text"));
    EXPECT_TRUE(capture.Contains("Broken.json: A: Probe._target: no object at 'Missing/Path'"));
    EXPECT_TRUE(capture.Contains("unknown prefab 'NoSuchPrefab'"));
    EXPECT_EQ(ProbeAt("B")->_label, "still here");
    // A value of the wrong kind is refused, so the field keeps its default of 0.
    EXPECT_EQ(ProbeAt("A")->_count, 0);
}

TEST_F(ContentTest, AssetsByLabelComeInKeyOrderAndUnknownTypesAreLeftOut) {
    LogCapture capture;
    auto notes = Engine().content().LoadAssetsWithLabel<Note>("default");
    ASSERT_EQ(notes.size(), 2u);
    // The order goes by key, not by display name: this asset's key is notes/Bye although it is
    // called Farewell.
    EXPECT_EQ(notes[0]->name(), "Farewell");  // notes/Bye sorts first
    EXPECT_EQ(notes[0]->_value, 1.0f);
    EXPECT_EQ(notes[1]->Key(), "notes/Hello");
    EXPECT_TRUE(capture.Contains("unknown asset type 'NoSuchAssetType'"));
}

TEST_F(ContentTest, LoadAndUnloadHooksRunAndReleasedAssetsReadAsNull) {
    Note::loads = Note::unloads = 0;
    Note* hello = Engine().content().LoadAsset<Note>("notes/Hello");
    // A second load gives back the same object without running OnLoad again, so the count stays at
    // 1.
    EXPECT_EQ(Engine().content().LoadAsset<Note>("notes/Hello"), hello);
    EXPECT_EQ(Note::loads, 1);
    Ref<Note> ref = hello;
    // After this the raw pointer must not be used any more. The Ref notices that its asset is gone
    // and reads as null.
    Engine().content().Release(hello);
    EXPECT_EQ(Note::unloads, 1);
    EXPECT_FALSE(ref);
}

TEST_F(ContentTest, ALazyReferenceLoadsItsAssetTheFirstTimeItIsAskedForAndKeepsIt) {
    Note::loads = 0;
    Later later;
    ASSERT_TRUE(FromJson(R"({"note": "notes/Hello"})", later));
    EXPECT_TRUE(later.note.IsSet());
    EXPECT_FALSE(later.note.IsLoaded());
    EXPECT_EQ(Note::loads, 0) << "reading the field loads nothing";
    Note* hello = later.note.Get();
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->_text, "hello");
    // The second Get returns the kept pointer, so there is still just one load.
    EXPECT_EQ(later.note.Get(), hello);
    EXPECT_EQ(Note::loads, 1);
}

TEST_F(ContentTest, ALazyReferenceToNoAssetOrToAnotherKindReadsAsNullAndSaysWhy) {
    LogCapture capture;
    Later later;
    // The two faults show at different times. A key that does not exist is reported while the
    // field is read, and the reference stays unset. The wrong kind comes out only when the asset
    // is asked for, because nothing is loaded before that.
    ASSERT_TRUE(FromJson(R"({"note": "notes/Nowhere", "tune": "notes/Hello"})", later));
    EXPECT_TRUE(capture.Contains("no asset with key 'notes/Nowhere'", spdlog::level::err));
    EXPECT_FALSE(later.note.IsSet());
    EXPECT_EQ(later.note.Get(), nullptr);
    EXPECT_EQ(later.tune.Get(), nullptr);
    EXPECT_TRUE(capture.Contains("'notes/Hello' asked for on first use is a Note", spdlog::level::err));
    // Asking again must not log the message a second time, so the count below stays at 1.
    later.tune.Get();
    EXPECT_EQ(capture.Count("asked for on first use"), 1u) << "reported once";
}

TEST_F(ContentTest, AnAssetMadeAtRunTimeFromADocumentHasItsFieldsBeforeItsLoadHook) {
    // Takes the key, the labels and the fields. The whole number 3 is accepted for a float field.
    Note* made = Engine().content().CreateAsset<Note>("Memo", {"memos"}, {{"_text", "remember"}, {"_value", 3}});
    EXPECT_EQ(Note::textAtLoad, "remember");
    EXPECT_EQ(made->_value, 3.0f);
    EXPECT_EQ(Engine().content().LoadAssetsWithLabel<Note>("memos"), std::vector<Note*>{made});
    // The list covers assets made at run time together with those from files, and each key must
    // appear exactly once.
    const std::vector<std::string> keys = Engine().content().AllAssetKeys();
    for (const char* key : {"Memo", "notes/Bye", "notes/Hello", "notes/Odd"}) {
        EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 1) << key;
    }
}

TEST_F(ContentTest, AsyncRequestsCompleteOnALaterFrameOrOnWait) {
    auto op = Engine().content().LoadAssetAsync("notes/Hello");
    // A request never completes inside the call that makes it, so callers can attach to it first.
    // The next frame completes it, or WaitForCompletion does so without a frame.
    EXPECT_FALSE(op->IsDone());
    Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(op->Result()->name(), "Hello");
    auto inst = Engine().content().InstantiateAsync("Thing");
    EXPECT_NE(inst->WaitForCompletion(), nullptr);
}

TEST_F(ContentTest, APrefabReadAsAModelIsBuiltOnceAsleepAndOutlivesSceneLoads) {
    GameObject* model = PrefabTemplates::Get("Thing");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(PrefabTemplates::Get("Thing"), model);
    EXPECT_FALSE(model->activeInHierarchy());
    EXPECT_FALSE(model->GetComponent<Probe>()->awake);
    EXPECT_EQ(model->GetComponent<Probe>()->_other.Get(), model->transform()->Find("Inner")->gameObject()->GetComponent<Probe>());
    // The model lives in the scene that survives loads, which is why the same pointer is still
    // valid after "Second" has been loaded.
    EXPECT_EQ(model->scene(), Engine().scenes().DontDestroyOnLoadScene());
    Engine().scenes().LoadSceneNow("Second");
    Step();
    EXPECT_EQ(PrefabTemplates::Get("Thing"), model);
    LogCapture capture;
    EXPECT_EQ(PrefabTemplates::Get("Nothing"), nullptr);
    EXPECT_TRUE(capture.Contains("No prefab with key 'Nothing'"));
}

TEST_F(ContentTest, SceneLoadsReplaceTheSceneKeepPersistentObjectsAndRaiseUnloadedThenLoadedFirst) {
    Engine().scenes().LoadSceneNow("Second");
    GameObject* keeper = GameObject::Create("Keeper");
    Engine().scenes().DontDestroyOnLoad(keeper);
    Ref<GameObject> second = ProbeAt("SecondRoot")->gameObject();
    std::vector<std::string> events;
    // The load only begins with the next frame, so the subscriptions made after this line still
    // catch both of its events.
    auto op = Engine().scenes().LoadSceneAsync("Main");
    auto unloaded = Engine().scenes().sceneUnloaded.Subscribe([&](Scene* s) {
        // The Ref is tested inside the handler. It is already null there, so the old scene's
        // objects are gone before the event is raised.
        events.push_back(s->name() + (second ? " unloaded with its objects" : " unloaded"));
    });
    auto sub = Engine().scenes().sceneLoaded.Subscribe([&](Scene* s) {
        // The operation is still open while the event runs, so listeners see the new scene before
        // anyone waiting on the load goes on.
        events.push_back(s->name() + (op->IsDone() ? " done" : " not done"));
    });
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"Second unloaded", "Main not done"}));
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(second);
    EXPECT_EQ(keeper->scene(), Engine().scenes().DontDestroyOnLoadScene());
    EXPECT_EQ(Engine().scenes().GetActiveScene()->name(), "Main");
    EXPECT_EQ(Engine().scenes().GetActiveScene()->buildIndex(), 0);
}

TEST_F(ContentTest, APrefabMadeAtRunTimeReachesTheSceneThroughPathsFromItsRoots) {
    ASSERT_TRUE(Engine().scenes().LoadSceneNow("Main"));
    Probe* other = ProbeAt("Other");
    GameObject* child = ProbeAt("Root")->transform()->Find("Child")->gameObject();
    // Under a persistent parent as well: the links look in the scene being played.
    GameObject* keeper = GameObject::Create("Keeper");
    Engine().scenes().DontDestroyOnLoad(keeper);
    // The cast gives both entries the type Transform*. A bare nullptr beside a Transform* would
    // leave the list without a single element type to deduce.
    for (Transform* parent : {static_cast<Transform*>(nullptr), keeper->transform()}) {
        SCOPED_TRACE(parent ? "under a persistent parent" : "at the scene's root");
        GameObject* hook = Engine().content().Instantiate("SceneHook", parent);
        ASSERT_NE(hook, nullptr);
        Probe* probe = hook->GetComponent<Probe>();
        GameObject* inner = hook->transform()->Find("Inner")->gameObject();
        // The link starts with a slash, which makes the search begin at the roots of the scene.
        // The same path has to work under the persistent parent, although that object lives in
        // another scene.
        EXPECT_EQ(probe->_other.Get(), other);
        EXPECT_TRUE(probe->targetResolvedAtAwake);
        EXPECT_EQ(inner->GetComponent<Probe>()->_target.Get(), child) << "from any depth of the prefab";
        EXPECT_EQ(probe->_target.Get(), inner) << "paths without the slash still start at the prefab's root";
        // Both values are changed by the poke, so each round sets them back. Otherwise the second
        // round would see a sum of 4 and a child that was inactive from the start.
        other->added = 0;
        child->SetActive(true);
        probe->_onPoke.Invoke();
        EXPECT_EQ(other->added, 2);
        EXPECT_FALSE(child->activeSelf());
    }
}

TEST_F(ContentTest, AScenePathThatFindsNothingNamesFileObjectAndFieldAndPrefabChecksLeaveItForRunTime) {
    ASSERT_TRUE(Engine().scenes().LoadSceneNow("Main"));
    LogCapture capture;
    GameObject* lost = Engine().content().Instantiate("LostHook");
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->GetComponent<Probe>()->_other.Get(), nullptr);
    EXPECT_TRUE(capture.Contains("LostHook.json: LostHook: Probe._other: no object at '/Nowhere'", spdlog::level::err));
    // The index in brackets tells which of the event's authored calls has the broken path.
    EXPECT_TRUE(capture.Contains("LostHook.json: LostHook: Probe._onPoke[0]: no object at '/Root/Missing'",
                                 spdlog::level::err));
    lost->GetComponent<Probe>()->_onPoke.Invoke();  // an unbound call does nothing

    // A capture of its own, because the first one already holds messages that name LostHook.json
    // from the instantiation.
    LogCapture check;
    Engine().content().Validate();
    EXPECT_FALSE(check.Contains("LostHook.json")) << "a prefab on its own has no scene to look in";
    EXPECT_FALSE(check.Contains("SceneHook.json"));
}

TEST_F(ContentTest, ValidateReportsEveryProblem) {
    // A lower bound, so further faulty files in the fixture content do not break the test.
    EXPECT_GE(Engine().content().Validate(), 5);
}

TEST_F(ContentTest, ASceneReadAsideIsLinkedButNeverWokenAndLeavesNothingBehind) {
    // The number of objects in the active scene is taken first and compared afterwards, to show
    // that the scene read aside adds nothing to the one being played.
    const size_t before = Engine().scenes().GetActiveScene()->AllObjects().size();
    std::vector<std::string> seen;
    // The roots are valid only during the callback, so the names are copied out and the probes are
    // checked inside it.
    ASSERT_TRUE(Engine().content().InspectScene("Main", [&](const std::vector<GameObject*>& roots) {
        for (GameObject* root : roots) seen.push_back(root->name());
        Probe* probe = roots.front()->GetComponent<Probe>();
        EXPECT_FALSE(probe->awake);
        EXPECT_EQ(probe->_other.Get(), roots[1]->GetComponent<Probe>()) << "links resolve before the look";
    }));
    EXPECT_EQ(seen, (std::vector<std::string>{"Root", "Other", "Placed", "Box"}));
    EXPECT_EQ(Engine().scenes().GetActiveScene()->AllObjects().size(), before);
    Step();

    LogCapture log;
    // The name is turned down before there are any roots to show, so the null callback is never
    // called.
    EXPECT_FALSE(Engine().content().InspectScene("Nowhere", nullptr));
    EXPECT_TRUE(log.Contains("'Nowhere' is not in the build list", spdlog::level::err));
}

TEST_F(ContentTest, ADocumentBuildsLikeASceneLinksAcrossItsRootsAndWakesThemAfterwards) {
    // A comes before B but links to it, which works only if all roots are built before any link is
    // resolved. In the override ":Probe._label" nothing stands before the colon, so it applies to
    // the instance's root.
    auto roots = Engine().content().InstantiateDocument(
        nlohmann::json::array({{{"name", "A"}, {"components", {{{"type", "Probe"}, {"_other", "B:Probe"}}}}},
                               {{"name", "B"}, {"components", {{{"type", "Probe"}, {"_label", "b"}}}}},
                               {{"prefab", "Thing"}, {"overrides", {{":Probe._label", "placed"}}}}}));
    ASSERT_EQ(roots.size(), 3u);
    Probe* a = roots[0]->GetComponent<Probe>();
    EXPECT_TRUE(a->awake);
    EXPECT_TRUE(a->targetResolvedAtAwake) << "a link to a later root is in place when it wakes";
    EXPECT_EQ(a->_other->_label, "b");
    EXPECT_EQ(roots[2]->GetComponent<Probe>()->_label, "placed");
}

}  // namespace
}  // namespace contenttest

namespace contenttest {
namespace {

/// A content folder of its own in a temporary directory, so a test may write to it.
class WritableContentTest : public ::testing::Test {
protected:
    // There is no engine here: each test makes its own ContentStore on the folder, after the files
    // it needs have been written.
    WritableContentTest() {
        std::filesystem::create_directories(root / "assets/notes");
        std::ofstream(root / "assets/notes/Hello.json") << R"({"type": "Note", "labels": ["greeting"], "_text": "hello"})";
    }
    ~WritableContentTest() override { std::filesystem::remove_all(root); }

    // The process id and the test's name keep folders apart when several test processes run at
    // once.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("content-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(WritableContentTest, SavedFieldsReachTheAssetsFileAndTheNextLoadKeepingTheRest) {
    {
        // The block ends this store before the next one opens, so the value checked below can only
        // have come from the file.
        ContentStore store(root);
        Note* note = store.LoadAsset<Note>("notes/Hello");
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(store.SaveAssetFields(*note, {{"_value", 7.5}}));
        // No temporary file may be left next to the asset once the save has returned.
        EXPECT_FALSE(std::filesystem::exists(root / "assets/notes/Hello.json.tmp"));
    }
    ContentStore next(root);
    Note* again = next.LoadAsset<Note>("notes/Hello");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->_value, 7.5f);
    // Only _value was passed to the save. The text and the label come from the original file and
    // must still be there.
    EXPECT_EQ(again->_text, "hello");
    EXPECT_EQ(next.KeysWithLabel("greeting"), std::vector<std::string>{"notes/Hello"});
}

TEST_F(WritableContentTest, AnAssetMadeAtRunTimeHasNoFileToSaveTo) {
    ContentStore store(root);
    Note* made = store.CreateAsset<Note>("Made");
    LogCapture capture;
    // An asset made in memory has no file behind it, so the save returns false and logs a warning.
    EXPECT_FALSE(store.SaveAssetFields(*made, {{"_value", 1}}));
    EXPECT_TRUE(capture.Contains("Cannot save the asset 'Made'", spdlog::level::warn));
}

// Only works out a path and creates nothing. It is a free function because the fixtures below need
// it to build their base class, before their own members exist.
std::filesystem::path TestFolder(const char* kind) {
    return std::filesystem::temp_directory_path() / (std::string(kind) + "-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

/// A folder of its own built on the fixture content: Hello is its own, Bye, the Box prefab and
/// the Main scene come from the base.
class BasedContentTest : public testsupport::EngineTest {
protected:
    BasedContentTest() : EngineTest(Engine::Options{TestFolder("based")}) {
        // root could not be set before the base class was built, so it is read back from the
        // store. The files are written only now, with the engine already there, which relies on
        // the store reading them when content is first asked for.
        root = Engine().content().Root();
        std::filesystem::create_directories(root / "assets/notes");
        std::filesystem::create_directories(root / "scenes");
        std::ofstream(root / "assets/notes/Hello.json") << R"({"type": "Note", "_text": "own hello"})";
        // The base is given by its full path. "Main" is listed here but has no file in this
        // folder, so it has to come from the base.
        std::ofstream(root / "build.json") << R"({"base": ")" << testsupport::FixtureContent().string()
                                           << R"(", "scenes": ["Main", "Own"]})";
        std::ofstream(root / "scenes/Own.json") << R"({"objects": [{"name": "Mine"}]})";
    }
    ~BasedContentTest() override {
        // The engine goes first, so nothing is using the folder when it is deleted. The same order
        // holds in the malformed fixture.
        _engine.reset();
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
};

TEST_F(BasedContentTest, AFolderBuiltOnABaseTakesTheBasesContentWhereItHasNoneOfItsOwn) {
    LogCapture capture;
    ContentStore& store = Engine().content();
    EXPECT_EQ(store.LoadAsset<Note>("notes/Hello")->_text, "own hello") << "the folder's own asset stands in for the base's";
    ASSERT_NE(store.LoadAsset<Note>("notes/Bye"), nullptr);
    // Bye exists only in the base, so the lookup has to fall through to it.
    EXPECT_EQ(store.LoadAsset<Note>("notes/Bye")->_text, "bye");
    EXPECT_NE(store.Instantiate("Box"), nullptr);
    EXPECT_EQ(store.SceneCount(), 2) << "the build list is the folder's own";
    ASSERT_TRUE(Engine().scenes().LoadSceneNow("Main"));
    ASSERT_TRUE(Engine().scenes().LoadSceneNow("Own"));
    EXPECT_EQ(Engine().scenes().GetActiveScene()->GetRootGameObjects().at(0)->name(), "Mine");
    EXPECT_FALSE(capture.Contains("already used")) << "a shadowed key is no error";
}

/// A content folder of its own whose files hold values of the wrong kind and numbers too large.
class MalformedContentTest : public testsupport::EngineTest {
protected:
    // Each notes file except Good.json carries a single fault, so every message can be traced to
    // one cause. Good.json shows that its neighbours do no harm.
    MalformedContentTest() : EngineTest(Engine::Options{TestFolder("malformed")}) {
        root = Engine().content().Root();
        std::filesystem::create_directories(root / "assets/notes");
        std::filesystem::create_directories(root / "prefabs");
        std::filesystem::create_directories(root / "scenes");
        Write("assets/notes/Good.json", R"({"type": "Note", "_text": "fine"})");
        // 1e400 is beyond the range of a double, so the JSON parser itself gives up on the file.
        // The 1e30 in the prefab does parse, and fails only when it has to fit the int field
        // _count.
        Write("assets/notes/Huge.json", R"({"type": "Note", "_text": "x", "_value": 1e400})");
        Write("assets/notes/KeyNumber.json", R"({"type": "Note", "key": 5})");
        Write("assets/notes/NameList.json", R"({"type": "Note", "name": ["x"]})");
        Write("assets/notes/TypeObject.json", R"({"type": {"is": "Note"}})");
        // The number 7 is refused as a name, so the object is called GameObject in the messages
        // and in paths. The entry with prefab 12 is left out, while Kid beside it is still built.
        Write("prefabs/Bad.json", R"({"name": 7, "components": [{"type": 3}, {"type": "Probe", "_count": 1e30}],)"
                                  R"( "children": [{"prefab": 12}, {"name": "Kid"}]})");
        Write("scenes/Main.json", R"({"objects": [{"name": "Root", "children": [{"prefab": "Bad"}, {"prefab": ["x"]}]}]})");
        Write("scenes/Overflow.json", R"({"objects": [{"name": "R", "position": [0, -1e999, 0]}]})");
        Write("build.json", R"({"scenes": ["Main", "Overflow"]})");
    }
    ~MalformedContentTest() override {
        _engine.reset();
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& file, const std::string& text) { std::ofstream(root / file) << text; }
    std::filesystem::path root;
};

TEST_F(MalformedContentTest, EachFaultIsAContentErrorNamingFileAndFieldAndTheRestLoads) {
    LogCapture log;
    // Validate goes through all the content and writes the messages that the loop below looks for.
    EXPECT_GT(Engine().content().Validate(), 0);
    const std::string notes = (root / "assets/notes").string();
    const std::string bad = (root / "prefabs/Bad.json").string();
    for (const std::string& error : {
             // The messages give the full path of the file, then the object and field. An instance
             // without a usable prefab name is shown by its raw value, as in GameObject/12. The
             // last text stops after the position, since the parser's own words follow there.
             notes + "/Huge.json: not valid JSON at '_value': [json.exception.out_of_range.406] number overflow parsing '1e400'",
             notes + "/KeyNumber.json: key: expected a text, found a whole number; the asset is left out",
             notes + "/NameList.json: name: expected a text, found a list; the asset is left out",
             notes + "/TypeObject.json: type: expected a text, found an object; the asset is left out",
             bad + ": GameObject: name: expected a text, found a whole number",
             bad + ": GameObject: a component's \"type\" must be a text, not a whole number",
             bad + ": GameObject: Probe._count: the number 1e+30 is out of range",
             bad + ": GameObject/12: \"prefab\" must be a text naming a prefab, not a whole number; the instance is left out",
             (root / "scenes/Main.json").string() + ": Root/[\"x\"]: \"prefab\" must be a text naming a prefab, not a list",
             (root / "scenes/Overflow.json").string() + ": not valid JSON at 'objects[0].position[1]': ",
         }) {
        EXPECT_TRUE(log.Contains(error, spdlog::level::err)) << error;
    }
    EXPECT_EQ(Engine().content().LoadAsset<Note>("notes/Good")->_text, "fine");
    ASSERT_TRUE(Engine().scenes().LoadSceneNow("Main"));
    GameObject* main = Engine().scenes().GetActiveScene()->GetRootGameObjects().at(0);
    // Kid hangs below the prefab's root, which goes by GameObject because its own name was
    // refused.
    EXPECT_NE(main->transform()->Find("GameObject/Kid"), nullptr) << "the faulty prefab still builds what it can";
}

TEST_F(WritableContentTest, AMissingBaseIsNamed) {
    // Written before the store is made, so the store finds the missing base when it reads the
    // build list. The error does not stop the folder's own assets from loading.
    std::ofstream(root / "build.json") << R"({"base": "../no-such-content", "scenes": []})";
    LogCapture capture;
    ContentStore store(root);
    EXPECT_EQ(store.SceneCount(), 0);
    EXPECT_TRUE(capture.Contains("the base content folder '../no-such-content' does not exist", spdlog::level::err));
    EXPECT_NE(store.LoadAsset<Note>("notes/Hello"), nullptr);
}

}  // namespace
}  // namespace contenttest
