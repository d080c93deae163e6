#include "core/save/GamePersistence.h"

#include "core/audio/AudioManager.h"
#include "core/flags/FlagManager.h"
#include "core/flags/FlagText.h"
#include "engine/util/Invariant.h"
#include "core/server/GameServerDataController.h"
#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "engine/routines/Wait.h"
#include "engine/routines/WorkerTask.h"
#include "engine/serialization/JsonSerializer.h"
#include "engine/serialization/Register.h"
#include "engine/util/LogExcerpt.h"
#include "flow/episode/EpisodeManager.h"
#include "flow/scenes/SceneTransitionManager.h"
#include "flow/zone/ZoneContentManager.h"
#include "progression/customization/ItemManager.h"
#include "progression/quests/QuestManager.h"
#include "world/pickups/CollectionManager.h"

#include <functional>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace game {

ENGINE_COMPONENT(GamePersistence);

using engine::Preferences;

namespace {

bool ReadBool(const std::string& text) { return FlagText::Lower(engine::Invariant::TrimBlanks(text)) == "true"; }

/// Saves up to this size are read inside the load; larger ones (a save that mirrors an account
/// of hundreds of thousands of flags) are read and merged by a worker while the frames go on.
constexpr size_t kReadAtOnceBytes = 1 << 20;

// The first local record of each name the server list lacks, in local order, so that records
// the server never receives keep their values when the server's list wins. Reads the records'
// names only.
std::vector<std::shared_ptr<GameFlagData>> MissingFrom(const std::vector<std::shared_ptr<GameFlagData>>& serverFlags,
                                                       const std::vector<std::shared_ptr<GameFlagData>>& localFlags) {
    std::unordered_set<std::string_view> unmatched;
    for (const auto& record : localFlags) {
        if (record) unmatched.insert(record->name);
    }
    for (const auto& record : serverFlags) {
        if (record) unmatched.erase(record->name);
    }
    std::vector<std::shared_ptr<GameFlagData>> missing;
    for (const auto& record : localFlags) {
        if (record && unmatched.erase(record->name) > 0) missing.push_back(record);
    }
    return missing;
}

}  // namespace

/// A save read from its text, and what of it the server's copy lacks.
struct GamePersistence::ReadOutcome {
    std::shared_ptr<game::GameData> data;
    /// Why the text is kept aside, or empty.
    std::string problem;
    std::vector<std::shared_ptr<GameFlagData>> missingFromServer;
};

void GamePersistence::OnEnable() {
    _playerBound = GameServerDataController::PlayerBound.Subscribe(this, [this] { LoadGame(); });
    if (SceneTransitionManager* transitions = SceneTransitionManager::Instance.Get()) {
        _sceneTransition = transitions->SceneTransitionCalled.Subscribe(
            this, [this](SceneTransitionTrigger* door) { SaveGameAndPosition(door); });
    } else {
        engine::Log::Error("GamePersistence on '{}' found no SceneTransitionManager; trips through doors will not "
                           "save (it must come earlier under the game root)",
                           gameObject()->Path());
    }
}

void GamePersistence::OnDisable() {
    _playerBound.Reset();
    _sceneTransition.Reset();
    _binding = false;  // a stopped bind may be asked for again
    Save(Durability::OnDisk);
}

void GamePersistence::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) Save(Durability::OnDisk);
}

void GamePersistence::OnApplicationPause(bool paused) {
    if (paused) Save(Durability::OnDisk);
}

void GamePersistence::OnApplicationQuit() {
    Save(Durability::OnDisk);
    Singleton::OnApplicationQuit();
}

void GamePersistence::LoadGame() {
    if (_bound || _binding) return;
    _binding = true;
    std::string text = Preferences::GetString(kGameDataKey);
    // A save may run to megabytes; the log gets its start and its length.
    engine::Log::Info("PLAYER PREFS FILE: " + engine::LogExcerpt(text));
    GameServerDataController* server = GameServerDataController::Instance.Get();
    std::vector<std::shared_ptr<GameFlagData>> serverFlags;
    if (server) serverFlags = server->PlayerData().gameFlags.Items();
    const bool serverWins = server && !server->PlayerData().playerId.empty() && !serverFlags.empty() &&
                            ReadBool(Preferences::GetString(kLastConnectedKey));
    if (text.size() <= kReadAtOnceBytes) {
        FinishLoad(ReadSave(text, serverFlags, serverWins));
        return;
    }
    StartRoutine(ReadLargeSave(std::move(text), std::move(serverFlags), serverWins));
}

engine::Routine GamePersistence::ReadLargeSave(std::string text, std::vector<std::shared_ptr<GameFlagData>> serverFlags,
                                               bool serverWins) {
    auto outcome = std::make_shared<ReadOutcome>();
    // The worker owns the text and the list it reads; the records' names are not changed by
    // anyone until the bind, which waits for it.
    auto reading = engine::WorkerTask::Start([outcome, text = std::move(text), serverFlags = std::move(serverFlags), serverWins] {
        *outcome = ReadSave(text, serverFlags, serverWins);
    });
    co_await reading;
    FinishLoad(std::move(*outcome));
}

GamePersistence::ReadOutcome GamePersistence::ReadSave(const std::string& text,
                                                       const std::vector<std::shared_ptr<GameFlagData>>& serverFlags,
                                                       bool serverWins) {
    ReadOutcome outcome;
    if (!text.empty()) {
        auto json = nlohmann::json::parse(text, nullptr, false);
        if (json.is_object()) {
            outcome.data = std::make_shared<game::GameData>();
            engine::ReadContext ctx;
            ctx.file = kGameDataKey;
            engine::ReadValue(json, *outcome.data, ctx, "");
            if (ctx.errors > 0) outcome.problem = "parts of it could not be read and were left at their defaults";
            auto& local = outcome.data->GameFlagDatas;
            if (!serverFlags.empty() && !local.empty()) outcome.missingFromServer = MissingFrom(serverFlags, local.Items());
            // The server's list replaces the local one: only what it lacks is kept, and the rest
            // is let go here (for a large save, on the worker) rather than in the frame.
            if (serverWins) local = engine::SharedList<GameFlagData>();
            return outcome;
        }
        outcome.problem = json.is_discarded() ? "it is not valid JSON" : "it is not a JSON object";
    }
    return outcome;
}

void GamePersistence::FinishLoad(ReadOutcome outcome) {
    if (!outcome.problem.empty()) KeepUnreadable(Preferences::GetString(kGameDataKey), outcome.problem);
    if (!outcome.data) {
        engine::Log::Info("=========== RESETING DATA =============");
        outcome.data = std::make_shared<game::GameData>(_dataVersion);
    }
    _gameData = std::move(outcome.data);
    if (!_gameData->PlayerCustomizationData) _gameData->PlayerCustomizationData = std::make_shared<CharacterDefinitionData>();
    game::PlayerData noAccount;
    GameServerDataController* server = GameServerDataController::Instance.Get();
    game::PlayerData& serverCopy = server ? server->PlayerData() : noAccount;
    _serverHoldsNewest = ReadBool(Preferences::GetString(kLastConnectedKey));  // before the merge rewrites it
    MergeFlags(serverCopy, outcome.missingFromServer);
    MergeLook(serverCopy);
    if (_gameData->QuestDatas.empty()) {
        engine::Log::Info(">> NEW GAME <<");
        QuestManager::isNewGame = true;
    }
    StartRoutine(BindRoutine());
}

void GamePersistence::KeepUnreadable(const std::string& text, const std::string& problem) {
    std::string key = kUnreadableKey;
    for (int n = 1; Preferences::HasKey(key); ++n) key = std::string(kUnreadableKey) + "." + std::to_string(n);
    Preferences::SetString(key, text);
    engine::Log::Error("The saved game under '{}' is unreadable ({}); its text is kept under '{}'", kGameDataKey,
                       problem, key);
}

void GamePersistence::MergeFlags(game::PlayerData& server, const std::vector<std::shared_ptr<GameFlagData>>& missing) {
    const bool lastConnected = ReadBool(Preferences::GetString(kLastConnectedKey));
    engine::SharedList<GameFlagData>& local = _gameData->GameFlagDatas;
    if (!server.playerId.empty() && !server.gameFlags.empty()) {
        // Unless the server holds the stored save, the device's flags are newer and win.
        if (lastConnected || local.empty()) {
            for (const auto& record : missing) server.gameFlags.Add(record);
            _gameData->GameFlagDatas = server.gameFlags;
            Preferences::SetString(kLastConnectedKey, "true");
        } else {
            // The server still holds its older copy until a save of these flags is uploaded.
            Preferences::SetString(kLastConnectedKey, "false");
        }
    } else if (!server.gameFlags.empty() && !local.empty()) {
        server.gameFlags = local;
        Preferences::SetString(kLastConnectedKey, "false");
    }
}

void GamePersistence::MergeLook(const game::PlayerData& server) {
    if (server.playerId.empty() || server.equippedItems.empty()) return;
    _gameData->PlayerCustomizationData->equippedItems = server.equippedItems;
}

engine::Routine GamePersistence::BindRoutine() {
    if (FlagManager* flags = FlagManager::Instance.Get()) {
        // Waiting for Inited alone is not enough: in the frame it turns true this routine may
        // resume before the flag manager's own bind, so wait for that bind to finish. The
        // condition captures by reference: GCC 12 destroys a capturing temporary inside a
        // co_await twice.
        engine::Routine flagBind = flags->Bind(_gameData->GameFlagDatas);
        co_await engine::Wait::Until([&flagBind] { return !flagBind.IsRunning(); });
    } else {
        engine::Log::Error("No FlagManager is running; the game flags are not bound to the save");
    }
    if (QuestManager* quests = QuestManager::Instance.Get()) {
        quests->Bind(_gameData->QuestDatas);
        co_await engine::Wait::Until([] { return !QuestManager::Instance || QuestManager::Instance->Inited(); });
    } else {
        engine::Log::Error("No QuestManager is running; the quests are not bound to the save");
    }
    if (AudioManager* audio = AudioManager::Instance.Get()) {
        audio->Bind(_gameData->AudioData);
    } else {
        engine::Log::Error("No AudioManager is running; the audio switches are not bound to the save");
    }
    if (ItemManager* items = ItemManager::Instance.Get()) {
        items->Bind(_gameData->CustomizationObjectDatas, _gameData->PlayerCustomizationData);
    } else {
        engine::Log::Error("No ItemManager is running; the customization items and the look are not bound to the save");
    }
    if (EpisodeManager* episodes = EpisodeManager::Instance.Get()) {
        episodes->Bind(_gameData->RecordEpisode);
    } else {
        engine::Log::Error("No EpisodeManager is running; the episode battery is not bound to the save");
    }
    BindSceneData();
    DataBound.Raise();
    _bound = true;
    _binding = false;
}

void GamePersistence::BindSceneData() {
    if (CollectionManager* collection = CollectionManager::Instance.Get()) {
        collection->Bind(_gameData->PickupDatas);
    } else {
        engine::Log::Error("No CollectionManager is running; the pickups of the scene are not bound to the save");
    }
    if (ZoneContentManager* zones = ZoneContentManager::Instance.Get()) zones->Bind(_gameData->ZoneDatas);
}

void GamePersistence::SaveGame() { Save(Durability::Background); }

void GamePersistence::Save(Durability durability) {
    if (!_bound) return;
    if (ZoneContentManager* zones = ZoneContentManager::Instance.Get()) zones->Save();
    std::string text = engine::ToJson(*_gameData);
    const bool newSave = CountSave(text);
    SavingData.Raise();
    Preferences::SetString(kGameDataKey, text);
    // The server does not hold a new save until its own upload succeeds, and a launch that
    // follows a crash before then must keep it. A store without the key reads as "false".
    if (newSave && Preferences::HasKey(kLastConnectedKey)) Preferences::SetString(kLastConnectedKey, "false");
    if (durability == Durability::OnDisk) {
        Preferences::Save();
    } else {
        Preferences::SaveInBackground();
    }
}

bool GamePersistence::CountSave(const std::string& text) {
    // Quitting saves twice, and focus loss and pause often come together: the same text
    // again is no newer than the save whose upload is on its way.
    const std::pair<size_t, size_t> fingerprint{text.size(), std::hash<std::string>{}(text)};
    if (_lastSave == fingerprint) return false;
    _lastSave = fingerprint;
    ++*_saves;
    return true;
}

void GamePersistence::SaveGameAndPosition(SceneTransitionTrigger* door) {
    if (door) SaveGame();
}

void GamePersistence::DeleteGameData() {
    Preferences::DeleteAll();
    Preferences::Save();
    _gameData = std::make_shared<game::GameData>(_dataVersion);
    if (FlagManager* flags = FlagManager::Instance.Get()) flags->Reset();
    if (QuestManager* quests = QuestManager::Instance.Get()) quests->ClearQuests();
    Save(Durability::OnDisk);
    BindSceneData();
    engine::Application::Quit();
}

}  // namespace game
