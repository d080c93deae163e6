/*
 * Stores tracks of timed keys and turns them into sorted arrays of times and values that sampling
 * can search. Prepare rebuilds those arrays on load and after each added track, checking every
 * channel and converting rotations to quaternions; Sample then reads only the prepared data.
 * Prepared entry i belongs to track i, and the revision number rises with each rebuild or length
 * change.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/Log.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_ASSET(AnimationClip);

namespace {

bool Finite(const AnimationKey& key) {
    return std::isfinite(key.time) && std::isfinite(key.value.x) && std::isfinite(key.value.y) && std::isfinite(key.value.z);
}

/// The segment a time falls in, as the index of its later key and how far along it is;
/// index 0 or past the end means the time lies outside the keys.
size_t Segment(const std::vector<float>& times, float time, float& along) {
    // Finds the first key strictly later than the time: with keys at 0, 1 and 3, time 2 gives
    // index 2 and 0.5 along, while time 1 gives index 2 and 0 along.
    const size_t next = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    along = 0.0f;
    if (next == 0 || next == times.size()) return next;
    const float span = times[next] - times[next - 1];
    along = span > 0.0f ? (time - times[next - 1]) / span : 1.0f;
    return next;
}

/// A channel's value at a time: its end values outside the keys, blended between them.
template <class V, class Blend>
V SampleKeys(const std::vector<float>& times, const std::vector<V>& values, float time, Blend blend) {
    // Needs at least one key; Sample checks for empty channels before calling.
    float along;
    const size_t next = Segment(times, time, along);
    if (next == 0) return values.front();
    if (next == times.size()) return values.back();
    return blend(values[next - 1], values[next], along);
}

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return glm::mix(a, b, t); }
// The shorter way round, whichever sign the keys' quaternions came out with.
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, t); }

}  // namespace

float AnimationClip::length() const {
    // A set length wins; otherwise the latest key of the accepted channels counts, so position
    // ending at 1.5 and rotation at 2 give 2.
    if (_length > 0.0f) return _length;
    float last = 0.0f;
    for (const Prepared& p : _prepared) {
        if (!p.position.times.empty()) last = std::max(last, p.position.times.back());
        if (!p.rotation.times.empty()) last = std::max(last, p.rotation.times.back());
        if (!p.scale.times.empty()) last = std::max(last, p.scale.times.back());
    }
    return last;
}

void AnimationClip::Sample(size_t track, float time, LocalPose& pose) const {
    if (track >= _prepared.size()) return;
    const Prepared& p = _prepared[track];
    // A channel without keys leaves that part of the pose as the caller passed it.
    if (!p.position.times.empty()) pose.position = SampleKeys(p.position.times, p.position.values, time, Lerp);
    if (!p.rotation.times.empty()) pose.rotation = SampleKeys(p.rotation.times, p.rotation.values, time, Slerp);
    if (!p.scale.times.empty()) pose.scale = SampleKeys(p.scale.times, p.scale.values, time, Lerp);
}

AnimationClip& AnimationClip::AddTrack(AnimationTrack track) {
    _tracks.push_back(std::move(track));
    Prepare();
    return *this;
}

AnimationClip& AnimationClip::SetLength(float seconds) {
    _length = seconds;
    ++_revision;
    return *this;
}

void AnimationClip::OnLoad() {
    // NaN is not below zero, so isfinite has to catch it; the zero set below makes length() use
    // the keys.
    if (_length < 0.0f || !std::isfinite(_length)) {
        Log::Error("Animation clip '{}': the length {} is not a time; it plays as long as its keys", Key(), _length);
        _length = 0.0f;
    }
    Prepare();
}

bool AnimationClip::CheckKeys(const AnimationTrack& track, const std::vector<AnimationKey>& keys, const char* channel) const {
    for (const AnimationKey& key : keys) {
        // One bad key rejects its whole channel, while the track's other channels are still
        // prepared.
        if (!Finite(key) || key.time < 0.0f) {
            Log::Error("Animation clip '{}': the {} of '{}' has a key at {} that is not a time or value; the channel is skipped",
                       Key(), channel, track.path, key.time);
            return false;
        }
    }
    return true;
}

void AnimationClip::Prepare() {
    ++_revision;
    // Emptied first, since fill appends and every track is prepared anew.
    _prepared.assign(_tracks.size(), Prepared{});
    for (size_t i = 0; i < _tracks.size(); ++i) {
        AnimationTrack& track = _tracks[i];
        if (track.position.empty() && track.rotation.empty() && track.scale.empty())
            Log::Error("Animation clip '{}': the track of '{}' has no keys", Key(), track.path);
        auto byTime = [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; };
        Prepared& p = _prepared[i];
        auto fill = [&](std::vector<AnimationKey>& keys, const char* channel, auto& out, auto convert) {
            if (!CheckKeys(track, keys, channel)) return;
            // Stable, so keys sharing a time keep their order: two keys at 1 make a jump, blending
            // towards the first before 1 and starting from the second at 1.
            std::stable_sort(keys.begin(), keys.end(), byTime);
            for (const AnimationKey& key : keys) {
                out.times.push_back(key.time);
                out.values.push_back(convert(key.value));
            }
        };
        auto same = [](const glm::vec3& v) { return v; };
        fill(track.position, "position", p.position, same);
        // Converted once here, so sampling blends quaternions instead of separate angles.
        fill(track.rotation, "rotation", p.rotation, [](const glm::vec3& degrees) { return Transform::FromEuler(degrees); });
        fill(track.scale, "scale", p.scale, same);
    }
}

}  // namespace engine
