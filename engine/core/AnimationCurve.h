#pragma once

#include "engine/serialization/ReadContext.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace engine {

class JsonWriter;

/// A designer curve: keys with tangents, evaluated as cubic Hermite segments and clamped
/// outside its first and last key. Content writes [[time, value], ...] (flat tangents) or
/// [{"time", "value", "inTangent", "outTangent"}, ...].
class AnimationCurve {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        float inTangent = 0.0f;
        float outTangent = 0.0f;
    };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Key> keys);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float value);

    float Evaluate(float time) const;
    const std::vector<Key>& Keys() const { return _keys; }
    bool empty() const { return _keys.empty(); }

    friend void ReadField(const nlohmann::json& j, AnimationCurve& curve, ReadContext& ctx, std::string_view field);
    friend void WriteField(JsonWriter& w, const AnimationCurve& curve);

private:
    void Sort();
    std::vector<Key> _keys;
};

}  // namespace engine
