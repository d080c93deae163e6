/*
 * Checks how on-screen waypoint markers are shown, placed, styled and pooled, by running a loaded
 * scene frame by frame. A test creates a WaypointEntity, steps the engine so that it registers
 * with the WaypointController, and then reads the WaypointUiElement bound to it. Most checks go
 * through ElementOf(), which finds that element by its marker, so they need the overlay to be
 * present and the marker registered. Tests that only count registrations step once after creating
 * markers, while those that read alpha, look or position step twice.
 */
#include "core/flags/BoolGameFlag.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "flow/scenes/SceneTransitionManager.h"
#include "progression/quests/QuestManager.h"
#include "support/EngineFixture.h"
#include "support/GameRoot.h"
#include "support/SetFields.h"
#include "world/markers/WaypointController.h"
#include "world/markers/WaypointEntity.h"
#include "world/markers/WaypointUiElement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace game;

namespace {

const Color kRed{1, 0, 0, 1};

/// The markers fixture (tests/fixtures/markers): the field scene with a player at the origin
/// and a camera ten units behind it looking along +Z, and a persistent overlay on a
/// 1920 x 1080 screen whose elements have a 50-unit body, so markers keep 100 units inside
/// every edge.
class WaypointTest : public testsupport::EngineTest {
protected:
    // The scene is loaded before the player is looked up, and the lookup is dereferenced
    // unchecked, so the Field scene must hold an object tagged Player.
    WaypointTest() : EngineTest(Engine::Options{testsupport::FixtureContent("markers")}) {
        Engine().scenes().LoadSceneNow("Field");
        player = FindWithTag("Player")->transform();
        Overlay();
    }

    // The overlay has to outlive scene loads: the unload test expects the same controller and its
    // pool to be there after Field gives way to Meadow.
    void Overlay() { Engine().scenes().DontDestroyOnLoad(Engine().content().Instantiate("Overlay")); }
    static WaypointController& Controller() { return *WaypointController::Instance; }

    /// A marker on its own object, standing for that object; it registers when it starts.
    WaypointEntity* Marker(const std::string& name, const glm::vec3& at, const nlohmann::json& fields = {}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* marker = go->AddComponent<WaypointEntity>();
        marker->SetTarget(go->transform());
        // Fields are applied after the target and before any Step, so the marker starts with them
        // already in place and a field may override what was set above.
        if (!fields.empty()) testsupport::SetFields(*marker, fields);
        return marker;
    }
    // Searches the controller's pool for the element bound to this marker, skipping empty entries.
    // Null means that the marker has no element, either because it has not registered yet or
    // because it was released.
    static WaypointUiElement* ElementOf(const WaypointEntity* marker) {
        for (const auto& element : Controller().Waypoints()) {
            if (element && element->Entity() == marker) return element.Get();
        }
        return nullptr;
    }
    // Gives -1 when no element is bound, so a missing element can't pass for a hidden one (0) or a
    // visible one (1).
    static float Alpha(const WaypointEntity* marker) {
        WaypointUiElement* element = ElementOf(marker);
        return element ? element->CanvasGroup()->alpha() : -1.0f;
    }
    template <class T>
    static T* Part(const WaypointEntity* marker, const std::string& path) {
        // The marker must already have an element, as the result of ElementOf() is used without a
        // check; only a wrong path is answered with null.
        Transform* node = ElementOf(marker)->transform()->Find(path);
        return node ? node->gameObject()->GetComponent<T>() : nullptr;
    }
    static glm::vec2 BodyAt(const WaypointEntity* marker) { return Part<RectTransform>(marker, "Body")->anchoredPosition(); }
    // Brings the pointer's z angle into 0 up to 360, whatever sign or number of turns the engine
    // reports. For -45, the first fmod leaves -45, adding 360 makes 315, and the second fmod keeps
    // 315.
    static float PointerDegrees(const WaypointEntity* marker) {
        float z = Part<RectTransform>(marker, "Body/Pointer")->transform()->localEulerAngles().z;
        return std::fmod(std::fmod(z, 360.0f) + 360.0f, 360.0f);
    }
    // Counts the elements that have a marker, not the size of the pool, which also holds free
    // ones.
    static size_t Bound() {
        size_t bound = 0;
        for (const auto& element : Controller().Waypoints()) bound += element && element->Entity() ? 1 : 0;
        return bound;
    }
    /// The quest chain holds only this quest, so its first step is the one under way.
    static void WorldQuest(const std::string& key) {
        auto* quests = GameObject::Create("Quests")->AddComponent<QuestManager>();
        testsupport::SetFields(*quests, {{"_WorldQuestOrder", {key}}});
    }
    static BoolGameFlag* Flag(const std::string& key) { return ContentStore::Instance().LoadAsset<BoolGameFlag>(key); }

    Transform* player = nullptr;
};

TEST_F(WaypointTest, AMarkerShowsOnlyBetweenItsNearestAndFarthestHorizontalDistance) {
    WaypointEntity* marker = Marker("Chest", {0, 0, 0});
    struct Case {
        const char* name;
        glm::vec3 player;
        float alpha;
    };
    // The rows pin the default window to 1 through 5 units with both ends included: (3, 0, 4) is
    // exactly 5 away and shows, 5.5 does not. Height is left out, so (3, 40, 0) counts as 3.
    const Case cases[] = {
        {"too near", {0.5f, 0, 0}, 0.0f},
        {"at the nearest", {1, 0, 0}, 1.0f},
        {"well inside", {0, 0, 3}, 1.0f},
        {"far above, near across", {3, 40, 0}, 1.0f},
        {"at the farthest", {3, 0, 4}, 1.0f},
        {"too far", {5.5f, 0, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->SetPosition(c.player);
        Step(2);
        // Compared exactly, since the marker is either fully shown or fully hidden two frames
        // after a move, with no fade in between.
        EXPECT_EQ(Alpha(marker), c.alpha);
    }
}

TEST_F(WaypointTest, TheQuestMarkerShowsAtAnyDistanceLargerInTheQuestLookUnlessItKeepsItsWindow) {
    WorldQuest("quests/FindTheKey");
    nlohmann::json look = {{"_color", "#FF0000"}, {"_icon", "icons/chest"}};
    nlohmann::json questLook = look;
    questLook["AssociatedQuestFlags"] = {"flags/KeyFound"};
    // At 50 units the chest is far outside the default window, so it can only show by being the
    // quest marker. The crate has the same look fields but no quest flags, and stands inside the
    // window to show the plain style.
    WaypointEntity* chest = Marker("Chest", {0, 0, 50}, questLook);
    WaypointEntity* crate = Marker("Crate", {0, 0, 4}, look);
    Step(2);

    ASSERT_TRUE(ElementOf(chest)->ActiveQuestMarker());
    EXPECT_EQ(Alpha(chest), 1.0f);
    EXPECT_EQ(ElementOf(chest)->transform()->localScale(), glm::vec3(1.2f));
    Color quest = Part<Image>(chest, "Body/Ring")->color();
    // The marker's own red has no green or blue, so these two values prove that the quest colour
    // replaced it.
    EXPECT_NEAR(quest.g, 208.0f / 255.0f, 1e-4f);
    EXPECT_NEAR(quest.b, 64.0f / 255.0f, 1e-4f);
    EXPECT_EQ(Part<Image>(chest, "Body/Icon")->sprite(), "icons/quest");
    EXPECT_FALSE(Part<Image>(chest, "Body/Center")->gameObject()->activeSelf());

    EXPECT_FALSE(ElementOf(crate)->ActiveQuestMarker());
    EXPECT_EQ(Alpha(crate), 1.0f);
    EXPECT_EQ(ElementOf(crate)->transform()->localScale(), glm::vec3(1.0f));
    EXPECT_EQ(Part<Image>(crate, "Body/Ring")->color(), kRed);
    EXPECT_EQ(Part<Image>(crate, "Body/Icon")->sprite(), "icons/chest");
    EXPECT_TRUE(Part<Image>(crate, "Body/Center")->gameObject()->activeSelf());

    // Puts the chest back under its distance window, so at 50 units it disappears although its
    // quest is still under way.
    chest->SetOnlyShowOnDistance(true);
    Step();
    EXPECT_EQ(Alpha(chest), 0.0f);
}

TEST_F(WaypointTest, ATravelMarkerIsTheQuestMarkerWhileTheQuestStepTakesPlaceInAnotherScene) {
    testsupport::MakeGameRoot({"SceneTransitionManager"});
    // The cases below are judged against the current scene, so nothing after this would mean
    // anything if it were not Field.
    ASSERT_EQ(SceneTransitionManager::Instance->CurrentSceneInfo()->name(), "Field");
    WaypointEntity* bus = Marker("Bus", {0, 0, 3}, {{"IsBus", true}});
    WaypointEntity* sign = Marker("Sign", {0, 0, 3});
    // The three markers share one spot and differ only in their fields: the bus travels, the gate
    // has a quest flag, and the sign has neither and is expected to be false in every row.
    WaypointEntity* gate = Marker("Gate", {0, 0, 3}, {{"AssociatedQuestFlags", {"flags/GateOpen"}}});
    Step(2);
    struct Case {
        const char* quest;
        bool bus, sign, gate;
    };
    const Case cases[] = {
        {"quests/ReachTheMeadow", true, false, true},  // another scene
        {"quests/RideToTheMeadow", true, false, false},  // another scene, an empty objective list
        {"quests/DriftToTheMeadow", false, false, false},  // another scene, no objective list
        {"quests/TendTheField", false, false, false},  // this scene
        {"quests/FindTheKey", false, false, false},    // anywhere
        {"quests/Wander", false, false, false},        // no step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quest);
        // The previous case's manager is destroyed and a frame run before the next is created, so
        // two quest chains never compete for the instance.
        if (QuestManager* old = QuestManager::Instance.Get()) Object::Destroy(old->gameObject());
        Step();
        WorldQuest(c.quest);
        // Read without another Step, so the markers must answer for the new quest at once and not
        // from a value kept since the last frame.
        EXPECT_EQ(ElementOf(bus)->ActiveQuestMarker(), c.bus);
        EXPECT_EQ(ElementOf(sign)->ActiveQuestMarker(), c.sign);
        EXPECT_EQ(ElementOf(gate)->ActiveQuestMarker(), c.gate);
    }
}

TEST_F(WaypointTest, AMarkerStandsOverItsTargetOrKeepsInsideTheEdgeBandWithItsPointerTowardIt) {
    struct Case {
        const char* name;
        glm::vec3 target;
        glm::vec2 body;
        float pointer;
    };
    // The camera is at z = -10, and the first row gives the scale: 2 across at depth 10 lands at
    // 187.06, or 935.3 per unit of x over depth. At 9.5 across that makes 888.5, past the 860
    // limit, so the body is held at 860. An edge pointer follows the ground direction from the
    // player: (30, 10) gives atan(10 / 30) = 18.435 degrees. Row five has depth -15, so 2 across
    // becomes -124.71.
    const Case cases[] = {
        {"on screen", {2, 1, 0}, {187.06f, 93.53f}, 270.0f},
        {"within two body widths of the right edge", {9.5f, 0, 0}, {860, 0}, 0.0f},
        {"off screen ahead and to the right", {30, 0, 10}, {860, 0}, 18.435f},
        {"above the screen", {1, 8, 0}, {93.53f, 440}, 0.0f},
        // A point behind the camera projects mirrored; inside the band it is taken as it is.
        {"behind the camera, mirrored onto the screen", {2, 0, -25}, {-124.71f, 0}, 270.0f},
        {"behind the player within 20 units, off screen", {12, 0, -12}, {-860, 0}, 315.0f},
        {"behind the player beyond 20 units, off screen: placed from below", {30, 0, -25}, {-860, 440}, 320.194f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is widened to 0 through 100 so that distance can't hide a marker and only its
        // placement is under test.
        WaypointEntity* marker = Marker(c.name, c.target, {{"MinDistance", 0}, {"MaxDistance", 100}});
        Step(2);
        EXPECT_EQ(Alpha(marker), 1.0f);
        EXPECT_NEAR(BodyAt(marker).x, c.body.x, 0.05f);
        EXPECT_NEAR(BodyAt(marker).y, c.body.y, 0.05f);
        EXPECT_NEAR(PointerDegrees(marker), c.pointer, 0.01f);
        // Each case removes its marker, leaving the next one to be placed on its own.
        Object::Destroy(marker->gameObject());
    }
}

TEST_F(WaypointTest, APointerTurnsBackToItsOffsetWhenTheTargetComesBackOnScreen) {
    WaypointEntity* marker = Marker("Kite", {9.5f, 0, 0}, {{"MaxDistance", 100}});
    Step(2);
    // Makes sure that the pointer really left its resting 270 degrees first; otherwise the check
    // after the move would pass without any turn back.
    ASSERT_NEAR(PointerDegrees(marker), 0.0f, 0.01f);
    marker->transform()->SetPosition({2, 1, 0});
    Step();
    EXPECT_NEAR(PointerDegrees(marker), 270.0f, 0.01f);
    EXPECT_NEAR(BodyAt(marker).x, 187.06f, 0.05f);
}

TEST_F(WaypointTest, ARequirementFlagShowsTheMarkerOnTheFrameAfterItTurnsTrue) {
    BoolGameFlag* open = Flag("flags/GateOpen");
    // Gives the flag a known false value before the marker that requires it is created, so the
    // first check does not depend on the flag's earlier state.
    open->Bind(std::make_shared<GameFlagData>(GameFlagData{"", "GateOpen", "False"}));
    WaypointEntity* marker = Marker("Gate", {0, 0, 3}, {{"Requirement", "flags/GateOpen"}});
    Step(2);
    EXPECT_EQ(Alpha(marker), 0.0f);
    open->Set(true);
    Step();
    EXPECT_EQ(Alpha(marker), 1.0f);
    open->Set(false);
    Step();
    EXPECT_EQ(Alpha(marker), 0.0f);
}

TEST_F(WaypointTest, AnElementFollowsItsMarkerInAndOutOfSightAndHiding) {
    GameObject* stall = GameObject::Create("Stall");
    WaypointEntity* marker = Marker("Chest", {0, 0, 3});
    // The parent lets the test switch the marker off through the hierarchy, without touching the
    // marker's own active state.
    marker->transform()->SetParent(stall->transform());
    Step(2);
    WaypointUiElement* element = ElementOf(marker);
    EXPECT_EQ(element->gameObject()->name(), "[ Waypoint UI ] Chest");
    EXPECT_EQ(Alpha(marker), 1.0f);

    // Hide() only takes the alpha to 0 and the element stays bound, since Alpha() would give -1
    // otherwise. Deactivating the stall further down switches off the element's own object
    // instead.
    marker->Hide();
    Step();
    EXPECT_EQ(Alpha(marker), 0.0f);
    marker->Show();
    Step();
    EXPECT_EQ(Alpha(marker), 1.0f);

    stall->SetActive(false);
    Step();
    EXPECT_FALSE(element->gameObject()->activeSelf());
    stall->SetActive(true);
    Step(2);
    EXPECT_TRUE(element->gameObject()->activeSelf());
    EXPECT_EQ(Alpha(marker), 1.0f);
}

TEST_F(WaypointTest, ElementsArePooledAndMadeOnlyWhenEveryOneIsBound) {
    WaypointEntity* a = Marker("A", {0, 0, 3});
    WaypointEntity* b = Marker("B", {0, 0, 3});
    WaypointEntity* c = Marker("C", {0, 0, 3});
    Step();
    // A second registration of the same marker must change nothing, so both counts stay at three.
    Controller().AddWaypoint(a);
    EXPECT_EQ(Controller().WaypointEntities().size(), 3u);
    EXPECT_EQ(Controller().Waypoints().size(), 3u);

    Marker("D", {0, 0, 3});
    Step();
    EXPECT_EQ(Controller().Waypoints().size(), 4u);

    // Remembered before B is destroyed, because afterwards it can no longer be found through its
    // marker.
    WaypointUiElement* freed = ElementOf(b);
    Object::Destroy(b->gameObject());
    Step();
    EXPECT_EQ(freed->Entity(), nullptr);
    EXPECT_EQ(freed->CanvasGroup()->alpha(), 0.0f);
    EXPECT_EQ(Controller().WaypointEntities().size(), 3u);

    WaypointEntity* e = Marker("E", {0, 0, 3});
    Step();
    // E takes over the element that B gave up, name included, so the pool stays at four with A, C,
    // D and E bound.
    EXPECT_EQ(ElementOf(e), freed);
    EXPECT_EQ(freed->gameObject()->name(), "[ Waypoint UI ] E");
    EXPECT_EQ(Controller().Waypoints().size(), 4u);
    EXPECT_NE(ElementOf(c), nullptr);
}

TEST_F(WaypointTest, AMarkerThatStartsBeforeTheOverlayRegistersOnTheFirstFrameItExists) {
    // The whole overlay goes, from its root down, so the marker below starts with no controller to
    // register with.
    Object::Destroy(WaypointController::Instance->transform()->root()->gameObject());
    Step();
    ASSERT_FALSE(WaypointController::Instance);
    WaypointEntity* marker = Marker("Chest", {0, 0, 3});
    Step(3);
    Overlay();
    Step();
    // Exactly one entry, so the frames spent waiting did not queue up repeated registrations.
    EXPECT_EQ(Controller().WaypointEntities().size(), 1u);
    EXPECT_NE(ElementOf(marker), nullptr);
}

TEST_F(WaypointTest, ASceneUnloadFreesEveryElementUntilTheNewScenesMarkersRegister) {
    Marker("A", {0, 0, 3});
    Marker("B", {0, 0, 3});
    Marker("C", {0, 0, 3});
    Step();
    ASSERT_EQ(Bound(), 3u);

    Engine().scenes().LoadSceneNow("Meadow");
    // Checked before any Step, so the elements must be released during the load itself and not on
    // the next frame.
    EXPECT_EQ(Bound(), 0u);
    EXPECT_TRUE(Controller().WaypointEntities().empty());

    Step();
    EXPECT_EQ(Bound(), 2u);
    // Meadow's two markers reuse freed elements, which leaves the pool at three with one spare.
    EXPECT_EQ(Controller().Waypoints().size(), 3u);
    EXPECT_NE(ElementOf(FindObjectOfType<WaypointEntity>()), nullptr);
}

}  // namespace
