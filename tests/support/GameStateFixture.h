#pragma once

#include "core/flags/FlagManager.h"
#include "core/save/GamePersistence.h"
#include "core/server/GameServerDataController.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "flow/scenes/SceneTransitionManager.h"
#include "support/EngineFixture.h"
#include "support/SetFields.h"
#include "support/TempDataDirectory.h"
#include "world/pickups/CollectionManager.h"

#include <string>
#include <vector>

namespace testsupport {

/// An engine (over the save fixture content unless told otherwise) with a private data
/// directory and a fresh preferences store. The engine goes before the directory, since
/// tearing it down saves.
class GameStateTest : public EngineTest {
protected:
    explicit GameStateTest(std::filesystem::path content = FixtureContent("save"))
        : EngineTest(engine::Engine::Options{std::move(content)}) {
        engine::Preferences::Reload();
    }
    ~GameStateTest() override {
        _engine.reset();
        engine::Preferences::Reload();
    }

    template <class T>
    T* MakeFlag(const std::string& name, std::vector<std::string> labels = {"default"}) {
        return Engine().content().CreateAsset<T>(name, std::move(labels));
    }

    /// The game root's save-related managers on one object, in their authored order; they
    /// start at the next frame.
    engine::GameObject* MakeRoot(int dataVersion = 1) {
        engine::GameObject* root = engine::GameObject::Create("GAME MANAGER");
        root->AddComponent<game::SceneTransitionManager>();
        root->AddComponent<game::GameServerDataController>();
        root->AddComponent<game::FlagManager>();
        root->AddComponent<game::CollectionManager>();
        auto* persistence = root->AddComponent<game::GamePersistence>();
        SetFields(*persistence, {{"DataVersion", dataVersion}});
        return root;
    }
    game::GamePersistence& Persistence() { return *game::GamePersistence::Instance; }
    game::PlayerData& ServerCopy() { return game::GameServerDataController::Instance->PlayerData(); }

    /// The preferences as they are on disk.
    static std::string StoredOnDisk(const std::string& key) {
        engine::Preferences::Save();
        engine::Preferences::Reload();
        return engine::Preferences::GetString(key);
    }

    TempDataDirectory _data;
};

}  // namespace testsupport
