/*
 * Converts numbers to and from text with to_chars and from_chars, which ignore the locale. The
 * parsers all go through ParseWhole, which has NumberBody prepare the text and then insists that
 * the whole of it is consumed. The real formatters share FormatReal and differ only in whether
 * whole values get a fraction.
 */
#include "engine/util/Invariant.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace engine {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}


/// The trimmed text without a leading "+" (from_chars takes only "-"), or nullopt when a
/// sign follows the "+".
std::optional<std::string_view> NumberBody(std::string_view text) {
    text = Invariant::TrimBlanks(text);
    if (text.empty() || text.front() != '+') return text;
    text.remove_prefix(1);
    // Without this check "+-5" would lose its "+" and be read as -5.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
    return text;
}

template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    auto body = NumberBody(text);
    if (!body) return std::nullopt;
    T value{};
    const char* end = body->data() + body->size();
    auto [ptr, ec] = std::from_chars(body->data(), end, value);
    // from_chars stops quietly at the first character it cannot use, so "1x" succeeds with ptr
    // short of the end. Empty text and out-of-range values arrive as an error in ec.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

/// A whole value prints as bare digits; the reader on the other side expects a fraction.
bool NeedsFraction(std::string_view text) {
    // Text such as "1e+20" has an "e" and a "+", so it counts as already real and gets no ".0".
    return text.find_first_not_of("-0123456789") == std::string_view::npos;
}

template <class T>
std::string FormatReal(T value, bool wholeWithFraction = true) {
    // Handled first because to_chars would spell these values "nan" and "inf".
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, ec == std::errc() ? ptr : buffer);
    if (wholeWithFraction && NeedsFraction(text)) text += ".0";
    return text;
}

}  // namespace

std::string Invariant::FormatInt(int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters.
    char buffer[32];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? ptr : buffer);
}

std::string Invariant::FormatFloat(float value) { return FormatReal(value); }

std::string Invariant::FormatDouble(double value) { return FormatReal(value); }

std::string Invariant::FormatGeneral(float value) { return FormatReal(value, false); }

std::optional<int64_t> Invariant::ParseInt(std::string_view text) {
    return ParseWhole<int64_t>(text);
}

std::optional<int32_t> Invariant::ParseInt32(std::string_view text) {
    return ParseWhole<int32_t>(text);
}

std::optional<float> Invariant::ParseFloat(std::string_view text) {
    return ParseWhole<float>(text);
}

std::optional<double> Invariant::ParseDouble(std::string_view text) {
    return ParseWhole<double>(text);
}

std::string_view Invariant::TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace engine
