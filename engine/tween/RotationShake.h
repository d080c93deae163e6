#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace engine {

/// The swings of a rotation shake, drawn once from engine::Random: a turn out and back again
/// and again, `vibrato` swings a second, each at most `strength` degrees about each axis (an
/// axis of strength 0 never turns). Each swing heads back the way the last one came, turned
/// aside by up to `randomness` degrees (0 to 180); with fadeOut they shrink toward the end.
class RotationShake {
public:
    RotationShake(const glm::vec3& strength, float duration, int vibrato, float randomness, bool fadeOut);

    /// The turn at a progress from 0 to 1 (no turn at either end), as a rotation to apply in
    /// the object's own frame.
    glm::quat At(float progress) const;
    /// The same as a rotation vector in degrees (its length is the angle).
    glm::vec3 OffsetAt(float progress) const;
    int Swings() const { return static_cast<int>(_swings.size()); }

private:
    glm::vec3 RandomDirection() const;

    glm::vec3 _strength;
    std::vector<glm::vec3> _swings;
};

}  // namespace engine
