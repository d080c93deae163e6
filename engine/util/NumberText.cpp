#include "engine/util/NumberText.h"

#include "engine/util/Invariant.h"

namespace engine {

std::string NumberText::Grouped(int64_t value) {
    std::string digits = Invariant::FormatInt(value);
    const size_t first = (!digits.empty() && digits[0] == '-') ? 1 : 0;
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > first && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

}  // namespace engine
