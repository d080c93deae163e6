#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorOverrideController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/events/Event.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimatorPose;

/// Named animation parameters (bool, int, float, trigger) of a character or a view, and the
/// authored state graph (AnimatorController) that reads them. The graph steps after Update,
/// so a parameter set in a frame is seen in the same frame's animator step. One layer (0).
///
/// Each step the current state's time advances by the frame time times the animator's and
/// the state's speed; its animation events in that span are delivered; then, unless a
/// transition is under way, the first transition that may fire does (any-state transitions
/// first, then those of the current state, in authored order). A state entered in a step
/// (the starting state too) starts at time 0 and moves from the next step. A transition with
/// a duration keeps the source state current (IsInTransition is true) until it has run; the
/// target is entered, and stateEntered raised, when the transition starts. Play jumps at once.
///
/// After the graph has moved, the clips of the playing states pose the object's children:
/// the current state's, cross-faded into the target's over a transition. The children are
/// found by path once, when the graph is bound; a frozen animator (speed 0) writes nothing.
///
/// Enabling the animator (and binding another graph) starts the graph at its default state;
/// disabling it forgets the parameters unless keepAnimatorStateOnDisable is set, as on the
/// platform.
class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    /// Whether a trigger is set and not yet consumed by the graph.
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    /// Playback speed; 0 freezes the graph (a paused mover stops its animator this way).
    float speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    bool keepAnimatorStateOnDisable() const { return _keepAnimatorStateOnDisable; }
    void SetKeepAnimatorStateOnDisable(bool keep) { _keepAnimatorStateOnDisable = keep; }

    /// The animator's own graph.
    AnimatorController* controller() const { return _controller.Get(); }
    void SetController(AnimatorController* controller);
    AnimatorOverrideController* overrideController() const { return _overrideController.Get(); }
    /// Plays the override's timing of its graph; null goes back to the own controller. The
    /// state carries over when the graph stays the same, otherwise the graph restarts.
    void SetOverrideController(AnimatorOverrideController* overrideController);
    /// The graph being played.
    AnimatorController* runtimeController() const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// The target of the transition under way (empty when there is none).
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, std::string_view stateName) const;
    /// Jumps to a state (at a normalized time), ending any transition, and enters it.
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);

    /// Raised with the state's name whenever a state is entered.
    Event<std::string> stateEntered;
    /// Subscribes to the entries of one state.
    [[nodiscard]] Subscription OnStateEntered(std::string stateName, std::function<void()> handler);
    /// Raised with the event's function name for every animation event.
    Event<std::string> animationEvent;
    /// Authored calls for animation events (the function name is the argument).
    AuthoredEvent<std::string> onAnimationEvent;

    /// One animator step, the graph and then the pose; the animation module calls it after Update.
    virtual void Step(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<Animator*>& Live();

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_controller", _controller);
        f("_overrideController", _overrideController);
        f("_speed", _speed);
        f("_keepAnimatorStateOnDisable", _keepAnimatorStateOnDisable);
        f("onAnimationEvent", onAnimationEvent);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("SetTrigger", &Animator::SetTriggerByName);
        m("ResetTrigger", &Animator::ResetTriggerByName);
        m("SetBoolTrue", &Animator::SetBoolTrue);
        m("SetBoolFalse", &Animator::SetBoolFalse);
        m("Play", &Animator::PlayByName);
    }

private:
    struct Playing {
        int state = -1;
        float time = 0.0f;
    };

    void SetTriggerByName(std::string name) { SetTrigger(name); }
    void ResetTriggerByName(std::string name) { ResetTrigger(name); }
    void SetBoolTrue(std::string name) { SetBool(name, true); }
    void SetBoolFalse(std::string name) { SetBool(name, false); }
    void PlayByName(std::string name) { Play(name); }

    void StepGraph(float deltaTime);
    void SamplePose();
    void EnsureGraph() const;
    void Restart() const;
    void ApplyParameterDefaults() const;
    const AnimatorState* StateAt(int index) const;
    float LengthOf(int index) const;
    float Normalized(const Playing& p) const;
    AnimatorStateInfo InfoOf(const Playing& p) const;
    void Advance(Playing& p, float deltaTime, uint64_t generation);
    void DeliverEvents(int state, float from, float to, uint64_t generation);
    void Deliver(const AnimationEvent& event);
    void CallOnObject(const AnimationEvent& event);
    /// A condition's parameters, found once: null where the animator has none of that kind.
    struct ConditionSlots {
        const AnimatorCondition* condition = nullptr;
        bool* boolValue = nullptr;
        bool* trigger = nullptr;
        int* intValue = nullptr;
        float* floatValue = nullptr;
    };
    /// A transition with its states as indices (the first state of a name, -1 for none).
    struct CompiledTransition {
        const AnimatorTransition* transition = nullptr;
        bool anyState = false;
        int from = -1;
        int to = -1;
        std::vector<ConditionSlots> conditions;
    };
    /// The played graph with its names looked up: per state the first state of its name and
    /// its length (under the override), and the transitions. Made again when the graph, the
    /// override or the parameters change.
    struct Compiled {
        const AnimatorController* graph = nullptr;
        uint64_t graphRevision = 0;
        const AnimatorOverrideController* overrides = nullptr;
        uint64_t overrideRevision = 0;
        uint64_t parameters = 0;
        std::vector<int> sameName;
        std::vector<float> lengths;
        std::vector<CompiledTransition> transitions;
        /// Some state has a clip: the pose is sampled.
        bool moves = false;
    };
    const Compiled& Names() const;

    bool TryTransitions(float previousTime);
    bool MayFire(const CompiledTransition& t, float previousTime) const;
    bool Holds(const ConditionSlots& c) const;
    void Fire(const CompiledTransition& t);
    void Enter(int state);
    /// Parameters were added or forgotten: looked-up slots are stale.
    void ParametersChanged() const { ++_parameterGeneration; }

    mutable std::map<std::string, bool, std::less<>> _bools;
    mutable std::map<std::string, int, std::less<>> _ints;
    mutable std::map<std::string, float, std::less<>> _floats;
    mutable std::map<std::string, bool, std::less<>> _triggers;
    float _speed = 1.0f;
    bool _keepAnimatorStateOnDisable = false;
    AssetRef<AnimatorController> _controller;
    AssetRef<AnimatorOverrideController> _overrideController;

    // The graph being played and where it is; mutable so readers can start it lazily.
    mutable Ref<AnimatorController> _graph;
    mutable bool _graphBound = false;
    mutable Playing _current;
    mutable Playing _next;
    mutable bool _inTransition = false;
    mutable float _transitionTime = 0.0f;
    mutable float _transitionDuration = 0.0f;
    mutable bool _pendingEntry = false;
    mutable uint64_t _generation = 0;
    mutable uint64_t _parameterGeneration = 1;
    mutable Compiled _names;
    std::unique_ptr<AnimatorPose> _pose;
};

}  // namespace engine
