/*
 * Builds, evaluates and serializes curves made of timed keys. Keys come in through the
 * constructor, also when read from JSON, so Sort() has ordered them before Evaluate() relies on
 * that order for its end tests and binary search. A curve without keys is valid and evaluates to
 * 0.
 */
#include "engine/core/AnimationCurve.h"

#include "engine/json/JsonWriter.h"
#include "engine/serialization/FieldCodec.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Key> keys) : _keys(std::move(keys)) { Sort(); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Two equal times would divide by zero, so the slope falls back to flat.
    float slope = timeEnd != timeStart ? (valueEnd - valueStart) / (timeEnd - timeStart) : 0.0f;
    return AnimationCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float value) { return AnimationCurve({{0.0f, value, 0.0f, 0.0f}}); }

void AnimationCurve::Sort() {
    // Stable, so keys sharing a time keep their given order and form a step: with values 1 then 5
    // at one inner time, the curve arrives at 1 and goes on from 5.
    std::stable_sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    if (time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    // For a time strictly between the first and last key this finds the first later key, which
    // then has a key before it.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    float t = (time - a.time) / dt;
    float t2 = t * t, t3 = t2 * t;
    float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    // Tangents are slopes per unit of time, so dt rescales them to the 0..1 segment. Linear(0, 0,
    // 2, 10) at time 1 has t = 0.5 and sums to 0 + 1.25 + 5 - 1.25 = 5.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

void ReadField(const nlohmann::json& j, AnimationCurve& curve, ReadContext& ctx, std::string_view field) {
    if (!j.is_array()) {
        ctx.Error(field, "expected a list of curve keys");
        return;
    }
    // Collected apart from the target, so a malformed entry returns with the caller's curve
    // unchanged.
    std::vector<AnimationCurve::Key> keys;
    for (const auto& k : j) {
        if (k.is_array() && k.size() >= 2 && k[0].is_number() && k[1].is_number()) {
            keys.push_back({k[0].get<float>(), k[1].get<float>(), 0.0f, 0.0f});
        } else if (k.is_object()) {
            auto number = [&](const char* name) {
                float value = 0.0f;
                if (auto it = k.find(name); it != k.end()) ReadValue(*it, value, ctx, std::string(field) + "." + name);
                return value;
            };
            keys.push_back({number("time"), number("value"), number("inTangent"), number("outTangent")});
        } else {
            ctx.Error(field, "a curve key is [time, value] or {\"time\", \"value\", ...}");
            return;
        }
    }
    curve = AnimationCurve(std::move(keys));
}

void WriteField(JsonWriter& w, const AnimationCurve& curve) {
    // Uses the object form because [time, value] pairs would lose the tangents on reading back.
    w.BeginArray();
    for (const auto& k : curve._keys) {
        w.BeginObject();
        w.Key("time");
        w.Float(k.time);
        w.Key("value");
        w.Float(k.value);
        w.Key("inTangent");
        w.Float(k.inTangent);
        w.Key("outTangent");
        w.Float(k.outTangent);
        w.EndObject();
    }
    w.EndArray();
}

}  // namespace engine
