// Trigger and collision callbacks of a set of small scenes, compared step by step with the
// logs recorded while trigger pairs still went through Bullet's contact manifolds
// (tests/fixtures/physics/event-logs.txt; PRANKELS_RECORD_EVENT_LOGS=1 writes it anew).
//
// One difference is expected: a manifold kept the points it found as a visitor came in, and
// a visitor leaving along their normal kept them valid until the broadphase dropped the pair
// (one or two steps later, up to 20 cm out). A pair now leaves once its shapes are apart by
// more than the manifold's breaking threshold, so an exit may come up to three steps sooner,
// without the stays that filled the gap. Everything else is the same, line for line.
#include "PhysicsTestWorld.h"

#include "engine/core/Object.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <cstdio>
#include <map>
#include <sstream>

using namespace engine;

namespace {

const std::filesystem::path kLogFile = testsupport::FixtureContent("physics") / "event-logs.txt";

/// Writes every callback as "<step> <object> <hook> <other object>", stays included.
class Recorder : public Component {
public:
    // Both pointers lead into the SceneWorld that made the object and are used unchecked by Write,
    // so they must be set before the first step. Reading the step through a pointer gives each
    // line the number current at the time of the callback.
    std::vector<std::string>* log = nullptr;
    const int* step = nullptr;

    void OnTriggerEnter(Collider& other) override { Write("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Write("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Write("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override { Write("CollisionEnter", *c.collider()); }
    void OnCollisionExit(const Collision& c) override { Write("CollisionExit", *c.collider()); }

private:
    // The line is later split at spaces by Parse, so object names must not contain any. Names also
    // identify a pair there, so two objects in one scene should not share one.
    void Write(const char* hook, Collider& other) {
        log->push_back(std::to_string(*step) + " " + gameObject()->name() + " " + hook + " " + other.gameObject()->name());
    }
};

/// One scene's world: the physics test engine with the scene's builders in reach.
class SceneWorld : public physicstest::PhysicsTest {
public:
    using PhysicsTest::Ball;
    using PhysicsTest::Body;
    using PhysicsTest::Box;

    // Every scene object goes through here, which is why both sides of a pair show up in the log,
    // as do parents that have a body but no collider of their own.
    GameObject* Make(const std::string& name, const glm::vec3& position) {
        GameObject* go = Object(name, position);
        auto* recorder = go->AddComponent<Recorder>();
        recorder->log = &log;
        recorder->step = &step;
        return go;
    }
    /// A 20 x 20 ground whose top is at y = 0.
    GameObject* Floor() {
        GameObject* ground = Make("Ground", {0, -0.5f, 0});
        Box(ground, {20, 1, 20});
        return ground;
    }
    GameObject* Zone(const std::string& name, const glm::vec3& position, const glm::vec3& size) {
        GameObject* zone = Make(name, position);
        Box(zone, size, true);
        return zone;
    }
    // The capsule keeps its default size, with a radius of 0.5. Being kinematic, the walker moves
    // only when a scene changes its transform.
    GameObject* Walker(const std::string& name, const glm::vec3& position) {
        GameObject* walker = Make(name, position);
        walker->AddComponent<CapsuleCollider>();
        Body(walker, true);
        return walker;
    }
    /// Steps the default world, running the mover before each step.
    void Run(int steps, const std::function<void(int)>& move = {}) {
        for (int i = 0; i < steps; ++i) {
            if (move) move(i);
            // Counted up before the step, so callbacks of the first step carry 1. A Note made
            // before any step would carry 0, and one made after Run carries the last step that
            // ran.
            ++step;
            Steps(1);
        }
    }
    // Puts a remark among the callbacks, so its place in the order is compared too. Its words
    // never form a trigger hook name in the third field, so WithEarlierExits passes it through
    // unchanged.
    void Note(const std::string& line) { log.push_back(std::to_string(step) + " " + line); }
    const std::vector<std::string>& Log() const { return log; }
    // Test classes inherit this as a pure virtual function. The empty body lets RunScene construct
    // a SceneWorld as a plain object, outside the gtest runner, which therefore does not call
    // SetUp or TearDown on it.
    void TestBody() override {}

    int step = 0;
};

using Scene = std::function<void(SceneWorld&)>;

// The scenes by name, built on the first call. The names are also the headers in the log file, so
// renaming one here cuts it off from its recorded log. Small changes to a position, a size or the
// order of creation can change the log as well.
const std::map<std::string, Scene>& Scenes() {
    static std::map<std::string, Scene> scenes = {
        {"CapsuleWalksThroughBox", [](SceneWorld& t) {
             t.Zone("Zone", {0, 1, 0}, {2, 2, 2});
             GameObject* w = t.Walker("Walker", {-3, 1, 0});
             // The capsule's side reaches the zone's face when its centre is at x = -1.5, about 15
             // steps in, and clears the far face at 1.5, about step 45. The rest of the walk shows
             // that nothing follows the exit.
             t.Run(60, [&](int) { w->transform()->Translate({0.1f, 0, 0}); });
         }},
        {"CapsuleWalksPastABoxCorner", [](SceneWorld& t) {
             t.Zone("Zone", {0, 1, 0}, {2, 2, 2});
             // Along a diagonal that passes 0.49 .. 0.53 from the corner's edge.
             GameObject* w = t.Walker("Walker", {-3, 1, -2.5f});
             t.Run(60, [&](int) { w->transform()->Translate({0.1f, 0, 0.1f}); });
         }},
        {"BallFallsThroughAZoneOntoTheGround", [](SceneWorld& t) {
             t.Floor();
             t.Zone("Zone", {0, 1, 0}, {2, 2, 2});
             // The ball reaches the zone's top when its centre is at y = 2.25 and comes to rest at
             // 0.25, still inside. The log therefore holds an enter and a ground collision, with
             // stays up to the last step.
             GameObject* ball = t.Make("Ball", {0, 4, 0});
             t.Ball(ball, 0.25f);
             t.Body(ball);
             t.Run(150);
         }},
        {"BoxThroughBox", [](SceneWorld& t) {
             t.Zone("Zone", {0, 1, 0}, {2, 2, 2});
             GameObject* crate = t.Make("Crate", {-3, 1.3f, 0.2f});
             t.Box(crate, {0.6f, 0.6f, 0.6f});
             t.Body(crate, true);
             // Tilted, so that an edge or corner meets the zone first instead of a whole face.
             crate->transform()->SetEulerAngles({0, 30, 10});
             t.Run(70, [&](int) { crate->transform()->Translate({0.09f, 0, 0}); });
         }},
        {"HoveringAtTheEdge", [](SceneWorld& t) {
             t.Zone("Zone", {0, 1, 0}, {2, 2, 2});
             // The capsule's side touches the zone's face at x = -1.5.
             GameObject* w = t.Walker("Walker", {-1.5f, 1, 0});
             // Alternates between a gap of 0.004 on even i and an overlap of 0.004 on odd i. Such
             // jitter around the touching position should not turn into a string of exits and
             // enters.
             t.Run(40, [&](int i) { w->transform()->SetPosition({-1.5f + ((i % 2) ? 0.004f : -0.004f), 1, 0}); });
             // Backs away slowly, with gaps from 0 to 0.027, to show at which distance the pair is
             // let go. The run after it adds 0.5 more, so the pair is certainly apart at the end.
             t.Run(10, [&](int i) { w->transform()->SetPosition({-1.5f - 0.003f * static_cast<float>(i), 1, 0}); });
             t.Run(10, [&](int) { w->transform()->Translate({-0.05f, 0, 0}); });
         }},
        {"SleeperInsideAZone", [](SceneWorld& t) {
             t.Floor();
             t.Zone("Zone", {0, 1, 0}, {3, 2, 3});
             GameObject* crate = t.Make("Crate", {0, 0.3f, 0});
             t.Box(crate, {0.5f, 0.5f, 0.5f});
             Rigidbody* body = t.Body(crate);
             // Four seconds give the crate time to settle and possibly fall asleep. The note
             // records which it was, and the five steps after it show whether stays go on for a
             // body in that state.
             t.Run(200);
             t.Note(std::string("sleeping ") + (body->IsSleeping() ? "yes" : "no"));
             t.Run(5);
         }},
        {"TriggerMeetsTrigger", [](SceneWorld& t) {
             t.Zone("Zone", {0, 1, 0}, {2, 2, 2});
             t.Zone("Overlapping", {0.5f, 1, 0}, {2, 2, 2});  // static with static: nothing
             GameObject* probe = t.Make("Probe", {-3, 1, 0});
             t.Ball(probe, 0.3f, true);
             t.Body(probe, true);
             // The probe's radius is 0.3, so it reaches Zone at x = -1.3 and Overlapping, whose
             // face is at -0.5, at x = -0.8. The two enters come about five steps apart, and so do
             // the exits at 1.3 and 1.8.
             t.Run(60, [&](int) { probe->transform()->Translate({0.1f, 0, 0}); });
         }},
        {"DisableEnableDestroyInside", [](SceneWorld& t) {
             t.Zone("Zone", {0, 1, 0}, {2, 2, 2});
             GameObject* w = t.Walker("Walker", {0, 1, 0});
             // The walker stands still in the middle of the zone throughout, so every callback
             // comes from switching the collider or the object, not from movement.
             auto* capsule = w->GetComponent<CapsuleCollider>();
             t.Run(3);
             capsule->SetEnabled(false);
             t.Run(3);
             capsule->SetEnabled(true);
             t.Run(3);
             w->SetActive(false);
             t.Run(2);
             w->SetActive(true);
             t.Run(2);
             // The last use of w. The three steps that follow record what the zone hears once the
             // walker is destroyed.
             Object::Destroy(w);
             t.Run(3);
         }},
        {"CompoundBodyEntersAZone", [](SceneWorld& t) {
             t.Zone("Zone", {0, 1, 0}, {2, 2, 2});
             GameObject* cart = t.Make("Cart", {-3, 1, 0});
             // The cart has the body and its two children have the colliders, so one body brings
             // two separate pairs into the zone. Front reaches the face with the cart at x = -1.6,
             // about step 14, and Back with the cart at -0.8, about step 22.
             t.Body(cart, true);
             GameObject* front = t.Make("Front", {-2.6f, 1, 0});
             front->transform()->SetParent(cart->transform());
             t.Box(front, {0.4f, 0.4f, 0.4f});
             GameObject* back = t.Make("Back", {-3.4f, 1, 0});
             back->transform()->SetParent(cart->transform());
             t.Ball(back, 0.2f);
             t.Run(70, [&](int) { cart->transform()->Translate({0.1f, 0, 0}); });
         }},
        {"RidingTriggerOverAStaticBlock", [](SceneWorld& t) {
             // The roles are swapped here: the solid shape stands still and the trigger travels,
             // as a child of the moving body. With a radius of 0.4 the sensor touches the block at
             // x = -0.9.
             GameObject* block = t.Make("Block", {0, 0.5f, 0});
             t.Box(block, {1, 1, 1});
             GameObject* carrier = t.Make("Carrier", {-3, 0.5f, 0});
             t.Body(carrier, true);
             GameObject* sensor = t.Make("Sensor", {-3, 0.5f, 0});
             sensor->transform()->SetParent(carrier->transform());
             t.Ball(sensor, 0.4f, true);
             t.Run(60, [&](int) { carrier->transform()->Translate({0.1f, 0, 0}); });
         }},
        {"MeshZoneAndHullVisitor", [](SceneWorld& t) {
             GameObject* zone = t.Make("MeshZone", {0, 1, 0});
             auto* mesh = zone->AddComponent<MeshCollider>();
             std::vector<glm::vec3> corners;
             // Each bit of i picks the sign on one axis: bit 0 for x, bit 1 for y, bit 2 for z.
             // For example, i = 5 gives (1, -1, 1). AppendBoxTriangles relies on the corners
             // coming in its expected order.
             for (int i = 0; i < 8; ++i) corners.push_back({i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
             std::vector<glm::vec3> v;
             std::vector<int> tris;
             AppendBoxTriangles(corners.data(), v, tris);
             mesh->SetMesh(v, tris);
             mesh->SetIsTrigger(true);
             GameObject* hull = t.Make("Hull", {-3, 1, 0});
             auto* hullMesh = hull->AddComponent<MeshCollider>();
             // A tetrahedron: four vertices and four triangles. It is marked convex, while the
             // zone's mesh is left as a plain triangle mesh, so the scene pairs the two kinds.
             hullMesh->SetMesh({{0, 0.3f, 0}, {0.3f, -0.3f, 0}, {-0.3f, -0.3f, 0.3f}, {-0.3f, -0.3f, -0.3f}}, {0, 1, 2, 0, 2, 3, 0, 3, 1, 1, 3, 2});
             hullMesh->SetConvex(true);
             t.Body(hull, true);
             GameObject* w = t.Walker("Walker", {-3, 1, 0.5f});
             // Both visitors move in the same step, so the log also fixes the order in which their
             // pairs are reported.
             t.Run(60, [&](int) {
                 hull->transform()->Translate({0.1f, 0, 0});
                 w->transform()->Translate({0.1f, 0, 0});
             });
         }},
        {"CollisionAndTriggerInOneStep", [](SceneWorld& t) {
             t.Floor();
             t.Zone("Zone", {0, 0.5f, 0}, {4, 1, 4});
             GameObject* wall = t.Make("Wall", {1, 0.5f, 0});
             // The wall stands within the zone, so the ball hits it while its trigger pair is
             // still alive. This fixes how collision and trigger callbacks are ordered against
             // each other.
             t.Box(wall, {0.2f, 1, 4});
             GameObject* ball = t.Make("Ball", {-3, 0.25f, 0});
             t.Ball(ball, 0.25f);
             t.Body(ball)->SetVelocity({4, 0, 0});
             t.Run(120);
         }},
        {"QueriesFindTriggers", [](SceneWorld& t) {
             t.Zone("Zone", {0, 1, 0}, {2, 2, 2});
             t.Walker("Walker", {0.5f, 1, 0});
             t.Run(2);
             RaycastHit hit;
             // The ray meets the zone's face at x = -1 before the walker, whose near side is at 0.
             // Collide asks the query to count triggers, without which the zone might be passed
             // over.
             bool hitZone = Physics::Raycast({-5, 1, 0}, {1, 0, 0}, hit, 100.0f, ~0, QueryTriggerInteraction::Collide);
             t.Note("ray " + std::string(hitZone ? hit.collider->gameObject()->name() : "nothing"));
             // The results are noted in the order returned, so a change in that order shows up as
             // a difference.
             for (Collider* c : Physics::OverlapSphere({0, 1, 0}, 0.2f, ~0, QueryTriggerInteraction::Collide)) {
                 t.Note("overlap " + c->gameObject()->name());
             }
             t.Run(2);
         }},
        {"IgnoredLayersNeverMeet", [](SceneWorld& t) {
             GameObject* zone = t.Zone("Zone", {0, 1, 0}, {2, 2, 2});
             zone->SetLayer(8);
             GameObject* w = t.Walker("Walker", {0, 1, 0});
             w->SetLayer(9);
             // Three phases of three steps each: layers ignored, then allowed, then ignored again
             // while the two still overlap. The final call allows the pair again, so the setting
             // does not carry over to whatever runs next.
             Physics::IgnoreLayerCollision(8, 9);
             t.Run(3);
             Physics::IgnoreLayerCollision(8, 9, false);
             t.Run(3);
             Physics::IgnoreLayerCollision(8, 9);
             t.Run(3);
             Physics::IgnoreLayerCollision(8, 9, false);
         }},
        {"HandSteppedWorld", [](SceneWorld& t) {
             PhysicsScene preview = PhysicsScene::Create("Preview");
             GameObject* zone = t.Zone("Zone", {0, 1, 0}, {2, 2, 2});
             GameObject* w = t.Walker("Walker", {-3, 1, 0});
             preview.MoveGameObject(zone);
             preview.MoveGameObject(w);
             for (int i = 0; i < 60; ++i) {
                 w->transform()->Translate({0.1f, 0, 0});
                 // Run would step the default world, so this scene counts and steps for itself, in
                 // the same order as Run: move, count, step.
                 ++t.step;
                 preview.Simulate(0.02f);
             }
         }},
    };
    return scenes;
}

// Turns the file into scene name -> lines. A missing file gives an empty map, which the test
// reports as a failure.
std::map<std::string, std::vector<std::string>> ReadLogs() {
    std::map<std::string, std::vector<std::string>> logs;
    std::ifstream in(kLogFile);
    std::string line, scene;
    while (std::getline(in, line)) {
        if (line.starts_with("== ")) {
            scene = line.substr(3);
            // Creates the entry even if no lines follow, so a scene without callbacks still counts
            // as recorded.
            logs[scene];
        } else if (!line.empty()) {
            logs[scene].push_back(line);
        }
    }
    return logs;
}

// Each scene gets a world of its own, so objects and step numbers start afresh. The log is
// returned as a copy, because the world is gone when the function ends.
std::vector<std::string> RunScene(const Scene& scene) {
    SceneWorld world;
    scene(world);
    return world.Log();
}

/// The lines where two logs part, for a failure message.
std::string Difference(const std::vector<std::string>& recorded, const std::vector<std::string>& now) {
    // Skips the common beginning, then prints up to six lines from each side. If one log is just
    // the start of the other, only the longer one has lines to show.
    size_t first = 0;
    while (first < recorded.size() && first < now.size() && recorded[first] == now[first]) ++first;
    std::string out;
    for (size_t i = first; i < std::min(recorded.size(), first + 6); ++i) out += "  recorded: " + recorded[i] + "\n";
    for (size_t i = first; i < std::min(now.size(), first + 6); ++i) out += "  now:      " + now[i] + "\n";
    return out;
}

struct Line {
    int step = 0;
    std::string self, hook, other;
};

// Splits "12 Zone TriggerEnter Walker" into its four fields. Shorter lines, such as the notes,
// leave the remaining strings empty.
Line Parse(const std::string& text) {
    std::istringstream in(text);
    Line line;
    in >> line.step >> line.self >> line.hook >> line.other;
    return line;
}

/// The recorded log with each pair's exit moved to the step where the new log has it, when
/// that is at most three steps sooner: the stays in between go, and the exit takes the place
/// of the stay it replaces. Every other line stays as recorded.
std::vector<std::string> WithEarlierExits(const std::vector<std::string>& recorded, const std::vector<std::string>& now,
                                          std::vector<std::string>& moved) {
    // The exit steps of each pair's stays in the new log, in order: (self, other) -> steps.
    std::map<std::pair<std::string, std::string>, std::vector<int>> exitsNow, exitsRecorded;
    for (const auto& text : now) {
        Line l = Parse(text);
        if (l.hook == "TriggerExit") exitsNow[{l.self, l.other}].push_back(l.step);
    }
    for (const auto& text : recorded) {
        Line l = Parse(text);
        if (l.hook == "TriggerExit") exitsRecorded[{l.self, l.other}].push_back(l.step);
    }
    // For each pair: (recorded exit, new exit) spans to rewrite.
    std::map<std::pair<std::string, std::string>, std::vector<std::pair<int, int>>> spans;
    for (const auto& [pair, steps] : exitsRecorded) {
        // A pair that never exits in the new log gets an empty list here, so no span is made. Its
        // recorded exit stays in the expected log and the comparison fails.
        const auto& newSteps = exitsNow[pair];
        // Exits are matched by position, the first with the first and so on, since a pair may
        // enter and leave several times. An exit that comes later, or more than three steps
        // sooner, is not excused.
        for (size_t i = 0; i < steps.size() && i < newSteps.size(); ++i) {
            if (newSteps[i] < steps[i] && steps[i] - newSteps[i] <= 3) {
                spans[pair].push_back({newSteps[i], steps[i]});
                moved.push_back(pair.first + " leaves " + pair.second + " at step " + std::to_string(newSteps[i]) +
                                " instead of " + std::to_string(steps[i]));
            }
        }
    }
    std::vector<std::string> out;
    for (const auto& text : recorded) {
        Line l = Parse(text);
        auto it = spans.find({l.self, l.other});
        bool dropped = false;
        // Enters and collision lines are never rewritten. With a span of (45, 47), the stay at 45
        // becomes the exit, while the stay at 46 and the exit at 47 are dropped.
        if (it != spans.end() && (l.hook == "TriggerStay" || l.hook == "TriggerExit")) {
            for (const auto& [newExit, oldExit] : it->second) {
                // The exit appears only where a recorded stay stood on that step. This keeps its
                // place among the step's other lines, and without such a stay the logs differ and
                // the test fails.
                if (l.hook == "TriggerStay" && l.step == newExit) {
                    out.push_back(std::to_string(l.step) + " " + l.self + " TriggerExit " + l.other);
                    dropped = true;
                } else if (l.step > newExit && l.step <= oldExit) {
                    dropped = true;
                }
            }
        }
        if (!dropped) out.push_back(text);
    }
    return out;
}

TEST(TriggerEventLog, EveryRecordedSceneDeliversTheSameCallbacksInTheSameOrder) {
    const char* record = std::getenv("PRANKELS_RECORD_EVENT_LOGS");
    // Only the exact value "1" records. The existing file is overwritten, and the test is then
    // skipped rather than passed, because nothing was compared.
    if (record && std::string(record) == "1") {
        std::filesystem::create_directories(kLogFile.parent_path());
        std::ofstream out(kLogFile);
        for (const auto& [name, scene] : Scenes()) {
            out << "== " << name << "\n";
            for (const std::string& line : RunScene(scene)) out << line << "\n";
        }
        GTEST_SKIP() << "recorded " << kLogFile;
    }
    auto recorded = ReadLogs();
    ASSERT_FALSE(recorded.empty()) << "no recorded logs in " << kLogFile;
    // Goes by the scenes in the code, so a recorded scene that no longer exists here is ignored. A
    // scene without a recording stops the test, while one that differs lets the others still run.
    for (const auto& [name, scene] : Scenes()) {
        ASSERT_TRUE(recorded.count(name)) << name << " has no recorded log";
        std::vector<std::string> now = RunScene(scene);
        std::vector<std::string> moved;
        std::vector<std::string> expected = WithEarlierExits(recorded[name], now, moved);
        EXPECT_TRUE(now == expected) << name << ":\n" << Difference(expected, now);
        // Printed for passing scenes too, so exits accepted as earlier stay visible.
        for (const std::string& m : moved) std::printf("%s: %s\n", name.c_str(), m.c_str());
    }
}

}  // namespace
