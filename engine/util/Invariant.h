#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Numbers as text in the invariant "C" form ('.' as the decimal point, no group
/// separators), whatever the process or C++ global locale says.
class Invariant {
public:
    static std::string FormatInt(int64_t value);

    /// The shortest text that reads back as exactly the same value, with ".0" added to whole
    /// values ("1.0", "0.75", "1e+20"); "NaN", "Infinity" and "-Infinity" otherwise.
    static std::string FormatFloat(float value);
    static std::string FormatDouble(double value);
    /// The same without the ".0" of whole values, as a player reads a number ("60", "7.5").
    static std::string FormatGeneral(float value);

    /// Decimal integers: blanks around the text are trimmed, one leading "+" or "-" is
    /// allowed, and everything else must be digits. Out of range gives nullopt.
    static std::optional<int64_t> ParseInt(std::string_view text);
    static std::optional<int32_t> ParseInt32(std::string_view text);

    /// Plain or exponent form ("1", "1.0", "1e3", ".5", "-0.25"), and "NaN" or "Infinity"
    /// (any case). Blanks around are trimmed and a leading "+" is allowed; anything left
    /// over ("1,5", "1x") or a value beyond the type's range gives nullopt.
    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<double> ParseDouble(std::string_view text);

    /// The text without the blanks (space, tab, line breaks) around it.
    static std::string_view TrimBlanks(std::string_view text);
};

}  // namespace engine
