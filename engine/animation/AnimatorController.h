#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"
#include "engine/serialization/EnumNames.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };
enum class AnimatorConditionMode { If = 0, IfNot = 1, Greater = 2, Less = 3, Equals = 4, NotEqual = 5 };

/// A named moment in a state: delivered to the animator's subscribers and content, and as a
/// call of the method `function` (with the one parameter its type takes: int, float or
/// text) on the components of the animator's object that expose it.
struct AnimationEvent {
    float time = 0.0f;
    std::string function;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;

    template <class F>
    void Fields(F& f) {
        f("time", time);
        f("function", function);
        f("intParameter", intParameter);
        f("floatParameter", floatParameter);
        f("stringParameter", stringParameter);
    }
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;

    template <class F>
    void Fields(F& f) {
        f("name", name);
        f("type", type);
        f("defaultFloat", defaultFloat);
        f("defaultInt", defaultInt);
        f("defaultBool", defaultBool);
    }
};

/// A state of the graph: how long one play of it lasts and whether it loops, and the clip
/// that moves the object's children while it plays (played once over the state's length, again
/// each loop, held at its end otherwise). Children the graph's clips move but this state's
/// clip does not go back to the pose they had when the animator first moved them.
struct AnimatorState {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimationEvent> events;
    AssetRef<AnimationClip> clip;

    template <class F>
    void Fields(F& f) {
        f("name", name);
        f("length", length);
        f("loop", loop);
        f("speed", speed);
        f("events", events);
        f("clip", clip);
    }
};

/// A test of one parameter. If/IfNot read a bool or a trigger; the others compare an int or
/// a float with the threshold.
struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;

    template <class F>
    void Fields(F& f) {
        f("parameter", parameter);
        f("mode", mode);
        f("threshold", threshold);
    }
};

/// A timed move between states, from a state or from any state ("AnyState"). It fires when
/// every condition holds and, with an exit time, once the source state's normalized time
/// has reached exitTime (for a looping state: crossed it in the current loop). Triggers it
/// tested are consumed. It then blends over `duration` seconds.
struct AnimatorTransition {
    static constexpr std::string_view kAnyState = "AnyState";

    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;
    /// For any-state transitions: whether it may fire while the target state is current.
    bool canTransitionToSelf = false;

    template <class F>
    void Fields(F& f) {
        f("from", from);
        f("to", to);
        f("conditions", conditions);
        f("hasExitTime", hasExitTime);
        f("exitTime", exitTime);
        f("duration", duration);
        f("canTransitionToSelf", canTransitionToSelf);
    }
};

/// The authored state graph an Animator plays: parameters with defaults, states with lengths,
/// transitions, and the state it starts in (the first one when not named). Content writes it
/// as an asset:
///   {"type": "AnimatorController", "_parameters": [{"name": "Show", "type": "Bool"}],
///    "_defaultState": "Init", "_states": [{"name": "Init", "length": 1, "loop": true, "clip": "animation/clips/Bob"}, ...],
///    "_transitions": [{"from": "Init", "to": "Showing", "conditions": [{"parameter": "Show"}]}, ...]}
class AnimatorController : public Asset {
public:
    const std::vector<AnimatorParameter>& parameters() const { return _parameters; }
    const std::vector<AnimatorState>& states() const { return _states; }
    const std::vector<AnimatorTransition>& transitions() const { return _transitions; }
    /// Index of the default state, -1 when there are no states.
    int DefaultStateIndex() const;
    /// Index of a state by name, -1 when there is none.
    int StateIndex(std::string_view name) const;
    /// Bumped by every change made through this class (and by a load), so players can keep
    /// what they looked up by name until it moves on.
    uint64_t Revision() const { return _revision; }

    // Building a controller in code.
    AnimatorController& AddParameter(std::string name, AnimatorParameterType type);
    AnimatorController& AddState(std::string name, float length, bool loop = false);
    AnimatorController& AddEvent(std::string_view state, AnimationEvent event);
    AnimatorController& SetClip(std::string_view state, AnimationClip* clip);
    AnimatorController& AddTransition(AnimatorTransition transition);
    AnimatorController& SetDefaultState(std::string name);

    /// A view's graph, made in code: a bool "Show" moves the resting hidden state "Init"
    /// through "Showing" (showSeconds) to the resting shown state "Idle"; clearing it moves
    /// "Idle" through "Hiding" (hideSeconds) back to "Init". A change of mind mid-way turns
    /// straight round. Owned by the content store.
    static AnimatorController* MakeShowHide(float showSeconds, float hideSeconds, std::string name = "ShowHide");
    /// A view element's graph: trigger "Enter" plays "Entering" from "Init" to "Idle",
    /// "Exit" plays "Exiting" back to "Init" (from "Entering", "Idle" or "Ping"), and "Ping"
    /// plays "Ping" once from "Idle".
    static AnimatorController* MakeEnterExit(float enterSeconds, float exitSeconds, float pingSeconds,
                                             std::string name = "EnterExit");

    void OnLoad() override;

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("_parameters", _parameters);
        f("_defaultState", _defaultState);
        f("_states", _states);
        f("_transitions", _transitions);
    }

private:
    uint64_t _revision = 0;
    std::vector<AnimatorParameter> _parameters;
    std::string _defaultState;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
};

template <>
inline constexpr auto kEnumNames<AnimatorParameterType> = std::array<std::string_view, 4>{"Float", "Int", "Bool", "Trigger"};
template <>
inline constexpr auto kEnumNames<AnimatorConditionMode> =
    std::array<std::string_view, 6>{"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};

}  // namespace engine
