#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace engine::narrative {

/// The kinds a story global is declared with.
enum class ValueKind { Int, Float, Bool, String };

/// One story value: a 32-bit integer, a decimal, a switch or a text.
class Value {
public:
    Value() = default;
    Value(int value) : _value(static_cast<int32_t>(value)) {}
    Value(float value) : _value(value) {}
    Value(bool value) : _value(value) {}
    Value(std::string value) : _value(std::move(value)) {}
    Value(const char* value) : _value(std::string(value)) {}

    ValueKind Kind() const { return static_cast<ValueKind>(_value.index()); }
    bool IsNumber() const { return Kind() == ValueKind::Int || Kind() == ValueKind::Float; }

    /// The integer, or the decimal truncated; 0 for the other kinds.
    int32_t AsInt() const;
    /// The decimal, or the integer widened; 0 for the other kinds.
    float AsFloat() const;
    /// False for anything but a true switch.
    bool AsBool() const;
    /// The text, or empty for the other kinds (ToText gives any value as text).
    const std::string& AsString() const;

    /// The value as the game stores it: "True"/"False", decimal integers, decimals in their
    /// shortest invariant form ("0.5", "60"), texts as they are.
    std::string ToText() const;

    bool operator==(const Value& other) const = default;

    static std::string_view KindName(ValueKind kind);

private:
    std::variant<int32_t, float, bool, std::string> _value{int32_t{0}};
};

}  // namespace engine::narrative
