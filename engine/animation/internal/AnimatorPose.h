#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class AnimatorController;
class Transform;

/// One of the states an animator plays: its index in the graph and its normalized time.
struct PlayedState {
    int state = -1;
    float normalizedTime = 0.0f;

    friend bool operator==(const PlayedState&, const PlayedState&) = default;
};

/// The children an animator's states move, found once by path when the graph is bound, and
/// the pose of the playing state (or of two cross-fading) written into their local transforms.
/// A child that the state playing does not move takes the pose it had when first bound. The
/// per-frame path allocates nothing, and writes a transform only when its pose changed, so a
/// frozen or resting animator leaves its rig (and the rig's skinning) alone.
class AnimatorPose {
public:
    /// Poses the children under root for `from`, blended toward `to` by weight (0..1).
    void Apply(Transform& root, const AnimatorController& graph, PlayedState from, PlayedState to, float weight);
    /// The children are looked for again at the next Apply (the object was switched back on,
    /// and its children may have changed meanwhile).
    void Forget() { _bound = false; }

    /// The child at a path from root: the path as written, else from the first descendant
    /// (depth first) named as its first step, so a rig's bones are found by name wherever the
    /// rig is placed. "" (or ".") is root itself.
    static Transform* FindTarget(Transform& root, std::string_view path);

private:
    struct Target {
        Ref<Transform> transform;
        LocalPose rest;
    };
    struct Move {
        uint32_t target = 0;
        uint32_t track = 0;
    };
    struct StateMoves {
        Ref<AnimationClip> clip;
        uint64_t revision = 0;
        std::vector<Move> moves;
    };

    bool StillBound(const AnimatorController& graph) const;
    void Bind(Transform& root, const AnimatorController& graph);
    uint32_t TargetOf(Transform& transform, std::vector<Target>& previous);
    void Pose(const AnimatorController& graph, PlayedState played, std::vector<LocalPose>& out) const;
    void Write() const;

    bool _bound = false;
    ObjectHandle _graph;
    uint64_t _graphRevision = 0;
    std::vector<Target> _targets;
    std::vector<StateMoves> _states;
    std::vector<LocalPose> _from;
    std::vector<LocalPose> _to;

    bool _written = false;
    PlayedState _lastFrom;
    PlayedState _lastTo;
    float _lastWeight = 0.0f;
};

}  // namespace engine
