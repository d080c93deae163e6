#pragma once

#include "support/LocalHttpServer.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <string>

namespace testsupport {

/// A game server on a LocalHttpServer that keeps one player's account and stores what the
/// game sends it: GET answers the account (404 until it is created), POST "players" creates
/// it, the flag and quest posts give each record an id and keep it, PUT replaces the flags,
/// look, currency and quests with the upload. "/online" answers for the connectivity test.
class StoringGameServer {
public:
    /// The player's server id is the Base64 of the account id, as the game makes it; pick an
    /// account whose Base64 holds no "/".
    explicit StoringGameServer(const std::string& accountId);

    LocalHttpServer& Http() { return _http; }
    /// The base URL the game is pointed at ("…/api").
    std::string ApiUrl() const { return _http.Url("/api"); }
    std::string ConnectivityUrl() const { return _http.Url("/online"); }
    /// "/api/players/<id>", the path of the requests as the server reads them (decoded).
    const std::string& PlayerPath() const { return _playerPath; }

    /// Holds every PUT from now on until Http().Release(); nothing held is stored.
    void HoldUploads();
    /// PUTs are stored again (the default).
    void StoreUploads();
    /// The stored value of a flag; empty without one.
    std::string FlagValue(const std::string& name) const;
    bool HasAccount() const;
    /// The PUTs received so far, held ones too.
    size_t Uploads() const;

private:
    void Serve();
    nlohmann::ordered_json StoreRecords(const std::string& body, const std::string& list);

    LocalHttpServer _http;
    std::string _playerId;
    std::string _playerPath;
    mutable std::mutex _mutex;
    nlohmann::ordered_json _account;
    int _nextId = 1;
};

}  // namespace testsupport
