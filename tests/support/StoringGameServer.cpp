/*
 * Plays the game's server for one player, whose account is a single JSON value that stays null
 * until the create request arrives. The constructor registers the routes, and their handlers share
 * the account and the id counter under one mutex, which the account getters take too. Registering
 * the PUT route again switches between storing uploads and holding them.
 */
#include "support/StoringGameServer.h"

#include "engine/util/Base64.h"

namespace testsupport {

using Json = nlohmann::ordered_json;

// The path is built from _playerId, which works because that member is declared, and so
// initialised, first.
StoringGameServer::StoringGameServer(const std::string& accountId)
    : _playerId(engine::Base64::Encode(accountId)),
      _playerPath("/api/players/" + _playerId) {
    Serve();
}

void StoringGameServer::Serve() {
    _http.Get("/online", LocalHttpServer::Reply(200, "ok", "text/plain"));
    _http.Get(_playerPath, [this](const httplib::Request&, httplib::Response& response) {
        std::lock_guard lock(_mutex);
        if (_account.is_null()) {
            response.status = 404;
            return;
        }
        response.set_content(_account.dump(), "application/json");
    });
    _http.Post("/api/players", [this](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(_mutex);
        // A repeated create starts over with an empty account, but _nextId runs on, so record ids
        // do not repeat.
        _account = {{"playerId", request.get_param_value("playerId")},
                    {"retentionStreak", 0},
                    {"equippedItems", Json::array()},
                    {"quests", Json::array()},
                    {"gameFlags", Json::array()},
                    {"currency", {{"coins", 0}, {"gems", 0}, {"purchasedContent", Json::array()}, {"_id", "currency"}}},
                    {"lastLogin", ""}};
        response.status = 201;
        response.set_content(_account.dump(), "application/json");
    });
    for (const char* list : {"flags", "quests"}) {
        // The pointer is captured by value and names a string literal, so it stays valid after the
        // loop ends.
        _http.Post(_playerPath + "/" + list, [this, list](const httplib::Request& request, httplib::Response& response) {
            response.set_content(StoreRecords(request.body, list).dump(), "application/json");
        });
    }
    StoreUploads();
}

void StoringGameServer::StoreUploads() {
    _http.Put(_playerPath, [this](const httplib::Request& request, httplib::Response& response) {
        // With exceptions off, a malformed body parses to a discarded value, which is no object
        // and so gets 400. A missing account is checked first and gives 404.
        Json upload = Json::parse(request.body, nullptr, false);
        std::lock_guard lock(_mutex);
        if (_account.is_null() || !upload.is_object()) {
            response.status = _account.is_null() ? 404 : 400;
            return;
        }
        // Each of these fields is replaced whole; one the upload leaves out keeps its stored
        // value, and others, such as playerId, are ignored.
        for (const char* field : {"gameFlags", "equippedItems", "currency", "quests"}) {
            if (upload.contains(field)) _account[field] = upload[field];
        }
        response.set_content(_account.dump(), "application/json");
    });
}

// Both lists share one counter: a first flag becomes "flags-1" and a quest posted next "quests-2".
// Without an account, or when the body is no array, nothing is kept and the answer is an empty
// array.
Json StoringGameServer::StoreRecords(const std::string& body, const std::string& list) {
    Json posted = Json::parse(body, nullptr, false);
    Json stored = Json::array();
    std::lock_guard lock(_mutex);
    if (_account.is_null() || !posted.is_array()) return stored;
    Json& kept = _account[list == "flags" ? "gameFlags" : "quests"];
    for (Json record : posted) {
        record["_id"] = list + "-" + std::to_string(_nextId++);
        kept.push_back(record);
        stored.push_back(record);
    }
    return stored;
}

void StoringGameServer::HoldUploads() {
    _http.Put(_playerPath, _http.Held([](const httplib::Request&, httplib::Response& response) { response.status = 503; }));
}

std::string StoringGameServer::FlagValue(const std::string& name) const {
    std::lock_guard lock(_mutex);
    if (_account.is_null()) return "";
    for (const Json& flag : _account.at("gameFlags")) {
        if (flag.value("name", "") == name) return flag.value("value", "");
    }
    return "";
}

size_t StoringGameServer::Uploads() const {
    size_t uploads = 0;
    // GETs use the same path, so the method is compared and adds 1 or 0.
    for (const auto& request : _http.RequestsTo(_playerPath)) uploads += request.method == "PUT";
    return uploads;
}

bool StoringGameServer::HasAccount() const {
    std::lock_guard lock(_mutex);
    return !_account.is_null();
}

}  // namespace testsupport
