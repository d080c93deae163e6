#include "core/server/GameServerDataController.h"

#include "core/flags/FlagManager.h"
#include "core/save/GameData.h"
#include "core/save/GamePersistence.h"
#include "core/server/GameFlagUpload.h"
#include "core/server/SaveDataUpload.h"
#include "core/server/ServerReply.h"
#include "core/server/ServerConfig.h"
#include "core/server/UploadQuestData.h"
#include "core/startup/Startup.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/core/Find.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/net/Http.h"
#include "engine/platform/Preferences.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/JsonSerializer.h"
#include "engine/serialization/Register.h"
#include "engine/services/GameServicesSignIn.h"
#include "engine/services/ServicesLayer.h"
#include "engine/util/Base64.h"
#include "engine/util/LogExcerpt.h"
#include "engine/util/PercentEncoding.h"
#include "progression/quests/QuestManager.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace game {

ENGINE_COMPONENT(GameServerDataController);

using engine::Http;
using engine::HttpRequest;
using engine::Log;
using engine::Preferences;
namespace Wait = engine::Wait;

namespace {

/// Enough of an unexpected reply to tell what answered.
constexpr size_t kReplyExcerptBytes = 200;
/// Accounts of up to this many records are gone through in the frame that asks.
constexpr size_t kScanAtOnceRecords = 10'000;

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

bool OnStartupScene() {
    engine::Scene* active = engine::SceneManager::Instance().GetActiveScene();
    return active && active->buildIndex() == 0;
}

}  // namespace

const ApiEnvironment& GameServerDataController::Api() const {
    return _currentEnvironment == Env::PRODUCTION ? _production : _development;
}

void GameServerDataController::SetEnv(Env environment) {
    _currentEnvironment = environment;
    Log::Info("GAME SERVER - {} environment at {}", engine::EnumName(environment), Http::UrlForLog(Api().Url));
}

void GameServerDataController::Awake() {
    Singleton::Awake();
    if (Instance.Get() != this) return;
    ServerConfig config = ServerConfig::Current();
    _production = config.Production;
    _production.Environment = Env::PRODUCTION;
    _development = config.Development;
    _development.Environment = Env::DEVELOPMENT;
    SetEnv(config.Environment);
    if (Preferences::GetString(kSwitchedIdKey).empty()) {
        // Ids stored before the switch to account-based ids are dropped once, so the player
        // signs in afresh.
        if (!Preferences::GetString(kPlayerIdKey).empty()) {
            Log::Info("Deleting previous user ID");
            Preferences::DeleteKey(kPlayerIdKey);
        }
        Preferences::SetString(kSwitchedIdKey, "true");
    }
    _playerId = Preferences::GetString(kPlayerIdKey);
}

void GameServerDataController::OnEnable() {
    _savingData = GamePersistence::SavingData.Subscribe(this, [this] { SaveDataToServer(); });
    _newFlag = FlagManager::NewFlagAdded.Subscribe(this, [this](std::shared_ptr<GameFlagData> record) { AddFlag(std::move(record)); });
    _flagBindComplete = FlagManager::BindComplete.Subscribe(this, [this] { AddFlagsToAccount(); });
    _questAdded = QuestManager::QuestAdded.Subscribe(this, [this](Quest* quest) {
        if (quest) AddQuest(quest->QuestData());
    });
    _questBindComplete = QuestManager::AddQuestsToAccount.Subscribe(this, [this] { AddQuestsToAccount(); });
}

void GameServerDataController::OnDisable() {
    _savingData.Reset();
    _newFlag.Reset();
    _flagBindComplete.Reset();
    _questAdded.Reset();
    _questBindComplete.Reset();
}

void GameServerDataController::Start() { StartRoutine(AccountRoutine()); }

// ---- the account step ----

engine::Routine GameServerDataController::AccountRoutine() {
    engine::GameServicesSignIn& signIn = engine::GameServicesSignIn::Instance();
    signIn.Activate();
    Log::Info("Active Social is {}", signIn.PlatformName());
    co_await WaitForServicesLayer();
    if (_playerId.empty()) {
        SetUserID();
        co_await Wait::Until([this] { return _ready; });
    }
    _playerId = Preferences::GetString(kPlayerIdKey);
    Log::Info("------ SERVER PLAYER ID: " + _playerId + " -------");
    FetchAccount();
}

engine::Routine GameServerDataController::WaitForServicesLayer() {
    using engine::ServicesState;
    engine::ServicesLayer& services = engine::ServicesLayer::Instance();
    services.Initialize();
    const double deadline = engine::Time::realtimeSinceStartup + _servicesTimeout;
    co_await Wait::Until([&services, &deadline] {
        return services.State() == ServicesState::Initialized || services.State() == ServicesState::Failed ||
               engine::Time::realtimeSinceStartup >= deadline;
    });
    if (services.State() != ServicesState::Initialized) {
        // Failed or never ready: the step is given up and the account step goes on without it.
        Log::Error("GAME SERVER - The services layer is {} after {} s; going on without it",
                   engine::ServicesStateName(services.State()), _servicesTimeout);
    }
}

void GameServerDataController::SetUserID() { StartRoutine(SignInRoutine()); }

engine::Routine GameServerDataController::SignInRoutine() {
    engine::GameServicesSignIn& signIn = engine::GameServicesSignIn::Instance();
    Log::Info("Sign-in status: authenticated {}", TrueFalse(signIn.IsAuthenticated()));
    Log::Info("Signing in with {}", signIn.PlatformName());
    // Shared with the callback, which may come after this routine has given up waiting.
    auto answered = std::make_shared<bool>(false);
    signIn.Authenticate([answered](engine::SignInStatus status) {
        if (status != engine::SignInStatus::Success) {
            Log::Info("Authentication failed: {}", engine::SignInStatusName(status));
        }
        *answered = true;
    });
    const double deadline = engine::Time::realtimeSinceStartup + _signInTimeout;
    co_await Wait::Until([&answered, &deadline] { return *answered || engine::Time::realtimeSinceStartup >= deadline; });
    std::string accountId;
    if (*answered) {
        accountId = signIn.UserId();
    } else {
        Log::Error("Sign-in did not answer within {} s; going on without an account", _signInTimeout);
    }
    Preferences::SetString(kPlayerIdKey, accountId.empty() ? std::string() : engine::Base64::Encode(accountId));
    Log::Info("Account id: " + accountId);
    Log::Info("Local user id: " + signIn.UserId());
    Log::Info("Authenticated: {}", TrueFalse(signIn.IsAuthenticated()));
    _ready = true;
}

void GameServerDataController::FetchAccount() { StartRoutine(FetchRoutine()); }

engine::Routine GameServerDataController::FetchRoutine() {
    if (_playerId.empty()) {
        PlayerBound.Raise();
        co_return;
    }
    HttpRequest fetch = CreateGetRequest(PlayerPath());
    // Found offline at start: the fetch still goes out (the test page may be what is down),
    // but the start-up should not hang on it for long.
    if (Startup* startup = engine::FindObjectOfType<Startup>(); startup && startup->FoundOffline()) {
        fetch.Timeout(ServerConfig::Current().ShortFetchSeconds());
    }
    auto request = Http::Send(std::move(fetch));
    co_await request;
    const engine::HttpResult& result = request->Result();
    if (result.success) {
        Log::Info("GAME SERVER - Account Fetch Success");
        co_await TakeAccount(request);
        PlayerBound.Raise();
        co_return;
    }
    auto connection = Startup::IsInternetAvailable();
    co_await connection;
    if (!connection->Succeeded()) PlayerBound.Raise();
    Log::Error("GAME SERVER - Account Fetch ERROR: " + engine::LogExcerpt(result.error));
    if (result.statusCode == 404) {
        CreateAccount();
        co_return;
    }
    if (result.statusCode == 401) Log::Info("GAME SERVER - Account Fetch ERROR: " + Http::UrlForLog(request->Url()));
    PlayerBound.Raise();
}

void GameServerDataController::CreateAccount() { StartRoutine(CreateRoutine()); }

engine::Routine GameServerDataController::CreateRoutine() {
    if (_playerId.empty()) {
        PlayerBound.Raise();
        co_return;
    }
    auto request = Http::Send(CreatePostRequest("players", {{"playerId", _playerId}}));
    co_await request;
    const engine::HttpResult& result = request->Result();
    if (result.success) {
        Log::Info("GAME SERVER - CREATE ACCOUNT SUCCESS");
        co_await TakeAccount(request);
    } else {
        Log::Error("GAME SERVER - Account Fetch ERROR: " + engine::LogExcerpt(result.error));
    }
    PlayerBound.Raise();
}

engine::Routine GameServerDataController::TakeAccount(std::shared_ptr<const engine::HttpOperation> reply) {
    auto reading = ServerReply::ReadLater<game::PlayerData>(std::move(reply), false);
    co_await reading->task;
    if (!reading->outcome->ok) {
        Log::Error("GAME SERVER - Account Fetch ERROR: " + engine::LogExcerpt(reading->outcome->problem));
        co_return;
    }
    _playerData = std::move(reading->outcome->value);
    // A record without a player is no account: neither post runs, and a save upload over it
    // would wipe the server's flags and currency.
    _accountReceived = !_playerData.playerId.empty();
    if (!_accountReceived) Log::Warn("GAME SERVER - The account record holds no playerId; nothing is uploaded in this launch");
}

// ---- requests ----

std::string GameServerDataController::Url(std::string_view endpoint) const {
    return Api().Url + "/" + std::string(endpoint);
}

std::string GameServerDataController::PlayerPath() const {
    // A Base64 id may hold "/", "+" and "=".
    return "players/" + engine::PercentEncoding::Encode(_playerId);
}

HttpRequest GameServerDataController::CreateGetRequest(std::string_view endpoint) const {
    return HttpRequest::Get(Url(endpoint)).Header("token", Api().Key);
}

HttpRequest GameServerDataController::CreatePostRequest(std::string_view endpoint, const engine::HttpFormFields& form) const {
    return HttpRequest::PostForm(Url(endpoint), form).Header("token", Api().Key);
}

HttpRequest GameServerDataController::CreatePutRequest(std::string_view endpoint, std::string json) const {
    return HttpRequest::PutJson(Url(endpoint), std::move(json)).Header("token", Api().Key);
}

HttpRequest GameServerDataController::CreatePostJsonRequest(std::string_view endpoint, std::string json) const {
    return HttpRequest::PostJson(Url(endpoint), std::move(json)).Header("token", Api().Key);
}

// ---- flag and quest posts ----

void GameServerDataController::AddFlag(std::shared_ptr<GameFlagData> record) {
    if (record && std::find(_flagsToAdd.begin(), _flagsToAdd.end(), record) == _flagsToAdd.end()) {
        _flagsToAdd.push_back(std::move(record));
    }
}

void GameServerDataController::AddFlagsToAccount() {
    if (!_flagsToAdd.empty()) StartRoutine(PushFlagsToServer());
}

void GameServerDataController::AddQuest(std::shared_ptr<QuestData> record) {
    if (record && std::find(_questsToAdd.begin(), _questsToAdd.end(), record) == _questsToAdd.end()) {
        _questsToAdd.push_back(std::move(record));
    }
}

void GameServerDataController::AddQuestsToAccount() {
    if (!_questsToAdd.empty()) StartRoutine(PushQuestsToServer());
}

/// The flag records of the account: a server record without an id is posted again, and the
/// local-only record never is.
struct GameServerDataController::FlagPost {
    using Record = GameFlagData;
    using Upload = GameFlagUpload;
    using Stored = GameFlagData;
    static constexpr const char* kEndpoint = "/flags";
    static constexpr const char* kNothingToPost = "Exiting Flag Server Update";
    static constexpr const char* kPlural = "Flags";
    static constexpr const char* kErrorPrefix = "GAME SERVER - ERROR: ";
    static constexpr const char* kPosted = "GAME SERVER - Flags Updated";

    static std::vector<std::shared_ptr<Record>>& Queue(GameServerDataController& c) { return c._flagsToAdd; }
    static engine::SharedList<Stored>& Account(GameServerDataController& c) { return c._playerData.gameFlags; }
    static const std::string& Name(const Record& record) { return record.name; }
    static void TakeId(Record& record, const std::string& id) { record._id = id; }
    /// True when the record is to be posted; otherwise it takes the server's id.
    static bool NeedsPost(Record& record, const Stored* known) {
        if (known && !known->_id.empty()) {
            record._id = known->_id;
            return false;
        }
        return record.name != kLocalOnlyFlag;
    }
};

/// The quest records of the account: a quest the server has is never posted again.
struct GameServerDataController::QuestPost {
    using Record = QuestData;
    using Upload = UploadQuestData;
    using Stored = ServerQuestData;
    static constexpr const char* kEndpoint = "/quests";
    static constexpr const char* kNothingToPost = "Exiting Quest Server Update";
    static constexpr const char* kPlural = "Quests";
    static constexpr const char* kErrorPrefix = "GAME SERVER - QUESTS ERROR: ";
    static constexpr const char* kPosted = "GAME SERVER - QUESTS Updated";

    static std::vector<std::shared_ptr<Record>>& Queue(GameServerDataController& c) { return c._questsToAdd; }
    static engine::SharedList<Stored>& Account(GameServerDataController& c) { return c._playerData.quests; }
    static const std::string& Name(const Record& record) { return record.Name; }
    static void TakeId(Record& record, const std::string& id) { record.Id = id; }
    static bool NeedsPost(Record& record, const Stored* known) {
        if (!known) return true;
        // The server has it; an empty server id must not wipe a good local one.
        if (!known->_id.empty()) record.Id = known->_id;
        return false;
    }
};

engine::Routine GameServerDataController::PushFlagsToServer() { return PostToAccount<FlagPost>(); }

engine::Routine GameServerDataController::PushQuestsToServer() { return PostToAccount<QuestPost>(); }

template <class Post>
engine::Routine GameServerDataController::PostToAccount() {
    // Started inside the bind, before the save reports bound; without an account by the end
    // of the bind there is nothing to post to.
    while (_playerData.playerId.empty()) {
        GamePersistence* save = GamePersistence::Instance.Get();
        if (!save || save->Bound()) co_return;
        co_await Wait::Frame();
    }
    auto& queue = Post::Queue(*this);
    auto& account = Post::Account(*this);
    // The bind that started this took its own pass over a large account; this one waits a frame.
    if (account.size() > kScanAtOnceRecords) co_await Wait::Frame();
    // The account's first record of each queued name, found in one pass: the account may mirror
    // a save of hundreds of thousands of records.
    std::unordered_map<std::string_view, const typename Post::Stored*> known;
    for (const auto& record : queue) known.emplace(Post::Name(*record), nullptr);
    for (const auto& stored : account) {
        if (!stored) continue;
        if (auto it = known.find(stored->name); it != known.end() && !it->second) it->second = stored.get();
    }
    std::vector<typename Post::Upload> uploads;
    for (const auto& record : queue) {
        if (Post::NeedsPost(*record, known[Post::Name(*record)])) uploads.emplace_back(*record);
    }
    if (uploads.empty()) {
        Log::Info(Post::kNothingToPost);
        co_return;
    }
    Log::Info("Adding {} {} to the server", uploads.size(), Post::kPlural);
    auto request = Http::Send(CreatePostJsonRequest(PlayerPath() + Post::kEndpoint, engine::ToJson(uploads)));
    co_await request;
    auto reading = ServerReply::ReadLater<std::vector<std::shared_ptr<typename Post::Stored>>>(request, true);
    co_await reading->task;
    if (!reading->outcome->ok) {
        Log::Error(std::string(Post::kErrorPrefix) + engine::LogExcerpt(reading->outcome->problem));
        co_return;
    }
    std::unordered_map<std::string, bool> inAccount;
    for (const auto& returned : reading->outcome->value) {
        if (returned) inAccount.emplace(returned->name, false);
    }
    for (const auto& stored : account) {
        if (!stored) continue;
        if (auto it = inAccount.find(stored->name); it != inAccount.end()) it->second = true;
    }
    for (const auto& returned : reading->outcome->value) {
        if (!returned) continue;
        if (bool& present = inAccount[returned->name]; !present) {
            account.Add(returned);
            present = true;
        }
        auto queued = std::find_if(queue.begin(), queue.end(),
                                   [&](const auto& q) { return q && Post::Name(*q) == returned->name; });
        if (queued != queue.end()) Post::TakeId(**queued, returned->_id);
    }
    queue.clear();
    Log::Info(Post::kPosted);
}

// ---- the save upload ----

void GameServerDataController::SaveDataToServer() {
    if (OnStartupScene()) {
        Log::Warn("Not saving due to being on start up screen");
        return;
    }
    GamePersistence* save = GamePersistence::Instance.Get();
    if (!save || !save->Bound() || _playerId.empty()) return;
    if (!_accountReceived) {
        // The account record is empty: a PUT would replace the server's currency with zeros.
        RecordUpload(_playerId, false);
        Log::Warn("GAME SERVER - Not uploading the save: the account could not be fetched in this launch");
        return;
    }
    UploadSave(save->GameData(), save->Saves());
}

void GameServerDataController::RecordUpload(const std::string& playerId, bool succeeded) {
    // After a data reset the store holds no player id: the outcome belongs to nobody then, and
    // the wiped store must stay wiped.
    if (Preferences::GetString(kPlayerIdKey) != playerId) return;
    Preferences::SetString(GamePersistence::kLastConnectedKey, succeeded ? "true" : "false");
    // On disk at once: a device put away and killed later must not let its flags beat a
    // newer upload made elsewhere.
    if (succeeded) Preferences::Save();
}

void GameServerDataController::UploadSave(GameData& save, std::shared_ptr<const uint64_t> saves) {
    _playerData.equippedItems =
        save.PlayerCustomizationData ? save.PlayerCustomizationData->equippedItems : std::vector<std::string>();
    _playerData.gameFlags = save.GameFlagDatas;
    engine::SharedList<ServerQuestData> quests;
    for (const auto& quest : save.QuestDatas) {
        if (!quest) continue;
        if (quest->Id.empty()) {
            Log::Info("Quest is missing an Id: " + quest->Name);
            continue;
        }
        auto record = std::make_shared<ServerQuestData>();
        record->SetFromQuest(*quest);
        quests.Add(std::move(record));
    }
    _playerData.quests = quests;
    std::vector<std::string> owned;
    for (const auto& item : save.CustomizationObjectDatas) {
        if (item && item->Owned) owned.push_back(item->Id);
    }
    _playerData.currency.purchasedContent = std::move(owned);

    std::string json = engine::ToJson(SaveDataUpload(_playerData));
    Log::Info("GAME SERVER - UPDATE FLAGS DATA " + engine::LogExcerpt(json));
    // A callback rather than a routine: at quit the routines are stopped, and an upload that
    // finishes within the quit grace must still be recorded.
    const uint64_t thisSave = *saves;
    Http::Send(CreatePutRequest(PlayerPath(), std::move(json)))
        ->OnComplete([playerId = _playerId, saves = std::move(saves), thisSave](const engine::HttpOperation& operation) {
            const engine::HttpResult& result = operation.Result();
            // Only the newest save's upload speaks for what is stored: an older one finishing
            // late must not report a newer save as held by the server.
            const bool stored = UploadStored(result);
            if (*saves == thisSave) RecordUpload(playerId, stored);
            if (stored) Log::Info("GAME SERVER - Player Data Saved " + engine::LogExcerpt(result.body));
        });
}

bool GameServerDataController::UploadStored(const engine::HttpResult& result) {
    if (!result.success) {
        Log::Error("GAME SERVER - ERROR: " + engine::LogExcerpt(result.error));
        return false;
    }
    const size_t first = result.body.find_first_not_of(" \t\r\n");
    const bool empty = first == std::string::npos;
    // Validated without building the record: the reply may mirror a large account.
    const bool object = !empty && result.body[first] == '{' && nlohmann::json::accept(result.body);
    if (result.statusCode >= 200 && result.statusCode < 300 && (empty || object)) return true;
    Log::Error("GAME SERVER - ERROR: the save upload was answered {} with {} that is not the server's reply: {}",
               result.statusCode, empty ? "an empty body" : "a body", engine::LogExcerpt(result.body, kReplyExcerptBytes));
    return false;
}

}  // namespace game
