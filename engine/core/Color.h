#pragma once

#include "engine/serialization/ReadContext.h"

#include <nlohmann/json.hpp>

namespace engine {

class JsonWriter;

/// An RGBA colour with channels in 0..1. Content writes [r, g, b, a], [r, g, b] or "#RRGGBB(AA)".
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    /// From channels on the 0-255 scale.
    static constexpr Color FromRgb(int red, int green, int blue, int alpha = 255) {
        return {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f, static_cast<float>(blue) / 255.0f,
                static_cast<float>(alpha) / 255.0f};
    }
    static Color Lerp(const Color& from, const Color& to, float t);
    bool operator==(const Color&) const = default;
};

void ReadField(const nlohmann::json& j, Color& color, ReadContext& ctx, std::string_view field);
void WriteField(JsonWriter& w, const Color& color);

}  // namespace engine
