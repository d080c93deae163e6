#pragma once

#include "engine/content/Asset.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// One key of a channel: the value a track holds at a time in seconds.
struct AnimationKey {
    float time = 0.0f;
    glm::vec3 value{0.0f};

    template <class F>
    void Fields(F& f) {
        f("time", time);
        f("value", value);
    }
};

/// The keys of one child, named by a path from the animated object: its local position, its
/// local rotation (Euler degrees, as transforms are written) and its local scale. A channel
/// left empty is not moved by the track.
struct AnimationTrack {
    std::string path;
    std::vector<AnimationKey> position;
    std::vector<AnimationKey> rotation;
    std::vector<AnimationKey> scale;

    template <class F>
    void Fields(F& f) {
        f("path", path);
        f("position", position);
        f("rotation", rotation);
        f("scale", scale);
    }
};

/// A child's local pose.
struct LocalPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

/// Keyframed local poses of an object's children, played by an animator state. Between keys
/// values move in a straight line (rotations along the shorter arc); before the first key and
/// after the last a channel holds its end value. Content writes it as an asset:
///   {"type": "AnimationClip", "_length": 1.0,
///    "_tracks": [{"path": "UpperLeg.L", "rotation": [{"time": 0, "value": [-20, 0, 0]}, ...]}]}
/// The length is the last key's time unless authored; a state plays the clip once over its
/// own length, so a state made shorter (an override) plays it faster.
class AnimationClip : public Asset {
public:
    float length() const;
    const std::vector<AnimationTrack>& tracks() const { return _tracks; }
    /// Writes the track's channels at the time (seconds into the clip) into the pose; the
    /// channels it has no keys for are left as they are.
    void Sample(size_t track, float time, LocalPose& pose) const;
    /// Bumped by every change made through this class (and by a load).
    uint64_t Revision() const { return _revision; }

    // Building a clip in code.
    AnimationClip& AddTrack(AnimationTrack track);
    AnimationClip& SetLength(float seconds);

    void OnLoad() override;

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("_length", _length);
        f("_tracks", _tracks);
    }

private:
    /// A channel as sampling reads it: times ascending, values beside them.
    template <class V>
    struct Channel {
        std::vector<float> times;
        std::vector<V> values;
    };
    struct Prepared {
        Channel<glm::vec3> position;
        Channel<glm::quat> rotation;
        Channel<glm::vec3> scale;
    };

    void Prepare();
    bool CheckKeys(const AnimationTrack& track, const std::vector<AnimationKey>& keys, const char* channel) const;

    uint64_t _revision = 0;
    float _length = 0.0f;
    std::vector<AnimationTrack> _tracks;
    std::vector<Prepared> _prepared;
};

}  // namespace engine
