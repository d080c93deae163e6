/*
 * Builds display texts for numbers, with Invariant supplying the plain digits.
 */
#include "engine/util/NumberText.h"

#include "engine/util/Invariant.h"

namespace engine {

std::string NumberText::Grouped(int64_t value) {
    std::string digits = Invariant::FormatInt(value);
    const size_t first = (!digits.empty() && digits[0] == '-') ? 1 : 0;
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: "-12000" gets one at i = 3,
        // with three left. The test against first keeps "-100" from becoming "-,100".
        if (i > first && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string NumberText::Signed(int64_t value) {
    if (value > 0) return "+" + Invariant::FormatInt(value);
    if (value < 0) return Invariant::FormatInt(value);
    return "-0";
}

std::string NumberText::HoursMinutes(int64_t hours, int64_t minutes) {
    auto twoDigits = [](int64_t n) {
        // The sign is set aside while padding, so -5 gives "-05" and the zero does not land before
        // the minus.
        std::string digits = Invariant::FormatInt(n < 0 ? -n : n);
        if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
        return (n < 0 ? "-" : "") + digits;
    };
    return twoDigits(hours) + "h" + twoDigits(minutes) + "m";
}

std::string NumberText::OfTotal(int64_t current, int64_t total) {
    return Invariant::FormatInt(current) + "/" + Invariant::FormatInt(total);
}

}  // namespace engine
