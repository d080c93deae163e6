/*
 * Blends colours and converts them to and from JSON. Reading accepts hex text, a list of three or
 * four numbers, or an object, and reports other shapes through the ReadContext. Writing uses the
 * four-number list, which keeps fractions that hex digits would round; numeric channels are not
 * clamped to 0..1.
 */
#include "engine/core/Color.h"

#include "engine/json/JsonWriter.h"
#include "engine/serialization/FieldCodec.h"

#include <algorithm>
#include <charconv>

namespace engine {

Color Color::Lerp(const Color& from, const Color& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

namespace {

// Takes two hex digits per channel and sets color only once all have parsed. "#FF8000" gives 1,
// 128/255 (about 0.502) and 0, while alpha keeps its preset 1.
bool ParseHex(std::string_view text, Color& color) {
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return false;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned value = 0;
        auto [ptr, ec] = std::from_chars(text.data() + 1 + i * 2, text.data() + 3 + i * 2, value, 16);
        // from_chars stops at a non-digit without an error, so "1G" would pass as 1 without the
        // ptr test.
        if (ec != std::errc{} || ptr != text.data() + 3 + i * 2) return false;
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    color = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

}  // namespace

void ReadField(const nlohmann::json& j, Color& color, ReadContext& ctx, std::string_view field) {
    if (j.is_string()) {
        if (!ParseHex(j.get<std::string>(), color)) ctx.Error(field, "expected a colour like \"#RRGGBB\"");
        return;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4) &&
        std::all_of(j.begin(), j.end(), [](const auto& v) { return v.is_number(); })) {
        color = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
        return;
    }
    if (j.is_object()) {
        auto channel = [&](const char* name) {
            // A channel absent from the object counts as 1, so {"r": 0} reads as 0, 1, 1, 1.
            float value = 1.0f;
            if (auto it = j.find(name); it != j.end()) ReadValue(*it, value, ctx, std::string(field) + "." + name);
            return value;
        };
        color = {channel("r"), channel("g"), channel("b"), channel("a")};
        return;
    }
    ctx.Error(field, "expected a colour");
}

void WriteField(JsonWriter& w, const Color& color) {
    w.BeginArray();
    w.Float(color.r);
    w.Float(color.g);
    w.Float(color.b);
    w.Float(color.a);
    w.EndArray();
}

}  // namespace engine
