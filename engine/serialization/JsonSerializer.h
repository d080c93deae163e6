#pragma once

#include "engine/Log.h"
#include "engine/json/JsonDocument.h"
#include "engine/serialization/FieldCodec.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The field-based serializer of saved records: compact JSON, keys in field order, enums as
/// integers, floats in their shortest exact form.
template <class T>
std::string ToJson(const T& record) {
    JsonWriter writer;
    WriteValue(writer, record);
    return writer.Take();
}

/// Fills a record from JSON text. Missing keys keep their defaults and unknown ones are
/// ignored; a field of the wrong kind is logged and keeps its default. Text that is not JSON
/// leaves the record untouched and returns false with the parser's message in `error`.
template <class T>
bool FromJson(std::string_view text, T& record, std::string* error = nullptr, std::string_view source = {}) {
    std::string problem;
    std::optional<nlohmann::json> parsed = JsonDocument::Parse(text, problem);
    if (!parsed) {
        if (error) *error = problem;
        return false;
    }
    const nlohmann::json& json = *parsed;
    if (!json.is_object()) {
        if (error) *error = "not a JSON object";
        return false;
    }
    ReadContext ctx;
    ctx.file = std::string(source);
    ReadValue(json, record, ctx, "");
    return true;
}

}  // namespace engine
