#pragma once

#include "engine/serialization/FieldCodec.h"

#include <nlohmann/json.hpp>

#include <string>

namespace game {

/// Reads the game server's replies into records.
struct ServerReply {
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
};

}  // namespace game
