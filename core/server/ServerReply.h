#pragma once

#include "engine/net/HttpOperation.h"
#include "engine/routines/WorkerTask.h"
#include "engine/serialization/FieldCodec.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <string>

namespace game {

/// What a reply read into a record: the record, whether it was taken, and what was wrong.
template <class T>
struct ServerReplyOutcome {
    T value{};
    bool ok = false;
    std::string problem;
};

/// A reply being read into a record. Await task, then look at the outcome.
template <class T>
struct ServerReplyReading {
    /// Shared with the work: a routine stopped while a worker reads (the game quitting) frees
    /// its reading, but never what the worker still writes into.
    std::shared_ptr<ServerReplyOutcome<T>> outcome = std::make_shared<ServerReplyOutcome<T>>();
    std::shared_ptr<engine::WorkerTask> task;
};

/// Reads the game server's replies into records.
struct ServerReply {
    /// Replies up to this size are read at once; larger ones (the account record mirrors the
    /// whole save) would hold up a frame, so a worker reads them.
    static constexpr size_t kReadAtOnceBytes = 256 * 1024;

    /// Reads a reply as one record (a JSON object) or a list of records (a JSON array). A
    /// reply that is not JSON of that shape, or has a field of the wrong kind, is not taken:
    /// false, with what was wrong in problem (the fields are logged as they are read).
    template <class T>
    static bool Read(const std::string& body, T& value, bool asList, std::string& problem) {
        auto json = nlohmann::json::parse(body, nullptr, false);
        if (json.is_discarded()) {
            problem = "the reply is not JSON";
            return false;
        }
        if (asList ? !json.is_array() : !json.is_object()) {
            problem = asList ? "the reply is not a JSON array" : "the reply is not a JSON object";
            return false;
        }
        engine::ReadContext ctx;
        ctx.file = "the game server's reply";
        ReadValue(json, value, ctx, "");
        if (ctx.errors > 0) {
            problem = "the reply holds fields of the wrong kind";
            return false;
        }
        return true;
    }

    /// Read as above, from a completed request's body: at once when it is small, else on a
    /// worker thread while the frames go on. A failed request is not read: its error is the
    /// problem.
    template <class T>
    static std::shared_ptr<ServerReplyReading<T>> ReadLater(std::shared_ptr<const engine::HttpOperation> reply,
                                                            bool asList) {
        auto reading = std::make_shared<ServerReplyReading<T>>();
        if (!reply->Result().success) {
            reading->outcome->problem = reply->Result().error;
            reading->task = engine::WorkerTask::RunNow({});
            return reading;
        }
        const bool large = reply->Result().body.size() > kReadAtOnceBytes;
        auto work = [into = reading->outcome, reply = std::move(reply), asList] {
            into->ok = Read(reply->Result().body, into->value, asList, into->problem);
        };
        reading->task = large ? engine::WorkerTask::Start(std::move(work)) : engine::WorkerTask::RunNow(std::move(work));
        return reading;
    }
};

}  // namespace game
