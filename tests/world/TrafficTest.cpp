/*
 * Puts cars on a loop of points and checks their route, speed, turning and stopping, then checks
 * how a car picks one of its body variants. For driving, Drive builds the loop and the car from
 * JSON, the tests advance the world in fixed steps, and they read back position, route index and
 * Paused(). Tagged capsules from Walker stand in the way, and the car meets them through the
 * trigger volume in front of it. The variant tests need no simulated time: switching the car off
 * and on makes it draw again.
 */
#include "world/traffic/Car.h"
#include "world/traffic/CarController.h"
#include "world/traffic/CarPathController.h"
#include "world/traffic/RandomCar.h"

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/util/Random.h"
#include "support/ContentSnippet.h"
#include "support/EngineFixture.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr float kStep = 0.02f;

// Names count from 1, so index 0 becomes "P1"; they must match the "Loop/P" paths that Drive
// writes.
nlohmann::json PointsAt(const std::vector<glm::vec3>& at) {
    nlohmann::json out = nlohmann::json::array();
    for (size_t i = 0; i < at.size(); ++i) {
        out.push_back({{"name", "P" + std::to_string(i + 1)}, {"position", {at[i].x, at[i].y, at[i].z}}});
    }
    return out;
}

class TrafficTest : public testsupport::EngineTest {
protected:
    /// A loop through the points and a car at the origin facing +z, driving it from the
    /// point numbered `first` (counting from 1; 0 for a point outside the loop). The car's
    /// trigger volume covers 1..3 units in front of it.
    game::CarController* Drive(const std::vector<glm::vec3>& points, int first, nlohmann::json carFields = {}) {
        nlohmann::json paths = nlohmann::json::array();
        for (size_t i = 0; i < points.size(); ++i) paths.push_back("Loop/P" + std::to_string(i + 1));
        // Built before the car, whose Controller and FirstPathpoint fields refer to these objects
        // by path.
        testsupport::BuildFromJson({{"name", "Loop"},
                                    {"components", {{{"type", "CarPathController"}, {"Pathpoints", paths}}}},
                                    {"children", PointsAt(points)}});
        // This object is not among the loop's Pathpoints, so the car is given a first point that
        // its route doesn't contain.
        if (first == 0) testsupport::BuildFromJson({{"name", "Elsewhere"}, {"position", {50, 0, 50}}});
        // The default argument is a null JSON value, turned into an empty object before the fixed
        // keys are set. Those keys replace any of the same name from the caller.
        if (carFields.is_null()) carFields = nlohmann::json::object();
        carFields["type"] = "CarController";
        carFields["Controller"] = "Loop:CarPathController";
        carFields["FirstPathpoint"] = first == 0 ? "Elsewhere" : "Loop/P" + std::to_string(first);
        // The box is 2 wide and centred on the car, so it reaches 1 unit to each side and from the
        // ground up to 2. Walkers at x = 0 or 0.5 are in its path, one at x = 20 is not.
        return testsupport::BuildFromJson<game::CarController>(
            {{"name", "Car"},
             {"components",
              {{{"type", "Rigidbody"}, {"_isKinematic", true}, {"_useGravity", false}},
               {{"type", "BoxCollider"}, {"_isTrigger", true}, {"_center", {0, 1, 2}}, {"_size", {2, 2, 2}}},
               carFields}}});
    }

    /// A standing kinematic capsule with the tag.
    engine::GameObject* Walker(const std::string& tag, const glm::vec3& at) {
        // The tag doubles as the object's name. It is what sets a "Player" apart from an "NPC" for
        // the car; the rest of the capsule is the same.
        engine::GameObject* go = engine::GameObject::Create(tag);
        go->SetTag(tag);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::CapsuleCollider>();
        go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        return go;
    }

    static float Z(const game::CarController* car) { return car->transform()->position().z; }
};

TEST_F(TrafficTest, TheRouteStartsAtTheFirstPathPointAndTheCarDrivesToItFirst) {
    std::vector<glm::vec3> points{{0, 0, 10}, {10, 0, 10}, {10, 0, 20}, {0, 0, 20}, {-10, 0, 10}};
    struct Case {
        int first;
        std::vector<int> order;
    };
    // The route keeps the loop's order but is rotated to begin at the first point: from 3 it runs
    // 3, 4, 5 and wraps to 1, 2. A first point outside the loop gives the unrotated order.
    for (const Case& c : {Case{3, {3, 4, 5, 1, 2}}, Case{1, {1, 2, 3, 4, 5}}, Case{0, {1, 2, 3, 4, 5}}}) {
        SCOPED_TRACE(testing::Message() << "first point " << c.first);
        game::CarController* car = Drive(points, c.first);
        std::vector<glm::vec3> expected;
        for (int n : c.order) expected.push_back(points[static_cast<size_t>(n - 1)]);
        EXPECT_EQ(car->Route(), expected);
        // The index counts along the rotated route, so 0 means the first point driven to, whatever
        // its number in the loop.
        EXPECT_EQ(car->CurrentIndex(), 0);
        // The loop goes too, so that the next case's "Loop" path and the search by type find only
        // its own.
        for (engine::GameObject* root : {car->gameObject(), engine::FindObjectOfType<game::CarPathController>()->gameObject()})
            engine::Object::Destroy(root);
        Step();
    }
}

TEST_F(TrafficTest, ACarDrivesFourUnitsASecondAlongTheLoopAndNamesThePointItDrivesTo) {
    game::CarController* car = Drive({{0, 0, 8}, {8, 0, 8}, {8, 0, 0}}, 1);
    // Within a frame or two of 4 units a second (a frame is 0.08 units).
    StepSeconds(1.0, kStep);
    EXPECT_NEAR(Z(car), 4.0f, 0.17f);
    EXPECT_EQ(car->CurrentIndex(), 0);
    // 2.5 s in all is 10 units: 8 to the first point and 2 on toward the second.
    StepSeconds(1.5, kStep);
    EXPECT_NEAR(car->transform()->position().x, 2.0f, 0.17f) << "past the first point it turns the corner";
    EXPECT_NEAR(Z(car), 8.0f, 0.001f);
    EXPECT_EQ(car->CurrentIndex(), 1);
    // The loop is 24 units (6 s); the next one starts from where the car started.
    StepSeconds(4.5, kStep);
    // 7 s in all is 28 units: 24 for the finished lap and 4 into the next, which is again toward
    // the first point.
    EXPECT_EQ(car->CurrentIndex(), 0);
    EXPECT_NEAR(Z(car), 4.0f, 0.25f);
    // x = 0 shows that the new lap began at the origin. Driving straight from (8, 0, 0) to the
    // first point would leave the car at about x = 5.2 after 4 units.
    EXPECT_NEAR(car->transform()->position().x, 0.0f, 0.001f);
}

TEST_F(TrafficTest, ACarTurnsTowardItsPointAtOneRadianASecondOnTheGround) {
    game::CarController* car = Drive({{0, 0, 40}}, 1);
    // A quarter turn about y makes the car face +x while its point lies along +z, so atan2(x, z)
    // starts at 90 degrees and should fall to 0.
    car->transform()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    StepSeconds(0.5, kStep);
    glm::vec3 forward = car->transform()->forward();
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
    float turned = glm::radians(90.0f) - std::atan2(forward.x, forward.z);
    EXPECT_NEAR(turned, 0.5f, kStep + 1e-3f);
    // About 1.07 radians are left after the first half second, so 2 s is ample, and the point 40
    // units off is still well ahead.
    StepSeconds(2.0, kStep);
    EXPECT_NEAR(std::atan2(car->transform()->forward().x, car->transform()->forward().z), 0.0f, 1e-3f)
        << "it settles on the point and turns no further";
}

TEST_F(TrafficTest, ACarStopsForThePlayerInFrontAndDrivesOnOnceTheWayIsClear) {
    game::CarController* car = Drive({{0, 0, 40}}, 1);
    engine::GameObject* player = Walker("Player", {0, 1, 8});
    // An unhindered car would cover 12 units in 3 s and be past the player at z = 8, so a smaller
    // z means that it really stopped.
    StepSeconds(3.0, kStep);
    EXPECT_TRUE(car->Paused());
    float stoppedAt = Z(car);
    EXPECT_LT(stoppedAt, 8.0f);
    StepSeconds(2.0, kStep);
    EXPECT_FLOAT_EQ(Z(car), stoppedAt) << "it waits while the player stands there";

    player->transform()->SetPosition({20, 1, 8});
    StepSeconds(1.0, kStep);
    EXPECT_FALSE(car->Paused());
    // A full second of driving is 4 units; asking for more than 3 leaves time for the car to
    // notice that the way is clear.
    EXPECT_GT(Z(car), stoppedAt + 3.0f);
}

TEST_F(TrafficTest, ACarResumesOnlyWhenNobodyIsLeftInFront) {
    struct Case {
        const char* name;
        bool destroyTheNpc;  // else it walks away
    };
    for (const Case& c : {Case{"the NPC walks away", false}, Case{"the NPC is destroyed inside", true}}) {
        SCOPED_TRACE(c.name);
        // NPCs count as obstacles only with this flag, and this test needs both walkers to hold
        // the car.
        game::CarController* car = Drive({{0, 0, 40}}, 1, {{"_honkAtNPCs", true}});
        engine::GameObject* player = Walker("Player", {0, 1, 8});
        engine::GameObject* npc = Walker("NPC", {0.5f, 1, 8});
        StepSeconds(3.0, kStep);
        ASSERT_TRUE(car->Paused());
        player->transform()->SetPosition({20, 1, 8});
        // One of two has left. A car that resumed on the first exit, without keeping track of who
        // remains, would fail here.
        StepSeconds(0.5, kStep);
        EXPECT_TRUE(car->Paused()) << "the NPC is still in front of it";
        if (c.destroyTheNpc) {
            // A destroyed NPC never walks out of the volume, so the car has to let go of it in
            // another way or it would wait forever.
            engine::Object::Destroy(npc);
        } else {
            npc->transform()->SetPosition({-20, 1, 8});
        }
        StepSeconds(0.5, kStep);
        EXPECT_FALSE(car->Paused());
        for (engine::GameObject* go : {car->gameObject(), player, engine::FindObjectOfType<game::CarPathController>()->gameObject()})
            engine::Object::Destroy(go);
        // In the other case the NPC was already destroyed above, so it is destroyed here only if
        // it walked away.
        if (!c.destroyTheNpc) engine::Object::Destroy(npc);
        Step();
    }
}

TEST_F(TrafficTest, AnNpcStopsACarOnlyWhenItHonksAtNpcs) {
    game::CarController* car = Drive({{0, 0, 40}}, 1);
    Walker("NPC", {0, 1, 8});
    StepSeconds(4.0, kStep);
    EXPECT_FALSE(car->Paused());
    // 4 s is up to 16 units, so z above 12 means the car drove on past the NPC at z = 8 without
    // waiting.
    EXPECT_GT(Z(car), 12.0f);
}

class CarVariantTest : public testsupport::EngineTest {
protected:
    /// A car with `variants` body variants, each with four door holders.
    game::Car* CarWith(int variants) {
        nlohmann::json children = nlohmann::json::array();
        for (int i = 0; i < variants; ++i) {
            std::string name = "Variant" + std::to_string(i);
            nlohmann::json doors = nlohmann::json::array();
            // These names are used twice: in the filter paths below, and by the door test, which
            // looks the holders up under the variant.
            for (const char* door : {"Body", "BackDriver", "Driver", "Passenger", "BackPassenger"})
                doors.push_back({{"name", door}, {"components", {{{"type", "MeshFilter"}}}}});
            std::string at = "Car/" + name + "/";
            children.push_back({{"name", name},
                                {"components",
                                 {{{"type", "RandomCar"},
                                   {"_bodyFilter", at + "Body:MeshFilter"},
                                   {"_backDriverDoorFilter", at + "BackDriver:MeshFilter"},
                                   {"_driverDoorFilter", at + "Driver:MeshFilter"},
                                   {"_passengerDoorFilter", at + "Passenger:MeshFilter"},
                                   {"_passengerBackDoorFilter", at + "BackPassenger:MeshFilter"}}}},
                                {"children", doors}});
        }
        return testsupport::BuildFromJson<game::Car>(
            {{"name", "Car"}, {"components", {{{"type", "Car"}}}}, {"children", children}});
    }
};

TEST_F(CarVariantTest, EachTimeACarShowsOneVariantIsDrawnFairlyAndTheOthersHidden) {
    // A fixed seed makes the 300 draws the same on every run, so the count check can't fail by
    // chance.
    engine::Random::Seed(19);
    game::Car* car = CarWith(3);
    ASSERT_EQ(car->CarTypes().size(), 3u);
    std::map<game::RandomCar*, int> shown;
    for (int i = 0; i < 300; ++i) {
        // Becoming active again is what triggers a new draw; SetCar is not called in this loop.
        car->gameObject()->SetActive(false);
        car->gameObject()->SetActive(true);
        game::RandomCar* active = car->ActiveCar();
        ASSERT_NE(active, nullptr);
        ++shown[active];
        for (const auto& variant : car->CarTypes()) EXPECT_EQ(variant->gameObject()->activeSelf(), variant.Get() == active);
    }
    ASSERT_EQ(shown.size(), 3u);
    // 300 draws over 3 variants average 100 each with a standard deviation of about 8, so 30 is a
    // wide margin that still exposes a skewed draw.
    for (const auto& [variant, times] : shown) EXPECT_NEAR(times, 100, 30);

    game::Car* single = CarWith(1);
    // Calls the draw directly; with one variant the only valid result is index 0.
    single->SetCar();
    EXPECT_EQ(single->ActiveCar(), single->CarTypes()[0].Get());
}

TEST_F(CarVariantTest, DoorsComeFromTheShownVariantAndAnyOtherValueGivesTheDriverDoor) {
    game::Car* car = CarWith(1);
    // No toggling is needed first: building the car already activates it and chooses its variant.
    game::RandomCar* variant = car->ActiveCar();
    engine::Transform* root = variant->transform();
    EXPECT_EQ(car->DriverDoor(), root->Find("Driver"));
    EXPECT_EQ(car->PassengerDoor(), root->Find("Passenger"));
    EXPECT_EQ(car->BackDriverDoor(), root->Find("BackDriver"));
    EXPECT_EQ(car->BackPassengerDoor(), root->Find("BackPassenger"));
    EXPECT_EQ(variant->GetDoorTransform(static_cast<game::CarDoor>(7)), root->Find("Driver"));

    // With no variants there is nothing to draw, and the door getters must return null instead of
    // reaching through a missing active car.
    game::Car* bare = CarWith(0);
    EXPECT_EQ(bare->ActiveCar(), nullptr);
    EXPECT_EQ(bare->DriverDoor(), nullptr);
    EXPECT_EQ(bare->BackPassengerDoor(), nullptr);
}

}  // namespace
