/*
 * Gives the wording for a JSON value's type in read errors, with its article, so that it fits
 * straight after "found".
 */
#include "engine/serialization/FieldCodec.h"

namespace engine::detail {

const char* JsonTypeName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::array: return "a list";
        case nlohmann::json::value_t::string: return "a text";
        case nlohmann::json::value_t::boolean: return "a boolean";
        // The library stores non-negative and negative whole numbers as different types, a
        // difference of no use to someone reading the error.
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "a whole number";
        case nlohmann::json::value_t::number_float: return "a number";
        default: return "something else";
    }
}

}  // namespace engine::detail
