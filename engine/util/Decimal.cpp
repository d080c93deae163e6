/*
 * Exact decimal arithmetic on integers: a value is mantissa / 10^scale, so parsing, adding and
 * comparing never round. Align brings two operands to one scale through ScaleUp, and both Add and
 * the ordering build on it. Subtract is Add with the right side negated, and the operators turn a
 * nullopt from either into a logged error. Parse and Add check their results with Fits, so the
 * rest can count on magnitudes below 2^96.
 */
#include "engine/util/Decimal.h"

#include "engine/Log.h"
#include "engine/util/Invariant.h"

#include <algorithm>

namespace engine {

namespace {

constexpr __int128 kMantissaLimit = static_cast<__int128>(1) << 96;


// The bounds are the same on both sides, so negating a mantissa that fits gives one that fits.
bool Fits(__int128 mantissa) { return mantissa < kMantissaLimit && mantissa > -kMantissaLimit; }

/// mantissa * 10^digits, or nullopt when even an __int128 cannot hold it.
std::optional<__int128> ScaleUp(__int128 mantissa, int digits) {
    for (int i = 0; i < digits; ++i) {
        // A mantissa near 2^96 raised by 28 digits would need about 189 bits, so each step is
        // checked.
        if (__builtin_mul_overflow(mantissa, 10, &mantissa)) return std::nullopt;
    }
    return mantissa;
}

/// The two mantissas brought to the larger scale; nullopt for a side too large to scale.
struct Aligned {
    std::optional<__int128> a;
    std::optional<__int128> b;
    int scale;
};

// One of the two differences is always 0, so at least one side comes back unscaled and present.
Aligned Align(__int128 a, int scaleA, __int128 b, int scaleB) {
    int scale = std::max(scaleA, scaleB);
    return {ScaleUp(a, scale - scaleA), ScaleUp(b, scale - scaleB), scale};
}

int Sign(__int128 value) { return (value > 0) - (value < 0); }

std::string FormatDigits(unsigned __int128 magnitude) {
    std::string digits;
    // The body runs once even for zero, which gives "0" and not an empty text. Digits come out
    // lowest first, hence the reversal afterwards.
    do {
        digits += static_cast<char>('0' + static_cast<int>(magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

}  // namespace

Decimal Decimal::FromInt(int64_t value) { return Decimal(value, 0); }

std::optional<Decimal> Decimal::Parse(std::string_view text) {
    text = Invariant::TrimBlanks(text);
    bool negative = !text.empty() && text.front() == '-';
    // Only one sign is taken off; a second one fails the digit test in the loop.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    __int128 mantissa = 0;
    int scale = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    for (char c : text) {
        if (c == '.' && !seenPoint) {
            seenPoint = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        seenDigit = true;
        if (seenPoint && ++scale > kMaxScale) return std::nullopt;
        // Cannot overflow: the mantissa was below 2^96 after the last digit, and ten times that is
        // far inside __int128.
        mantissa = mantissa * 10 + (c - '0');
        if (!Fits(mantissa)) return std::nullopt;
    }
    if (!seenDigit) return std::nullopt;
    return Decimal(negative ? -mantissa : mantissa, scale);
}

std::optional<Decimal> Decimal::Add(const Decimal& a, const Decimal& b) {
    Aligned aligned = Align(a._mantissa, a._scale, b._mantissa, b._scale);
    // A side that overflows __int128 when scaled dwarfs the other, unscaled one, so the sum
    // could not fit either.
    if (!aligned.a || !aligned.b) return std::nullopt;
    __int128 sum = 0;
    // Two scaled sides may each be close to 2^127, so the addition itself can overflow before Fits
    // sees it.
    if (__builtin_add_overflow(*aligned.a, *aligned.b, &sum) || !Fits(sum)) return std::nullopt;
    return Decimal(sum, aligned.scale);
}

std::optional<Decimal> Decimal::Subtract(const Decimal& a, const Decimal& b) {
    return Add(a, Decimal(-b._mantissa, b._scale));
}

Decimal Decimal::operator+(const Decimal& other) const {
    if (auto sum = Add(*this, other)) return *sum;
    Log::Error("Decimal: {} + {} overflows; the left operand is kept", ToString(),
               other.ToString());
    return *this;
}

Decimal Decimal::operator-(const Decimal& other) const {
    if (auto difference = Subtract(*this, other)) return *difference;
    Log::Error("Decimal: {} - {} overflows; the left operand is kept", ToString(),
               other.ToString());
    return *this;
}

bool Decimal::operator==(const Decimal& other) const {
    // Equality goes through the ordering because the fields may differ for equal values: 1.5 is 15
    // at scale 1, 1.50 is 150 at scale 2.
    return (*this <=> other) == std::strong_ordering::equal;
}

std::strong_ordering Decimal::operator<=>(const Decimal& other) const {
    Aligned aligned = Align(_mantissa, _scale, other._mantissa, other._scale);
    // Only the side with the smaller scale is ever scaled; if it overflows, its sign decides.
    if (!aligned.a) return Sign(_mantissa) <=> 0;
    // Operands are swapped here since a huge positive right side makes the left one less. The sign
    // is never 0, as zero scales without overflow.
    if (!aligned.b) return 0 <=> Sign(other._mantissa);
    return *aligned.a <=> *aligned.b;
}

std::string Decimal::ToString() const {
    auto magnitude = static_cast<unsigned __int128>(_mantissa < 0 ? -_mantissa : _mantissa);
    std::string digits = FormatDigits(magnitude);
    auto fractionDigits = static_cast<size_t>(_scale);
    // Pads so that a digit stands before the point: mantissa -1 at scale 3 goes from "1" to
    // "0001", then "0.001", then "-0.001".
    if (digits.size() <= fractionDigits) digits.insert(0, fractionDigits + 1 - digits.size(), '0');
    if (fractionDigits > 0) digits.insert(digits.size() - fractionDigits, 1, '.');
    return _mantissa < 0 ? "-" + digits : digits;
}

double Decimal::ToDouble() const {
    // Through the text, so the double is the correctly rounded one.
    return Invariant::ParseDouble(ToString()).value_or(0.0);
}

}  // namespace engine
