#include "engine/tween/RotationShake.h"

#include "engine/util/Random.h"
#include "engine/util/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kDirectionTries = 32;

// Directions live in the space of the axes that may turn, so an axis of no strength stays put.
glm::vec3 Masked(const glm::vec3& v, const glm::vec3& strength) {
    return {strength.x != 0.0f ? v.x : 0.0f, strength.y != 0.0f ? v.y : 0.0f, strength.z != 0.0f ? v.z : 0.0f};
}

}  // namespace

RotationShake::RotationShake(const glm::vec3& strength, float duration, int vibrato, float randomness, bool fadeOut)
    : _strength(strength) {
    const float swingsPerSecond = static_cast<float>(std::max(0, vibrato));
    const int count = std::max(1, static_cast<int>(std::lround(swingsPerSecond * std::max(0.0f, duration))));
    const float aside = glm::radians(std::clamp(randomness, 0.0f, 180.0f));
    glm::vec3 direction = RandomDirection();
    _swings.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float size = fadeOut ? static_cast<float>(count - i) / static_cast<float>(count) : 1.0f;
        _swings.push_back(_strength * direction * size);
        // Back the way it came, turned aside within the axes that may turn.
        glm::vec3 back = -direction;
        glm::vec3 side = RandomDirection();
        side = SafeNormalize(side - glm::dot(side, back) * back);
        if (side == glm::vec3(0.0f)) {
            direction = back;
        } else {
            const float angle = Random::Range(0.0f, aside);
            direction = std::cos(angle) * back + std::sin(angle) * side;
        }
    }
}

glm::vec3 RotationShake::RandomDirection() const {
    for (int i = 0; i < kDirectionTries; ++i) {
        glm::vec3 v = Masked({Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)},
                             _strength);
        const float lengthSquared = glm::dot(v, v);
        // Inside the ball only, so every direction is as likely as another.
        if (lengthSquared > 1e-4f && lengthSquared <= 1.0f) return v / std::sqrt(lengthSquared);
    }
    return SafeNormalize(Masked(glm::vec3(1.0f), _strength));
}

glm::vec3 RotationShake::OffsetAt(float progress) const {
    // Still at both ends, the swings in between evenly spaced in time.
    const int segments = static_cast<int>(_swings.size()) + 1;
    const float at = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(segments);
    const int index = std::min(static_cast<int>(at), segments - 1);
    const float within = at - static_cast<float>(index);
    auto point = [this](int i) { return i <= 0 || i > static_cast<int>(_swings.size()) ? glm::vec3(0.0f) : _swings[static_cast<size_t>(i - 1)]; };
    return point(index) + (point(index + 1) - point(index)) * within;
}

glm::quat RotationShake::At(float progress) const {
    const glm::vec3 offset = OffsetAt(progress);
    const float degrees = glm::length(offset);
    if (!(degrees > 0.0f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(glm::radians(degrees), offset / degrees);
}

}  // namespace engine
