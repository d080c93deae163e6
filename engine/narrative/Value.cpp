/*
 * Reads a story value as the kind the caller asks for. Numbers convert between int and float; any
 * other mismatch gives zero, false or an empty text instead of an error.
 */
#include "engine/narrative/Value.h"

#include "engine/util/Invariant.h"

namespace engine::narrative {

int32_t Value::AsInt() const {
    if (auto* i = std::get_if<int32_t>(&_value)) return *i;
    if (auto* f = std::get_if<float>(&_value)) return static_cast<int32_t>(*f);
    return 0;
}

float Value::AsFloat() const {
    if (auto* f = std::get_if<float>(&_value)) return *f;
    if (auto* i = std::get_if<int32_t>(&_value)) return static_cast<float>(*i);
    return 0.0f;
}

// Numbers do not count as switches: a value of int 1 gives false.
bool Value::AsBool() const {
    auto* b = std::get_if<bool>(&_value);
    return b && *b;
}

const std::string& Value::AsString() const {
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::string kEmpty;
    auto* s = std::get_if<std::string>(&_value);
    return s ? *s : kEmpty;
}

std::string Value::ToText() const {
    switch (Kind()) {
        case ValueKind::Int: return Invariant::FormatInt(AsInt());
        case ValueKind::Float: return Invariant::FormatGeneral(AsFloat());
        case ValueKind::Bool: return AsBool() ? "True" : "False";
        case ValueKind::String: return AsString();
    }
    return {};
}

std::string_view Value::KindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Int: return "int";
        case ValueKind::Float: return "float";
        case ValueKind::Bool: return "bool";
        case ValueKind::String: return "string";
    }
    // Reached only by a number outside the enumeration.
    return "?";
}

}  // namespace engine::narrative
