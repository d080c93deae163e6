#pragma once

#include "core/flags/GameFlagData.h"
#include "core/server/ApiEnvironment.h"
#include "core/server/Env.h"
#include "core/server/PlayerData.h"
#include "core/singletons/Singleton.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"
#include "engine/net/HttpOperation.h"
#include "engine/net/HttpRequest.h"
#include "engine/routines/Routine.h"
#include "progression/quests/QuestData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct GameData;

/// The game's client of its game server. At start it signs the player in (when no player id
/// is stored), fetches the account (creating it when the server does not know the player) and
/// raises PlayerBound whatever the outcome; every wait of that step is bounded, so PlayerBound
/// always comes. Afterwards it posts the flag and quest records the server lacks and uploads
/// the save on every local save.
///
/// Requests go to Api().Url + "/" + endpoint with the header "token" (the environment's client
/// key, never logged); the player id is percent-encoded wherever it is part of a path.
class GameServerDataController : public Singleton<GameServerDataController> {
public:
    static constexpr const char* kPlayerIdKey = "PlayerID";
    static constexpr const char* kSwitchedIdKey = "SwitchedId";
    /// Kept on the device only: never posted.
    static constexpr const char* kLocalOnlyFlag = "ContainerOpenTimestamps";

    /// Raised when the account step has ended, whatever its outcome; the save loads on it.
    /// When a fetch fails while the device is offline it comes twice in one frame.
    static inline engine::Event<> PlayerBound;

    const ApiEnvironment& Production() const { return _production; }
    const ApiEnvironment& Development() const { return _development; }
    /// The record of the current environment; read afresh for every request.
    const ApiEnvironment& Api() const;
    Env CurrentEnvironment() const { return _currentEnvironment; }
    /// Requests made afterwards go to that environment.
    void SetEnv(Env environment);

    /// The account record as last received; the empty record before any reply, never absent.
    /// Its lists are shared with the save once the save has merged them.
    game::PlayerData& PlayerData() { return _playerData; }
    /// The server player id in use: Base64 of the sign-in account id; empty without one.
    const std::string& PlayerID() const { return _playerId; }
    /// True once this launch's fetch or create was answered with a readable account record
    /// that names its player.
    bool AccountReceived() const { return _accountReceived; }

    /// Starts the sign-in: stores the account's id under "PlayerID" (empty when sign-in fails
    /// or does not answer in time).
    void SetUserID();
    /// Starts the account fetch (a 404 creates the account); ends with PlayerBound.
    void FetchAccount();

    engine::HttpRequest CreateGetRequest(std::string_view endpoint) const;
    engine::HttpRequest CreatePostRequest(std::string_view endpoint, const engine::HttpFormFields& form) const;
    engine::HttpRequest CreatePutRequest(std::string_view endpoint, std::string json) const;

    /// Queues a flag record for the flag post (once per record object).
    void AddFlag(std::shared_ptr<GameFlagData> record);
    /// Posts the queued flag records the server lacks; the reply's ids go back into them.
    void AddFlagsToAccount();
    /// Queues a quest record for the quest post (once per record object).
    void AddQuest(std::shared_ptr<QuestData> record);
    /// Posts the queued quest records the server lacks; the reply's ids go back into them.
    void AddQuestsToAccount();
    /// Uploads the save (PUT) unless on the start-up scene, before the bind or without a
    /// player id. "LastConnectedToServer" becomes "true" (on disk at once) only when the PUT
    /// of the newest save succeeds, "false" when it fails; answers to older saves change
    /// nothing. After a failed account step in this launch (or a record without a player)
    /// nothing is sent and the key becomes "false", so the server's currency is never
    /// overwritten with an empty record.
    void SaveDataToServer();

    template <class F>
    void Fields(F& f) {
        Singleton::Fields(f);
        f("_servicesTimeout", _servicesTimeout);
        f("_signInTimeout", _signInTimeout);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    engine::Routine AccountRoutine();
    engine::Routine WaitForServicesLayer();
    engine::Routine SignInRoutine();
    engine::Routine FetchRoutine();
    /// Starts the create request; ends with PlayerBound.
    void CreateAccount();
    engine::Routine CreateRoutine();
    /// The flag post and the quest post: one algorithm over the kind of record (FlagPost,
    /// QuestPost): the queued records the server's account lacks are posted, and the ids of
    /// the reply go back into them.
    template <class Post>
    engine::Routine PostToAccount();
    struct FlagPost;
    struct QuestPost;
    engine::Routine PushFlagsToServer();
    engine::Routine PushQuestsToServer();
    /// PUTs the save; saves is its run's save count, as it stood at this save.
    void UploadSave(GameData& save, std::shared_ptr<const uint64_t> saves);
    /// Stores the outcome of the newest save's upload under "LastConnectedToServer".
    static void RecordUpload(const std::string& playerId, bool succeeded);
    /// Whether an upload's reply says the server stored the save: a 2xx status with an empty
    /// body or a JSON object, as the server answers. Anything else (a proxy's page, a 3xx
    /// that was not followed) is logged with the status and the body's first bytes.
    static bool UploadStored(const engine::HttpResult& result);
    /// Reads a reply as the account record (a large one off the main thread); logs and leaves
    /// the record as it was when it is not one.
    engine::Routine TakeAccount(std::shared_ptr<const engine::HttpOperation> reply);

    std::string Url(std::string_view endpoint) const;
    engine::HttpRequest CreatePostJsonRequest(std::string_view endpoint, std::string json) const;
    std::string PlayerPath() const;

    ApiEnvironment _production{Env::PRODUCTION, "", "", ""};
    ApiEnvironment _development{Env::DEVELOPMENT, "", "", ""};
    Env _currentEnvironment = Env::DEVELOPMENT;
    game::PlayerData _playerData;
    std::vector<std::shared_ptr<GameFlagData>> _flagsToAdd;
    std::vector<std::shared_ptr<QuestData>> _questsToAdd;
    std::string _playerId;
    bool _ready = false;
    bool _accountReceived = false;
    /// Seconds of real time the services layer and the sign-in may take before the step is
    /// given up.
    float _servicesTimeout = 10.0f;
    float _signInTimeout = 30.0f;
    engine::Subscription _savingData;
    engine::Subscription _newFlag;
    engine::Subscription _flagBindComplete;
    engine::Subscription _questAdded;
    engine::Subscription _questBindComplete;
};

}  // namespace game
