/*
 * Measures at quit how the city's main camera frames the player, first at two doors and then
 * beside each conversation partner. Every case writes a small script, launches the city with it
 * and lets a LookAtQuit callback copy measurements into locals, which are checked once Launch has
 * returned.
 */
#include "SightFixture.h"

#include "engine/core/Find.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "progression/dialog/DialogTarget.h"
#include "world/character/Player.h"

#include <glm/geometric.hpp>

#include <fstream>

namespace app {
namespace {

/// What the main camera of the shipped city shows of the player and whoever it talks to.
class CamerasSeenTest : public apptest::SightTest {
protected:
    std::string Script(const std::string& text) {
        // Each call overwrites the same file, so launch one script before building the next. The
        // temporary stream closes at the end of its statement, which puts the text on disk before
        // the path is handed out.
        const std::filesystem::path file = data.Path() / "look.txt";
        std::ofstream(file) << text;
        return file.string();
    }
    static engine::Transform* PlayerBody() {
        game::Player* player = engine::FindObjectOfType<game::Player>();
        return player ? player->transform() : nullptr;
    }
    /// Whether the line from the main camera to the point meets nothing solid but the body it
    /// belongs to.
    static bool Unblocked(const glm::vec3& point, engine::Transform* body) {
        engine::Camera* camera = engine::Camera::main();
        const glm::vec3 from = camera->transform()->position();
        engine::RaycastHit hit;
        // The ray ends at the point itself, so walls behind the player do not count, and trigger
        // volumes are skipped because they hide nothing.
        if (!engine::Physics::Raycast(from, glm::normalize(point - from), hit, glm::distance(from, point),
                                      engine::Physics::kDefaultRaycastLayers, engine::QueryTriggerInteraction::Ignore)) {
            return true;
        }
        // A point inside the body lies behind the body's own collider, so a first hit on that
        // hierarchy still counts as a clear view.
        return hit.collider && hit.collider->transform()->IsChildOf(body);
    }
};

TEST_F(CamerasSeenTest, ThePlayerStaysInViewAtTheDoorsWithHousesBehindThem) {
    for (const char* door : {"HideAndSeekDoor", "RecordEpisodeDoor"}) {
        SCOPED_TRACE(door);
        // These start as failures: an ASSERT inside the callback leaves only the callback, and the
        // checks below must then not pass.
        bool feet = false, head = false, clear = false;
        LookAtQuit({}, [&] {
            engine::Transform* body = PlayerBody();
            ASSERT_TRUE(body);
            const glm::vec3 at = body->position();
            feet = InFrame(at + glm::vec3(0, 0.1f, 0));
            head = InFrame(at + glm::vec3(0, 1.8f, 0));
            clear = Unblocked(at + glm::vec3(0, 1.0f, 0), body) && Unblocked(at + glm::vec3(0, 1.8f, 0), body);
        });
        ASSERT_EQ(Launch("CityZone", Script("wait 0.5\nwalk-to " + std::string(door) + " 14\nwait 0.5\nquit\n")), 0);
        EXPECT_TRUE(feet && head) << "in the picture";
        EXPECT_TRUE(clear) << "with no roof between the camera and the player";
    }
}

TEST_F(CamerasSeenTest, BothSpeakersOfEveryConversationAreInFrameAboveTheDialogBox) {
    struct Case {
        const char* giver;
        const char* speaker;
    };
    // The giver is the object the script walks to and the speaker is the DialogTarget's name; the
    // two differ for the shop and the quiz.
    const Case cases[] = {{"Dorrit Talk", "Dorrit"},   {"Tobbin Talk", "Tobbin"},        {"Pellow Talk", "Pellow"},
                          {"Corner Shop", "Shop Clerk"}, {"City Trivia/Trivia Corner/Quiz Stand", "Quiz Host"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.giver);
        std::vector<glm::vec3> player, speaker;  // feet, then the top of the head, in the viewport
        LookAtQuit({}, [&] {
            engine::Camera* camera = engine::Camera::main();
            engine::Transform* body = PlayerBody();
            engine::Transform* other = nullptr;
            for (game::DialogTarget* target : engine::FindObjectsOfType<game::DialogTarget>()) {
                if (target->Name() == c.speaker) other = target->transform();
            }
            ASSERT_TRUE(camera && body && other);
            for (float height : {0.05f, 1.95f}) {
                player.push_back(camera->WorldToViewportPoint(body->position() + glm::vec3(0, height, 0)));
                speaker.push_back(camera->WorldToViewportPoint(other->position() + glm::vec3(0, height, 0)));
            }
        });
        // The quotes keep a giver name with spaces together as one argument.
        ASSERT_EQ(Launch("CityZone", Script("wait 0.5\nwalk-to \"" + std::string(c.giver) + "\" 12\nwait 0.3\naction\nwait 3\n"
                                            "expect-view DialogView\nquit\n")),
                  0);
        // Both lists are filled in the same loop, so this one size check also guards the indexing
        // of speaker below, should the callback have stopped early.
        ASSERT_EQ(player.size(), 2u);
        // The dialog box covers the lower half of the screen: both stand on it and fit under the top.
        for (const auto* who : {&player, &speaker}) {
            for (const glm::vec3& p : *who) {
                // Positive depth means in front of the camera; a point behind it could still
                // project to x and y within range.
                EXPECT_GT(p.z, 0.0f);
                EXPECT_GT(p.x, 0.05f);
                EXPECT_LT(p.x, 0.95f);
                EXPECT_GT(p.y, 0.5f);
                EXPECT_LT(p.y, 1.0f);
            }
        }
        // Compares the feet, as a share of the picture's width: 0.40 against 0.47 fails, 0.40
        // against 0.50 passes.
        EXPECT_GT(std::abs(player[0].x - speaker[0].x), 0.08f) << "side by side, not one behind the other";
    }
}

}  // namespace
}  // namespace app
