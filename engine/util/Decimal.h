#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A 128-bit decimal number: an integer mantissa below 2^96 in magnitude
/// and a scale of 0..28 fraction digits. The scale is kept as written ("1.50" stays "1.50")
/// while comparison goes by value (1.5 == 1.50). There is no negative zero.
class Decimal {
public:
    static constexpr int kMaxScale = 28;

    /// Zero, scale 0.
    Decimal() = default;

    static Decimal FromInt(int64_t value);

    /// The invariant form: blanks around, an optional sign, digits with an optional "." among
    /// them (at least one digit); no exponent, no group separators. More than 28 fraction
    /// digits, a mantissa of 2^96 or more, or anything else gives nullopt.
    static std::optional<Decimal> Parse(std::string_view text);

    /// Exact sums and differences at the larger of the two scales; nullopt when the result
    /// does not fit.
    static std::optional<Decimal> Add(const Decimal& a, const Decimal& b);
    static std::optional<Decimal> Subtract(const Decimal& a, const Decimal& b);

    /// As Add and Subtract; on overflow they log an error and give the left operand unchanged.
    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const;

    bool operator==(const Decimal& other) const;
    std::strong_ordering operator<=>(const Decimal& other) const;

    /// Every held fraction digit, "." as the point: "1.50", "-0.001", "0.0".
    std::string ToString() const;
    /// The nearest double.
    double ToDouble() const;

    int Scale() const { return _scale; }
    __int128 Mantissa() const { return _mantissa; }

private:
    Decimal(__int128 mantissa, int scale) : _mantissa(mantissa), _scale(scale) {}

    __int128 _mantissa = 0;
    int _scale = 0;
};

}  // namespace engine
