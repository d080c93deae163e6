/*
 * Appends JSON to one growing string while a stack of open objects and arrays decides what may
 * come next. Value calls go through BeginValue, which checks the position and adds any comma, then
 * append their text and call EndValue. The Begin calls push a level and leave EndValue to the
 * matching Close, so a root object or array counts as finished only once it is closed. A refused
 * call changes neither the text nor the stack; Misuse reports it.
 */
#include "engine/json/JsonWriter.h"

#include "engine/Log.h"

#include <cassert>
#include <charconv>
#include <cmath>

namespace engine {

void JsonWriter::BeginObject() {
    if (!BeginValue("BeginObject")) return;
    _text += '{';
    _levels.push_back({.isObject = true});
}

void JsonWriter::EndObject() { Close(true); }

void JsonWriter::BeginArray() {
    if (!BeginValue("BeginArray")) return;
    _text += '[';
    _levels.push_back({.isObject = false});
}

void JsonWriter::EndArray() { Close(false); }

// Writes the comma and the colon and marks the level, so the value that follows adds no comma of
// its own: inside an object, Key("a"), Int(1), Key("b") gives {"a":1,"b":.
void JsonWriter::Key(std::string_view key) {
    if (_levels.empty() || !_levels.back().isObject) return Misuse("Key", "a key outside an object");
    Level& level = _levels.back();
    if (level.awaitingValue) return Misuse("Key", "a key where a value is required");
    if (level.hasItems) _text += ',';
    AppendEscaped(key);
    _text += ':';
    level.hasItems = true;
    level.awaitingValue = true;
}

void JsonWriter::Null() {
    if (!BeginValue("Null")) return;
    _text += "null";
    EndValue();
}

void JsonWriter::Bool(bool value) {
    if (!BeginValue("Bool")) return;
    _text += value ? "true" : "false";
    EndValue();
}

void JsonWriter::Int(int64_t value) {
    if (!BeginValue("Int")) return;
    // The longest int64_t, -9223372036854775808, takes 20 characters, so to_chars cannot run out
    // of room.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    _text.append(buffer, result.ptr);
    EndValue();
}

void JsonWriter::UInt(uint64_t value) {
    if (!BeginValue("UInt")) return;
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    _text.append(buffer, result.ptr);
    EndValue();
}

void JsonWriter::Float(float value) {
    if (!BeginValue("Float")) return;
    AppendReal(value);
    EndValue();
}

void JsonWriter::Double(double value) {
    if (!BeginValue("Double")) return;
    AppendReal(value);
    EndValue();
}

void JsonWriter::String(std::string_view value) {
    if (!BeginValue("String")) return;
    AppendEscaped(value);
    EndValue();
}

void JsonWriter::Raw(std::string_view json) {
    if (!BeginValue("Raw")) return;
    _text += json;
    EndValue();
}

std::string JsonWriter::Take() {
    std::string text = std::move(_text);
    // A moved-from string has unspecified contents, so it is cleared before the next document.
    _text.clear();
    _levels.clear();
    _rootDone = false;
    // The next document logs its first non-finite number again.
    _loggedNonFinite = false;
    return text;
}

// Puts in the comma a value needs and checks that a value may stand here at all.
bool JsonWriter::BeginValue(const char* what) {
    if (_levels.empty()) {
        // An empty stack is the root position, which takes one value until Take resets the writer.
        if (!_rootDone) return true;
        Misuse(what, "a second top-level value");
        return false;
    }
    Level& level = _levels.back();
    if (level.isObject) {
        if (!level.awaitingValue) {
            Misuse(what, "a value where a key is required");
            return false;
        }
        // Key has already written the comma; only array items get theirs below.
        level.awaitingValue = false;
        return true;
    }
    if (level.hasItems) _text += ',';
    level.hasItems = true;
    return true;
}

void JsonWriter::EndValue() {
    if (_levels.empty()) _rootDone = true;
}

void JsonWriter::Close(bool isObject) {
    const char* what = isObject ? "EndObject" : "EndArray";
    if (_levels.empty()) return Misuse(what, "nothing is open");
    if (_levels.back().isObject != isObject) {
        return Misuse(what, isObject ? "EndObject inside an array" : "EndArray inside an object");
    }
    if (_levels.back().awaitingValue) return Misuse(what, "a key without its value");
    // The level must go before EndValue, which takes an empty stack as the sign that the root is
    // complete.
    _levels.pop_back();
    _text += isObject ? '}' : ']';
    EndValue();
}

void JsonWriter::AppendEscaped(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    _text += '"';
    for (char c : text) {
        switch (c) {
            case '"': _text += "\\\""; break;
            case '\\': _text += "\\\\"; break;
            case '\b': _text += "\\b"; break;
            case '\f': _text += "\\f"; break;
            case '\n': _text += "\\n"; break;
            case '\r': _text += "\\r"; break;
            case '\t': _text += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    _text += "\\u00";
                    _text += kHex[(c >> 4) & 0xf];
                    _text += kHex[c & 0xf];
                } else {
                    _text += c;  // UTF-8 bytes go through as they are
                }
        }
    }
    _text += '"';
}

// to_chars without a precision gives the shortest text that reads back exactly; of the float
// itself for floats, so 0.1f is "0.1" and not the double's 0.10000000149011612.
template <class T>
void JsonWriter::AppendReal(T value) {
    if (!std::isfinite(value)) {
        if (!_loggedNonFinite) {
            Log::Error("JsonWriter: {} is not a JSON number; writing 0.0 in its place", value);
            _loggedNonFinite = true;
        }
        _text += "0.0";
        return;
    }
    char buffer[40];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string_view number(buffer, result.ptr);
    _text += number;
    // For 75.0 to_chars gives "75", which gets its ".0" here; "0.5" and "1e+20" already read as
    // real numbers.
    if (number.find_first_of(".e") == std::string_view::npos) _text += ".0";
}

void JsonWriter::Misuse(std::string_view call, std::string_view problem) {
    constexpr size_t kContext = 40;
    std::string_view text = _text;
    // Keeps the end of the text, the part nearest the misplaced call.
    if (text.size() > kContext) text.remove_prefix(text.size() - kContext);
    Log::Error("JsonWriter: {} ignored: {} (the text ends '{}')", call, problem, text);
    assert(false && "JsonWriter: mis-nested call");
}

}  // namespace engine
