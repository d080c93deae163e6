/*
 * Tests travel between scenes through doors: entering and leaving their triggers, using their
 * action, and choosing from the menu they open. The fixture brings the game to a bound save and a
 * loaded zone, then adds the interaction list, the travel view and a tagged player collider. Tests
 * call the trigger handlers directly with that collider, so no physics contact is needed. Counters
 * and a list of shown scene names record what the doors raise, and the active scene tells whether
 * a load took place.
 */
#include "ShellFixture.h"

#include "core/flags/IntGameFlag.h"
#include "core/game/GameManager.h"
#include "core/server/GameServerDataController.h"
#include "core/save/GamePersistence.h"
#include "engine/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "flow/scenes/SceneTransitionTrigger.h"
#include "flow/scenes/TransitionWorldUi.h"
#include "flow/ui/SceneTransitionManagerView.h"
#include "flow/ui/TransitionOptionPanel.h"
#include "support/ContentSnippet.h"
#include "world/interaction/InteractionManager.h"

#include <gtest/gtest.h>

using namespace engine;
using testsupport::BuildWith;

namespace game {
namespace {

/// The shell game standing in its zone Harbour, with an action button's interaction list, the
/// travel view on the scene manager's events, and doors made to order.
class DoorTest : public flowtest::ShellTest {
protected:
    DoorTest() {
        Flag("IntroSeen")->Set(true);
        LoadStage();
        GameServerDataController::PlayerBound.Raise();
        // The save has to be bound before the scene is loaded. This is an EXPECT because a
        // constructor cannot hold gtest's fatal assertions, which return from the function.
        EXPECT_TRUE(StepUntil([this] { return Persistence().Bound(); }, 600));
        Scenes().LoadScene(Scene("Harbour"), 0);
        StepSeconds(4.0);
        // The manager must be added before its Instance is read on the next line, since the tests
        // use that pointer throughout.
        testsupport::AddManagers(GameRoot(), {"InteractionManager"});
        interactions = InteractionManager::Instance.Get();
        view = BuildWith<SceneTransitionManagerView>("Travel", {{"_transitionOptionTemplate", "TransitionOptionPanel"}});
        player = GameObject::Create("Visitor");
        player->SetTag("Player");
        body = player->AddComponent<BoxCollider>();
        // A null scene means the info panel is being hidden and is recorded as "none", so a show
        // followed by a hide reads as the name and then "none".
        subs.push_back(Scenes().ShowMinigameInfo.Subscribe([this](SceneInfo* s) { info.push_back(s ? s->name() : "none"); }));
        subs.push_back(GamePersistence::SavingData.Subscribe([this] { ++saves; }));
    }

    // Builds a door whose targets are scene names, turned into asset keys such as "scenes/Lobby".
    // Each door built adds to the same two counters, so a test that makes several doors has to
    // reset them between rounds.
    SceneTransitionTrigger* Door(const std::vector<std::string>& targets) {
        nlohmann::json keys = nlohmann::json::array();
        for (const auto& t : targets) keys.push_back("scenes/" + t);
        auto* door = BuildWith<SceneTransitionTrigger>("Door", {{"TargetSceneInfos", keys}});
        door->TriggerEnter.AddListener([this] { ++entered; });
        door->TriggerStay.AddListener([this] { ++stayed; });
        return door;
    }
    // Runs frames until loading ends. The two frames at the start give a requested load time to
    // begin; otherwise Loading() could still be false and the wait would end at once. It gives up
    // silently after 600 more frames, so callers check the active scene themselves.
    void StepUntilLoaded() {
        Step(2);
        for (int frame = 0; frame < 600 && Scenes().Loading(); ++frame) Step(1);
    }

    InteractionManager* interactions = nullptr;
    SceneTransitionManagerView* view = nullptr;
    GameObject* player = nullptr;
    BoxCollider* body = nullptr;
    std::vector<Subscription> subs;
    std::vector<std::string> info;
    int entered = 0, stayed = 0, saves = 0;
};

TEST_F(DoorTest, AnUnlockedMinigameDoorOffersItselfAndOpensThePanelOnceALockedOneIgnoresThePlayer) {
    struct Case {
        bool unlocked;
        int entered, offered;
        std::vector<std::string> info;
    };
    // An unlocked door shows its game on entering and hides it on leaving. A locked one shows
    // nothing, yet leaving it still sends the hide.
    const Case cases[] = {
        {true, 1, 1, {"Pinball", "none"}},
        {false, 0, 0, {"none"}},
    };
    for (const Case& c : cases) {
        Flag("PinballUnlocked")->Set(c.unlocked);
        entered = stayed = 0;
        info.clear();
        SceneTransitionTrigger* door = Door({"Pinball"});
        door->OnTriggerEnter(*body);
        EXPECT_EQ(entered, c.entered) << c.unlocked;
        EXPECT_EQ(static_cast<int>(interactions->Interactions().size()), c.offered) << c.unlocked;
        // Entering has already shown the panel, so these three calls must not add to the list of
        // names, which is compared after the exit.
        for (int i = 0; i < 3; ++i) door->OnTriggerStay(*body);
        EXPECT_EQ(stayed, 3) << "the stay handler does not look at the lock";
        door->OnTriggerExit(*body);
        EXPECT_EQ(info, c.info) << c.unlocked;
        EXPECT_TRUE(interactions->Interactions().empty());
        EXPECT_EQ(door->Player(), nullptr);
        Object::Destroy(door->gameObject());
        // Gives the destroyed door a frame to go before the next round builds another of the same
        // name.
        Step(1);
    }
}

TEST_F(DoorTest, WhileGamesArePickedFreelyStandingInADoorDoesNothing) {
    Flag("PinballUnlocked")->Set(true);
    SceneTransitionTrigger* door = Door({"Pinball"});
    door->OnTriggerEnter(*body);
    Scenes().HideGameInfo();
    // Cleared after the hide, so that anything found in the list below was put there by the stay
    // itself.
    info.clear();
    GameManager::Instance->SetToggleGameSelect();
    door->OnTriggerStay(*body);
    EXPECT_EQ(stayed, 0);
    EXPECT_TRUE(info.empty());
}

TEST_F(DoorTest, TappingAOneTargetDoorSavesAndTravelsAtOnceWithoutTheMenu) {
    SceneTransitionTrigger* door = Door({"Lobby"});
    door->OnTriggerEnter(*body);
    // With one target there is nothing to choose: the action saves and starts the load, and the
    // view makes no panels.
    door->Action();
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(view->TransitionOptionPanels().empty());
    StepUntilLoaded();
    EXPECT_EQ(Engine().scenes().GetActiveScene()->name(), "Lobby");
}

TEST_F(DoorTest, TheWayOutOfAMinigameLoadsItsFirstTargetWithoutSavingAndADoorWithoutTargetsSaysSo) {
    LogCapture log;
    // The capture above must exist before this call, as it is the one that logs the error. The
    // second door then shows that LoadNextScene travels without a save, unlike Action.
    Door({})->LoadNextScene();
    EXPECT_TRUE(log.Contains("No Target Scenes in Scene Transition Trigger", spdlog::level::err));
    Door({"Lobby"})->LoadNextScene();
    StepUntilLoaded();
    EXPECT_EQ(Engine().scenes().GetActiveScene()->name(), "Lobby");
    EXPECT_EQ(saves, 0);
}

TEST_F(DoorTest, AThreeTargetDoorOpensTheMenuWithLockAndBannerAndNothingLoadsUntilAnEntryIsChosen) {
    Flag("PinballUnlocked")->Set(false);
    SceneTransitionTrigger* door = Door({"Lobby", "Pinball", "Harbour"});
    door->Action();
    EXPECT_EQ(saves, 1);
    // Time enough for a load to show itself if the action had wrongly started one; the save, by
    // contrast, has been made already.
    StepSeconds(3.0);
    EXPECT_EQ(Engine().scenes().GetActiveScene()->name(), "Harbour");

    std::vector<TransitionOptionPanel*> entries = view->TransitionOptionPanels();
    ASSERT_EQ(entries.size(), 3u);
    auto active = [](TransitionOptionPanel* entry, const std::string& child) {
        return entry->transform()->Find(child)->gameObject()->activeSelf();
    };
    // One row for each target in door order: Lobby is open, Pinball is locked, and Harbour is
    // where the player stands. An entry can be tapped only if it is neither locked nor the current
    // scene.
    const struct {
        bool locked, here, tappable;
    } expected[] = {{false, false, true}, {true, false, false}, {false, true, false}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(active(entries[i], "Locked"), expected[i].locked) << i;
        EXPECT_EQ(active(entries[i], "YouAreHere"), expected[i].here) << i;
        EXPECT_EQ(entries[i]->TransitionButton()->interactable(), expected[i].tappable) << i;
        EXPECT_EQ(entries[i]->transform()->Find("Progress/Percent")->gameObject()->GetComponent<Text>()->text(), "0%");
    }
    EXPECT_EQ(entries[0]->transform()->Find("SceneName")->gameObject()->GetComponent<Text>()->text(), "Lobby");

    // The view reuses its entries, so the pointers taken above stay valid: the second entry
    // changes from Pinball to Harbour, and the third is switched off but still counted.
    Door({"Lobby", "Harbour"})->Action();  // fewer targets: the surplus entry stays inactive
    EXPECT_EQ(view->TransitionOptionPanels().size(), 3u);
    EXPECT_FALSE(entries[2]->gameObject()->activeSelf());
    EXPECT_EQ(entries[1]->Scene(), Scene("Harbour"));

    // The first entry is Lobby in both menus, and only this click starts the load.
    entries[0]->TransitionButton()->onClick.Invoke();
    StepUntilLoaded();
    EXPECT_EQ(Engine().scenes().GetActiveScene()->name(), "Lobby");
}

TEST_F(DoorTest, TheInfoPanelShowsTheHighScoreOnlyAboveZero) {
    auto* score = Engine().content().CreateAsset<IntGameFlag>("flags/PinballScore");
    auto* scene = Engine().content().CreateAsset<SceneInfo>("Flipper");
    // The scene refers to its score by the flag's key, so the flag asset is created first.
    testsupport::SetFields(*scene, {{"SceneType", "Minigame"}, {"ScoreFlag", score->Key()}});
    auto* text = GameObject::Create("Score")->AddComponent<Text>();
    auto* panel = BuildWith<SceneTransitionManagerView>("Panel", {{"_minigameScore", "Score:Text"}});
    const struct {
        int value;
        const char* shown;
    } cases[] = {{1234, "High Score: 1234"}, {0, "High Score: -----"}};
    // The same panel takes both scores, so the dashes for 0 must replace the 1234 shown before.
    // The null scene after the loop must clear the target.
    for (const auto& c : cases) {
        score->Set(c.value);
        panel->HandleMinigameInfo(scene);
        EXPECT_EQ(text->text(), c.shown);
    }
    panel->HandleMinigameInfo(nullptr);
    EXPECT_EQ(panel->TargetSceneInfo(), nullptr);
}

TEST_F(DoorTest, ADoorLabelReadsTravelOverAZoneAndPlayOverAnythingElse) {
    const struct {
        const char* target;
        const char* label;
    } cases[] = {{"Harbour", "Travel"}, {"Pinball", "Play"}, {"Lobby", "Play"}};
    for (const auto& c : cases) {
        SceneTransitionTrigger* door = Door({c.target});
        // The sign is built as a child of the door because its label path, Door/Sign:Text, runs
        // through the door's name. For the same reason the old door is destroyed and a frame
        // stepped before the next round.
        auto* label = testsupport::BuildFromJson<TransitionWorldUi>(
            {{"name", "Sign"},
             {"components", {{{"type", "Text"}}, {{"type", "TransitionWorldUi"}, {"Labels", {"Door/Sign:Text"}}}}}},
            door->transform());
        GameObject* sign = label->gameObject();
        // Called directly, so the text can be read without stepping a frame.
        label->Set();
        EXPECT_EQ(sign->GetComponent<Text>()->text(), c.label) << c.target;
        Object::Destroy(door->gameObject());
        Step(1);
    }
}

TEST_F(DoorTest, ADoorLabelIsDrawnOnlyWhileThePlayerIsNearAnUnlockedDoor) {
    // Both rounds make the same moves and differ only in the flag: at a locked door the sign stays
    // at alpha 0 even with the player beside it.
    for (const bool unlocked : {true, false}) {
        SCOPED_TRACE(unlocked ? "unlocked" : "locked");
        Flag("PinballUnlocked")->Set(unlocked);
        SceneTransitionTrigger* door = Door({"Pinball"});
        auto* label = testsupport::BuildFromJson<TransitionWorldUi>(
            {{"name", "Sign"},
             {"components", {{{"type", "Text"}}, {{"type", "TransitionWorldUi"}, {"Labels", {"Door/Sign:Text"}}}}}},
            door->transform());
        GameObject* sign = label->gameObject();
        Step(1);
        EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(sign), 0.0f) << "down until the player comes";
        label->OnTriggerEnter(*body);
        // Handler calls alone are not checked; a frame runs after each so that the alpha can
        // follow.
        Step(1);
        EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(sign), unlocked ? 1.0f : 0.0f);
        label->OnTriggerExit(*body);
        Step(1);
        EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(sign), 0.0f);
        Object::Destroy(door->gameObject());
        Step(1);
    }
}

}  // namespace
}  // namespace game
