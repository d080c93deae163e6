/*
 * Inspects the scenes of the real game content and checks that the tutorial pages reached through
 * doors and zone activities hold usable text. Each test gets a scene's root objects in a callback,
 * gathers components from them with Every, and follows these to their scene or activity info. Both
 * count what they checked, so content in which nothing matches fails instead of passing unnoticed.
 */
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "flow/scenes/SceneInfo.h"
#include "flow/scenes/SceneTransitionTrigger.h"
#include "flow/zone/ZoneActivity.h"
#include "flow/zone/ZoneActivityInfo.h"
#include "progression/dialog/DialogTarget.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

using namespace engine;

namespace game {
namespace {

/// The shipped scenes, read aside: what their How to play pages hold.
class ShippedTutorialPagesTest : public testsupport::EngineTest {
protected:
    ShippedTutorialPagesTest() : EngineTest(Engine::Options{PRANKELS_CONTENT_DIR}) {}

    // Flattens the components below all roots into one list, root by root. The tests use the
    // pointers only inside the inspecting callback.
    template <class T>
    static std::vector<T*> Every(const std::vector<GameObject*>& roots) {
        std::vector<T*> found;
        for (GameObject* root : roots) {
            for (T* c : root->GetComponentsInChildren<T>(true)) found.push_back(c);
        }
        return found;
    }
    static std::string Lower(std::string text) {
        // Taking unsigned char matters: std::tolower has undefined behaviour for negative values,
        // which plain char can hold for bytes outside ASCII.
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    }
};

TEST_F(ShippedTutorialPagesTest, EveryDoorPanelsHowToPlayHasPagesWithSomethingToRead) {
    ContentStore& content = ContentStore::Instance();
    int panels = 0;
    for (int i = 0; i < content.SceneCount(); ++i) {
        const std::string scene = content.SceneNameAt(i);
        content.InspectScene(scene, [&](const std::vector<GameObject*>& roots) {
            for (SceneTransitionTrigger* door : Every<SceneTransitionTrigger>(roots)) {
                const auto& targets = door->TargetSceneInfos();
                // Only the first target decides. A door without targets is skipped, and so is one
                // to a scene that is no minigame, unless the door records an episode.
                SceneInfo* first = targets.empty() ? nullptr : targets.front();
                // The doors whose info panel offers the How to play button.
                if (!first || (first->SceneType() != SceneType::Minigame && !door->RecordEpisode())) continue;
                SCOPED_TRACE(scene + ": " + door->gameObject()->name() + " to " + first->name());
                ++panels;
                // Checked on its own, because the loop over the pages would pass without a single
                // check if there were none.
                EXPECT_FALSE(first->TutorialSteps().empty());
                for (const TutorialStep& page : first->TutorialSteps()) EXPECT_FALSE(page.Description.empty());
            }
        });
    }
    EXPECT_GE(panels, 2) << "the city's hide-and-seek and record-episode doors at least";
}

TEST_F(ShippedTutorialPagesTest, AnActivitysPagesSpeakOfWhoeverRunsIt) {
    ContentStore::Instance().InspectScene("CityZone", [&](const std::vector<GameObject*>& roots) {
        int activities = 0;
        for (ZoneActivity* activity : Every<ZoneActivity>(roots)) {
            // Only activities with both a host below them and an info are checked, and the first
            // host found is the one whose name is looked for.
            auto hosts = activity->gameObject()->GetComponentsInChildren<DialogTarget>(true);
            if (hosts.empty() || !activity->Info()) continue;
            SCOPED_TRACE(activity->Info()->DisplayName());
            ++activities;
            std::string pages;
            // The space keeps the last word of one page from running into the first of the next.
            // Pages and name are both lowered, so capitals don't matter.
            for (const TutorialStep& page : activity->Info()->TutorialSteps()) pages += Lower(page.Description) + " ";
            EXPECT_NE(pages.find(Lower(hosts.front()->Name())), std::string::npos) << pages;
        }
        EXPECT_GE(activities, 1) << "the trivia corner and its quiz host";
    });
}

}  // namespace
}  // namespace game
