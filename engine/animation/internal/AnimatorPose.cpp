/*
 * Poses the children of a root from the clips of one state, or of two blended by a weight. Apply
 * binds again when the graph or a bound clip has changed, samples each state into its own buffer,
 * mixes the second into the first and writes the result. Binding turns track paths into target
 * indices once, and the targets and both buffers share that indexing, so they must keep the same
 * size.
 */
#include "engine/animation/internal/AnimatorPose.h"

#include "engine/Log.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Searches depth first. A child with the right name counts only if the rest of the path exists
// under it: for "Arm/Hand", an "Arm" without a "Hand" is passed over and the search goes on below
// it and among its siblings.
Transform* FindByName(Transform& under, std::string_view first, std::string_view rest) {
    for (Transform* child : under.Children()) {
        if (child->gameObject()->name() == first) {
            Transform* found = rest.empty() ? child : child->Find(rest);
            if (found) return found;
        }
        if (Transform* deeper = FindByName(*child, first, rest)) return deeper;
    }
    return nullptr;
}

/// How far into its clip a state is: once round per loop, or held at the end.
float ClipPhase(float normalizedTime, bool loop) {
    // A looping 2.25 gives 0.25, while a state that does not loop is held at 1.
    if (loop) return normalizedTime - std::floor(normalizedTime);
    return std::clamp(normalizedTime, 0.0f, 1.0f);
}

}  // namespace

// The exact path from the root wins over a match deeper down. Otherwise "Body/Arm" is split into
// "Body", looked for at any depth, and "Arm", looked for under it.
Transform* AnimatorPose::FindTarget(Transform& root, std::string_view path) {
    if (path.empty() || path == ".") return &root;
    if (Transform* found = root.Find(path)) return found;
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    return FindByName(root, first, rest);
}

// A clip replaced through the graph shows in the graph's revision; a clip edited in place shows
// only in its own, so both are compared. A clip that has gone also forces a new binding.
bool AnimatorPose::StillBound(const AnimatorController& graph) const {
    if (!_bound || _graph != graph.Handle() || _graphRevision != graph.Revision()) return false;
    for (const StateMoves& state : _states) {
        if (state.clip.Handle() == ObjectHandle{}) continue;  // no clip when bound
        const AnimationClip* clip = state.clip.Get();
        if (!clip || clip->Revision() != state.revision) return false;
    }
    return true;
}

// Each transform gets one entry, so tracks from different states that move the same child share an
// index and can be blended.
uint32_t AnimatorPose::TargetOf(Transform& transform, std::vector<Target>& previous) {
    for (uint32_t i = 0; i < _targets.size(); ++i) {
        if (_targets[i].transform.Get() == &transform) return i;
    }
    // A child bound before keeps the rest pose it had then, not the pose it was left in.
    LocalPose rest{transform.localPosition(), transform.localRotation(), transform.localScale()};
    for (const Target& old : previous) {
        if (old.transform.Get() == &transform) rest = old.rest;
    }
    _targets.push_back({&transform, rest});
    return static_cast<uint32_t>(_targets.size() - 1);
}

void AnimatorPose::Bind(Transform& root, const AnimatorController& graph) {
    // The old targets are set aside, not dropped, because TargetOf takes the rest poses from them.
    std::vector<Target> previous = std::move(_targets);
    _targets.clear();
    // One entry per graph state, in the same order, so a played state's index works here directly;
    // a state without a clip keeps an empty entry.
    _states.assign(graph.states().size(), StateMoves{});
    for (size_t s = 0; s < graph.states().size(); ++s) {
        const AnimatorState& state = graph.states()[s];
        AnimationClip* clip = state.clip.Get();
        if (!clip) continue;
        StateMoves& moves = _states[s];
        moves.clip = clip;
        moves.revision = clip->Revision();
        for (size_t t = 0; t < clip->tracks().size(); ++t) {
            const std::string& path = clip->tracks()[t].path;
            Transform* target = FindTarget(root, path);
            if (!target) {
                // One graph serves objects of several shapes (a chest and a bin share theirs).
                Log::Debug("Animator on '{}': nothing at '{}' for the clip '{}' of the state '{}'; that track is skipped",
                           root.gameObject()->Path(), path, clip->Key(), state.name);
                continue;
            }
            moves.moves.push_back({TargetOf(*target, previous), static_cast<uint32_t>(t)});
        }
    }
    _from.resize(_targets.size());
    _to.resize(_targets.size());
    _graph = graph.Handle();
    _graphRevision = graph.Revision();
    _bound = true;
    // Makes the next Apply write even if the states and weight are the same as last time.
    _written = false;
}

void AnimatorPose::Pose(const AnimatorController& graph, PlayedState played, std::vector<LocalPose>& out) const {
    // Every target starts at rest, so a child this clip has no track for ends there. The buffer
    // must already hold an entry per target. A state index out of range leaves the whole pose at
    // rest.
    for (size_t i = 0; i < _targets.size(); ++i) out[i] = _targets[i].rest;
    if (played.state < 0 || static_cast<size_t>(played.state) >= _states.size()) return;
    const StateMoves& state = _states[static_cast<size_t>(played.state)];
    const AnimationClip* clip = state.clip.Get();
    if (!clip || state.moves.empty()) return;
    const bool loop = graph.states()[static_cast<size_t>(played.state)].loop;
    // The phase is scaled by the clip's own length, not the state's: a 2 second clip at phase 0.25
    // is sampled at 0.5 seconds, however long the state lasts.
    const float time = ClipPhase(played.normalizedTime, loop) * clip->length();
    for (const Move& move : state.moves) clip->Sample(move.track, time, out[move.target]);
}

void AnimatorPose::Write() const {
    for (size_t i = 0; i < _targets.size(); ++i) {
        Transform* transform = _targets[i].transform.Get();
        // A target that no longer resolves is skipped but keeps its slot, so the other indices
        // stay right.
        if (!transform) continue;
        const LocalPose& pose = _from[i];
        if (transform->localPosition() != pose.position) transform->SetLocalPosition(pose.position);
        // The transform keeps its rotation normalised; compared so, a pose that did not move is not written.
        if (transform->localRotation() != glm::normalize(pose.rotation)) transform->SetLocalRotation(pose.rotation);
        if (transform->localScale() != pose.scale) transform->SetLocalScale(pose.scale);
    }
}

void AnimatorPose::Apply(Transform& root, const AnimatorController& graph, PlayedState from, PlayedState to, float weight) {
    if (!StillBound(graph)) Bind(root, graph);
    if (_targets.empty()) return;
    // Requests without a blend are brought to one form, so that two of them differing only in an
    // unused target or weight compare equal below.
    if (to.state < 0 || weight <= 0.0f) {
        to = {};
        weight = 0.0f;
    }
    // A held state costs no sampling. It also means a child moved by other code keeps that change
    // until the state, time or weight differs.
    if (_written && from == _lastFrom && to == _lastTo && weight == _lastWeight) return;
    Pose(graph, from, _from);
    if (to.state >= 0) {
        Pose(graph, to, _to);
        for (size_t i = 0; i < _targets.size(); ++i) {
            // The mix goes into the first buffer because Write reads only that one. A weight of
            // 0.25 puts each part a quarter of the way to the second state.
            _from[i].position = glm::mix(_from[i].position, _to[i].position, weight);
            _from[i].rotation = glm::slerp(_from[i].rotation, _to[i].rotation, weight);
            _from[i].scale = glm::mix(_from[i].scale, _to[i].scale, weight);
        }
    }
    Write();
    _written = true;
    _lastFrom = from;
    _lastTo = to;
    _lastWeight = weight;
}

}  // namespace engine
