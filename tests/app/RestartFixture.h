#pragma once

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "core/save/GameData.h"
#include "core/save/GamePersistence.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Preferences.h"
#include "engine/services/EventLog.h"
#include "engine/serialization/JsonSerializer.h"
#include "engine/util/Random.h"
#include "flow/hud/InteractionButton.h"
#include "flow/hud/PlayerControlsView.h"
#include "flow/scenes/SceneTransitionTrigger.h"
#include "progression/customization/CharacterCustomization.h"
#include "progression/customization/CustomizationItem.h"
#include "support/EngineFixture.h"
#include "support/LocalHttpServer.h"
#include "support/ScopedEnv.h"
#include "support/TempDataDirectory.h"
#include "world/character/Player.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace apptest {

/// Launches of the shipped game on one data directory, offline, each reading the preferences
/// from disk as a new process would; a test can look at the game as it quits.
class RestartTest : public ::testing::Test {
public:
    using Flags = std::map<std::string, std::string>;

protected:
    static constexpr uint64_t kSeed = 24;

    RestartTest() { engine::Preferences::Reload(); }
    ~RestartTest() override {
        AtQuitLook() = nullptr;
        engine::Preferences::Reload();
    }

    /// Called in every launch's quit sequence, before the game's objects go.
    static void AtQuit(std::function<void()> look) { AtQuitLook() = std::move(look); }

    /// `prankels --headless --fast --scene SCENE --script FILE` on the shipped content (or the
    /// given content folder), with the script from the fixture scripts.
    static int Launch(const std::string& scene, const std::string& script, const std::string& content = PRANKELS_CONTENT_DIR) {
        engine::Preferences::Reload();
        // The same draws every launch, so a script that fails once fails again when replayed.
        engine::Random::Seed(kSeed);
        app::CommandLine line;
        line.headless = true;
        line.fast = true;
        line.scene = scene;
        line.script = (testsupport::FixtureContent("scripts") / script).string();
        line.contentRoot = content;
        return app::GameApp(line).Run();
    }

    /// The game binary itself in a process of its own, as Launch runs it (`--headless --fast
    /// --scene SCENE --script FILE --content DIR`), with its stdout and stderr on `output`;
    /// its process id, or -1 (a test failure) when it could not start.
    static pid_t Spawn(const std::string& scene, const std::string& script, int output,
                       const std::string& content = PRANKELS_CONTENT_DIR) {
        const std::string scriptPath = (testsupport::FixtureContent("scripts") / script).string();
        std::vector<std::string> args = {PRANKELS_GAME_BINARY, "--headless", "--fast",   "--scene", scene,
                                         "--script",           scriptPath,   "--content", content};
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_adddup2(&files, output, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&files, output, STDERR_FILENO);
        pid_t pid = -1;
        const int failed = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        EXPECT_EQ(failed, 0) << "could not start " << argv[0];
        return failed == 0 ? pid : -1;
    }

    /// The save an earlier stay left on disk, holding these flag records only; the launch
    /// binds it and adds the rest.
    static void SaveFromAnEarlierStay(const Flags& flags) {
        game::GameData earlier(1);
        for (const auto& [name, value] : flags) {
            auto record = std::make_shared<game::GameFlagData>();
            record->name = name;
            record->value = value;
            earlier.GameFlagDatas.Add(record);
        }
        engine::Preferences::SetString(game::GamePersistence::kGameDataKey, engine::ToJson(earlier));
        engine::Preferences::Save();
    }

    /// The saved values of the named flags, or of every flag when none is named.
    static Flags SavedFlags(const Flags& named = {}) {
        Flags found;
        for (const auto& record : Saved().GameFlagDatas) {
            if (named.empty() || named.count(record->name)) found[record->name] = record->value;
        }
        return found;
    }

    /// Whether the saved ownership record of the entry with this id says owned.
    static bool SavedOwned(const std::string& id) {
        for (const auto& record : Saved().CustomizationObjectDatas) {
            if (record->Id == id) return record->Owned;
        }
        return false;
    }

    /// What the player's rig wears, as the game quits, in the slot of the item with this key
    /// (the item's name), or "none".
    static std::string WornItem(const std::string& itemKey) {
        auto* player = engine::FindObjectOfType<game::Player>();
        auto* rig = player ? player->gameObject()->GetComponentInChildren<game::CharacterCustomization>(true) : nullptr;
        auto* slot = engine::ContentStore::Instance().LoadAsset<game::CustomizationItem>(itemKey)->SlotType();
        game::EquippedItem* entry = rig ? rig->Item(slot) : nullptr;
        return entry && entry->Item.Get() && entry->Transform.Get() ? entry->Item->name() : "none";
    }

    /// The final score the results showed in a dump-ui of the output (FinalScore "N"), without
    /// its thousands separators; empty when there is none.
    static std::string FinalScore(const std::string& out) {
        const size_t at = out.find("FinalScore \"");
        if (at == std::string::npos) return "";
        std::string score = out.substr(at + 12, out.find('"', at + 12) - (at + 12));
        std::erase(score, ',');
        return score;
    }

    /// How many analytics events of events.jsonl report a minigame run's interaction ("mini
    /// game ACTION") for the minigame whose section is given ("hide and seek").
    static int RunEvents(const std::string& section, const std::string& action) {
        std::ifstream events(engine::EventLog::FilePath());
        int found = 0;
        for (std::string line; std::getline(events, line);) {
            nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
            if (!entry.is_object() || entry.value("service", "") != "analytics" || !entry.contains("params")) continue;
            const nlohmann::json& params = entry["params"];
            if (params.value("section", "") == section && params.value("interaction", "") == "mini game " + action) ++found;
        }
        return found;
    }

    /// The results' score as dump-ui printed it (FinalScore "N"), or empty when it printed none.
    static std::string PrintedFinalScore(const std::string& out) {
        const size_t at = out.find("FinalScore \"");
        if (at == std::string::npos) return {};
        return out.substr(at + 12, out.find('"', at + 12) - (at + 12));
    }

    /// Whether the action button offers the door of that name now (for a look at quit).
    static bool DoorOffered(const std::string& door) {
        game::PlayerControlsView* controls = game::PlayerControlsView::Instance.Get();
        game::InteractionButton* action = controls ? controls->PrimaryButton() : nullptr;
        auto* offered = action ? dynamic_cast<game::SceneTransitionTrigger*>(action->CurrentInteraction()) : nullptr;
        return offered && offered->gameObject()->name() == door && action->IsInteractable();
    }

    /// The save record as the last launch left it on disk.
    static game::GameData Saved() {
        engine::Preferences::Reload();
        game::GameData saved;
        EXPECT_TRUE(engine::FromJson(engine::Preferences::GetString(game::GamePersistence::kGameDataKey), saved));
        return saved;
    }

    testsupport::TempDataDirectory data;
    testsupport::RefusingPort nowhere;
    testsupport::ScopedEnv serverUrl{"PRANKELS_SERVER_URL", nowhere.Url("/api")};
    testsupport::ScopedEnv connectivity{"PRANKELS_CONNECTIVITY_URL", nowhere.Url("/")};

private:
    class QuitWatcher : public engine::Component {
    public:
        void OnApplicationQuit() override {
            if (AtQuitLook()) AtQuitLook()();
        }
    };

    static std::function<void()>& AtQuitLook() {
        static std::function<void()> look;
        return look;
    }

    static inline const bool kHooked = (engine::Engine::RegisterBootHook([] {
        if (!AtQuitLook()) return;
        engine::GameObject* watcher = engine::GameObject::Create("QuitWatcher");
        watcher->AddComponent<QuitWatcher>();
        engine::SceneManager::Instance().DontDestroyOnLoad(watcher);  // a launch may load scenes
    }), true);
};

}  // namespace apptest
