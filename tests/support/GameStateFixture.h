#pragma once

#include "core/flags/FlagManager.h"
#include "core/save/GamePersistence.h"
#include "core/server/GameServerDataController.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "support/EngineFixture.h"
#include "support/GameRoot.h"
#include "support/SetFields.h"
#include "support/TempDataDirectory.h"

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

    /// The managers the save needs, for MakeGameRoot; they start at the next frame.
    static inline const std::vector<std::string> kSaveManagers = {
        "SceneTransitionManager", "GameServerDataController", "FlagManager", "CollectionManager", "GamePersistence"};
    /// The save's data version, as MakeGameRoot takes fields.
    static nlohmann::json DataVersion(int version) { return {{"GamePersistence", {{"DataVersion", version}}}}; }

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
