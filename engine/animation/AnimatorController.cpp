/*
 * Builds state graphs as flat lists in which states and parameters refer to one another by name,
 * and checks those names after a load. A state must exist before an event or a clip can be
 * attached to it, while transitions and the default state may name states that come later.
 * Successful changes move the revision on, so a player's cached lookups can be dropped. Two
 * factories chain the builder calls into ready graphs owned by the content store.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/serialization/Register.h"

#include <algorithm>

namespace engine {

ENGINE_ASSET(AnimatorController);

// Takes the first match in list order, so of two states with the same name only the earlier can be
// reached by name.
int AnimatorController::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::DefaultStateIndex() const {
    if (_states.empty()) return -1;
    int i = StateIndex(_defaultState);
    // A name that matches no state falls back to the first one: with states "A" and "B" and the
    // default "C", the lookup gives -1 and the result is 0.
    return i >= 0 ? i : 0;
}

AnimatorController& AnimatorController::AddParameter(std::string name, AnimatorParameterType type) {
    ++_revision;
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = type;
    _parameters.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddState(std::string name, float length, bool loop) {
    ++_revision;
    AnimatorState s;
    s.name = std::move(name);
    s.length = length;
    s.loop = loop;
    _states.push_back(std::move(s));
    return *this;
}

// An unknown state is logged and leaves the graph and its revision untouched, but the chain still
// goes on.
AnimatorController& AnimatorController::AddEvent(std::string_view state, AnimationEvent event) {
    int i = StateIndex(state);
    if (i < 0) {
        Log::Error("Animator controller '{}': no state '{}' for the event '{}'", name(), state, event.function);
        return *this;
    }
    ++_revision;
    auto& events = _states[static_cast<size_t>(i)].events;
    events.push_back(std::move(event));
    // Sorting after each insertion keeps the list ascending by time. Being stable, it leaves
    // events at the same time in the order they were added: 0.5, 0.2, 0.5 becomes 0.2, then the
    // first 0.5, then the second.
    std::stable_sort(events.begin(), events.end(), [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return *this;
}

AnimatorController& AnimatorController::SetClip(std::string_view state, AnimationClip* clip) {
    int i = StateIndex(state);
    if (i < 0) {
        Log::Error("Animator controller '{}': no state '{}' for a clip", name(), state);
        return *this;
    }
    // Bumped only once the state is found, so a failed call does not make players look everything
    // up again.
    ++_revision;
    _states[static_cast<size_t>(i)].clip = clip;
    return *this;
}

// Neither end is looked up here, which lets a transition be added before its states.
AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
    ++_revision;
    _transitions.push_back(std::move(transition));
    return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string name) {
    ++_revision;
    _defaultState = std::move(name);
    return *this;
}

// Loaded lists do not pass through the builder methods, so the event order is restored and the
// names are checked here. Problems are only logged; the graph is kept as it was read.
void AnimatorController::OnLoad() {
    ++_revision;
    std::string label = Key().empty() ? name() : Key();
    for (auto& s : _states) {
        std::stable_sort(s.events.begin(), s.events.end(), [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    // An empty name is no error, since the default then falls to the first state.
    if (!_defaultState.empty() && StateIndex(_defaultState) < 0)
        Log::Error("Animator controller '{}': no default state '{}'", label, _defaultState);
    for (const auto& t : _transitions) {
        // The any-state name is accepted only as a source; as a target it is looked up like an
        // ordinary state.
        if (t.from != AnimatorTransition::kAnyState && StateIndex(t.from) < 0)
            Log::Error("Animator controller '{}': a transition leaves the unknown state '{}'", label, t.from);
        if (StateIndex(t.to) < 0) Log::Error("Animator controller '{}': a transition enters the unknown state '{}'", label, t.to);
        if (t.conditions.empty() && !t.hasExitTime)
            Log::Error("Animator controller '{}': the transition '{}' to '{}' has neither a condition nor an exit time; it never fires",
                       label, t.from, t.to);
    }
}

namespace {

// The threshold of 0 is a filler, as If and IfNot do not compare with it. With no exit time the
// move need not wait for the source state to finish, and the default duration of 0 leaves no
// blend.
AnimatorTransition When(std::string from, std::string to, std::string parameter, AnimatorConditionMode mode) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.conditions.push_back({std::move(parameter), mode, 0.0f});
    return t;
}

// Has no conditions, so the exit time alone fires it: 1.0 is the end of the first play.
AnimatorTransition AtEnd(std::string from, std::string to) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.hasExitTime = true;
    t.exitTime = 1.0f;
    return t;
}

}  // namespace

AnimatorController* AnimatorController::MakeShowHide(float showSeconds, float hideSeconds, std::string name) {
    auto* c = ContentStore::Instance().CreateAsset<AnimatorController>(std::move(name));
    using M = AnimatorConditionMode;
    // "Show" defaults to false, so a new graph rests in "Init". If it is set and then cleared
    // before showSeconds have passed, the path is "Init", "Showing", "Hiding", without visiting
    // "Idle".
    c->AddParameter("Show", AnimatorParameterType::Bool)
        .AddState("Init", 1.0f, true)
        .AddState("Showing", showSeconds)
        .AddState("Idle", 1.0f, true)
        .AddState("Hiding", hideSeconds)
        .SetDefaultState("Init")
        .AddTransition(When("Init", "Showing", "Show", M::If))
        .AddTransition(AtEnd("Showing", "Idle"))
        .AddTransition(When("Showing", "Hiding", "Show", M::IfNot))
        .AddTransition(When("Idle", "Hiding", "Show", M::IfNot))
        .AddTransition(AtEnd("Hiding", "Init"))
        .AddTransition(When("Hiding", "Showing", "Show", M::If));
    return c;
}

AnimatorController* AnimatorController::MakeEnterExit(float enterSeconds, float exitSeconds, float pingSeconds,
                                                     std::string name) {
    auto* c = ContentStore::Instance().CreateAsset<AnimatorController>(std::move(name));
    using M = AnimatorConditionMode;
    // "Ping" names both a parameter and a state, which live in separate lists and do not clash.
    // "Enter" is tested only in "Init", so no transition answers it while "Exiting" plays.
    c->AddParameter("Enter", AnimatorParameterType::Trigger)
        .AddParameter("Exit", AnimatorParameterType::Trigger)
        .AddParameter("Ping", AnimatorParameterType::Trigger)
        .AddState("Init", 1.0f, true)
        .AddState("Entering", enterSeconds)
        .AddState("Idle", 1.0f, true)
        .AddState("Exiting", exitSeconds)
        .AddState("Ping", pingSeconds)
        .SetDefaultState("Init")
        .AddTransition(When("Init", "Entering", "Enter", M::If))
        .AddTransition(When("Entering", "Exiting", "Exit", M::If))
        .AddTransition(AtEnd("Entering", "Idle"))
        .AddTransition(When("Idle", "Exiting", "Exit", M::If))
        .AddTransition(When("Idle", "Ping", "Ping", M::If))
        .AddTransition(When("Ping", "Exiting", "Exit", M::If))
        .AddTransition(AtEnd("Ping", "Idle"))
        .AddTransition(AtEnd("Exiting", "Init"));
    return c;
}

}  // namespace engine
