/*
 * Loads the sandbox scene, binds flags and quests, and brings up the UI, so that tests can hold
 * whole conversations. A test compiles a story from text, builds a giver from JSON, opens the
 * conversation through the DialogController instance, and then reads labels and presses buttons by
 * their node paths. The helpers advance frames themselves, because the screen and the typed text
 * change over several steps. Analytics go to a recording double, which tests can query afterwards.
 */
#pragma once

#include "core/flags/BoolGameFlag.h"
#include "core/flags/FlagManager.h"
#include "engine/Log.h"
#include "engine/animation/Animator.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SharedList.h"
#include "engine/narrative/StoryAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "flow/ui/UIManager.h"
#include "flow/ui/UIView.h"
#include "progression/dialog/DialogController.h"
#include "progression/dialog/DialogGiver.h"
#include "progression/dialog/DialogTarget.h"
#include "progression/quests/QuestData.h"
#include "progression/quests/QuestManager.h"
#include "support/ContentSnippet.h"
#include "support/GameStateFixture.h"
#include "support/ServiceDoubles.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace dialogtest {

using Json = nlohmann::json;

/// The shipped game in the sandbox: flags bound to fresh records, quests bound, the shipped
/// UI with its dialog screen, the intro seen. Conversations come from story texts made here.
class DialogTest : public testsupport::GameStateTest {
protected:
    // The label, choice and button helpers append a relative node path to this, so they depend on
    // the layout of the UI prefab.
    static constexpr const char* kDialog = "UI MANAGER/Canvas/DialogView/Dialog/";

    // The extra managers are added behind the four basic ones, for tests that need more than
    // dialog.
    explicit DialogTest(const std::vector<std::string>& extraManagers = {}) : GameStateTest(PRANKELS_CONTENT_DIR) {
        Engine().scenes().LoadSceneNow("Sandbox");
        std::vector<std::string> managers = {"SceneTransitionManager", "AnalyticsManager", "QuestManager", "InteractionManager"};
        managers.insert(managers.end(), extraManagers.begin(), extraManagers.end());
        testsupport::MakeBoundFlags(managers);
        // Goes through the manager's Instance, so it has to follow the creation of the managers.
        game::QuestManager::Instance->Bind(_quests);
        Engine().content().Instantiate("UI MANAGER");
        Flag<game::BoolGameFlag>("IntroSeen")->Set(true);
        Step(2);
    }

    template <class T>
    T* Flag(const std::string& name) {
        // Gives null when the flag is of another type than T, so a wrong type shows up at the
        // first use of the result.
        return dynamic_cast<T*>(game::FlagManager::Instance->Get(name));
    }

    /// A conversation script as content makes one (compiled as it loads).
    engine::narrative::StoryAsset* Story(const std::string& name, const std::string& text) {
        // The name gets the prefix "stories/test/", and fields that refer to the story must use
        // that full path.
        return Engine().content().CreateAsset<engine::narrative::StoryAsset>("stories/test/" + name, {}, {{"Source", text}});
    }
    /// A story that declares the shared globals, then the given sections.
    engine::narrative::StoryAsset* Conversation(const std::string& name, const std::string& sections) {
        return Story(name, "global bool DorritMet = false\nglobal bool TobbinAsked = false\nglobal int PellowPranks = 0\n" + sections);
    }

    /// A giver at x = 3 in the sandbox with one speaker per name (each with its camera), its
    /// spot one unit to its left.
    game::DialogGiver* Giver(const std::vector<std::string>& speakers, Json fields = Json::object(), const std::string& type = "DialogGiver",
                             const std::string& name = "Talker") {
        Json giver = {{"type", type}, {"_targetLocation", "./Spot:Transform"}, {"CameraManager", {{"_firstCamera", "./Camera:VirtualCamera"}}}};
        // Replaces whole top-level keys: passing a CameraManager drops the default one with its
        // first camera, rather than merging into it.
        if (fields.is_object()) giver.update(fields);
        Json children = Json::array({{{"name", "Spot"}, {"position", {-1, 0, 0}}},
                                     {{"name", "Camera"}, {"components", Json::array({{{"type", "VirtualCamera"}, {"_priority", 0}}})}}});
        // The speaker's camera is given by a path that starts at the giver's name, while the
        // giver's own references start at "./". A test that has two givers at once should
        // therefore name them differently.
        for (const std::string& speaker : speakers) {
            children.push_back({{"name", speaker},
                                {"children", Json::array({{{"name", "Camera"},
                                                           {"components", Json::array({{{"type", "VirtualCamera"}, {"_priority", 0}}})}}})},
                                {"components", Json::array({{{"type", "Animator"}, {"_controller", "animation/Player"}},
                                                            {{"type", "Character"}},
                                                            {{"type", "DialogTarget"}, {"Name", speaker},
                                                             {"Camera", name + "/" + speaker + "/Camera:VirtualCamera"}}})}});
        }
        // The trigger reaches 1.5 units to each side of the giver, so at x = 3 it covers x from
        // 1.5 to 4.5, and y from 0 to 2.
        Json object = {{"name", name},
                       {"position", {3, 0, 0}},
                       {"components", Json::array({{{"type", "BoxCollider"}, {"_isTrigger", true}, {"_center", {0, 1, 0}}, {"_size", {3, 2, 3}}},
                                                   giver})},
                       {"children", children}};
        // The result has the base type even when the type argument names a derived giver; callers
        // that need the derived one cast it.
        return testsupport::BuildFromJson<game::DialogGiver>(object);
    }

    game::DialogController& Runner() { return *game::DialogController::Instance; }
    bool DialogVisible() {
        // Before the view is registered this is null and counts as not visible, which lets Open
        // poll from the first frame.
        game::UIView* view = game::UIManager::RegisteredView(Runner().DialogView());
        return view && view->IsVisible();
    }
    /// Starts the conversation and steps until its first line is written (the screen shown).
    void Open(game::DialogGiver* giver, engine::narrative::StoryAsset* story) {
        // A failed assertion in a helper ends the helper and not the calling test, which runs on
        // with the failure recorded.
        ASSERT_TRUE(Runner().StartDialog(giver, story));
        ASSERT_TRUE(StepUntil([&] { return DialogVisible(); }, 120));
        Step();
    }
    /// Steps past the line's pause until it has been typed out.
    void Typed() {
        // Typing is false both before the line starts and after it ends. Waiting for the start
        // first keeps this from returning during the pause.
        ASSERT_TRUE(StepUntil([&] { return Runner().Typing(); }, 120));
        ASSERT_TRUE(StepUntil([&] { return !Runner().Typing(); }, 600));
    }

    engine::Text* Label(const std::string& node) { return driver.Find(std::string(kDialog) + node)->GetComponent<engine::Text>(); }
    std::string Line() { return Label("Line")->text(); }
    std::string Shown() { return Label("Line")->ShownText(); }
    std::string NamePlate() { return Label("NamePlate/Name")->text(); }
    bool Active(const std::string& node) { return driver.Find(std::string(kDialog) + node)->activeInHierarchy(); }
    /// The labels of the choice buttons shown, top to bottom.
    std::vector<std::string> Choices() {
        // Pairs each label with its sibling index, because the order on screen may differ from the
        // numbers in the node names. Hidden buttons are left out.
        std::vector<std::pair<int, std::string>> shown;
        for (int i = 1; i <= 4; ++i) {
            engine::GameObject* button = driver.Find(std::string(kDialog) + "Choices/Choice" + std::to_string(i));
            if (!button->activeInHierarchy()) continue;
            shown.emplace_back(button->transform()->GetSiblingIndex(), button->GetComponentInChildren<engine::Text>()->text());
        }
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> labels;
        for (auto& [place, label] : shown) labels.push_back(label);
        return labels;
    }
    void Press(const std::string& label) { ASSERT_TRUE(driver.PressText(label)) << label; }
    void Continue() {
        // The result converts to false when the press did not go through, and then carries the
        // reason for the failure message.
        auto pressed = driver.Press(std::string(kDialog) + "Continue");
        ASSERT_TRUE(pressed) << pressed.reason;
    }
    std::string ContinueSprite() {
        return driver.Find(std::string(kDialog) + "Continue")->GetComponent<engine::Image>()->sprite();
    }
    static bool Talking(game::DialogGiver* giver, const std::string& speaker) {
        for (game::DialogTarget* target : giver->Targets()) {
            if (target->Name() == speaker) return target->gameObject()->GetComponent<engine::Animator>()->GetBool("Talking");
        }
        // An unknown speaker gives the same answer as a silent one, so a check for silence needs
        // the right name.
        return false;
    }

    /// The analytics events sent (set before the managers start).
    std::shared_ptr<testsupport::RecordingAnalytics> analytics = std::make_shared<testsupport::RecordingAnalytics>();
    // Members are initialised in the order of declaration and before the constructor's body. This
    // must stay below analytics, which it takes, and is thereby in place when the body creates the
    // AnalyticsManager.
    testsupport::UseBackend<engine::AnalyticsService> _useAnalytics{analytics};
    engine::UiDriver driver;
    engine::SharedList<game::QuestData> _quests;
};

}  // namespace dialogtest
