/*
 * Runs a state graph over named parameters and turns its position into events and child poses.
 * Reads and steps go through EnsureGraph, which binds the wanted graph lazily; Names then caches
 * indices, lengths and parameter pointers for it. A step advances the playing states, delivers the
 * events they passed, tries transitions, and last hands states and blend weight to the pose.
 * Handlers run in the middle of this and may change the graph position, so whatever moves it by
 * other means than time raises _generation, and the step stops when that number differs from the
 * one it began with.
 */
#include "engine/animation/Animator.h"

#include "engine/Log.h"
#include "engine/animation/internal/AnimatorPose.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/internal/TypeRegistry.h"
#include "engine/serialization/Register.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

namespace engine {

ENGINE_COMPONENT(Animator);

// Constructor and destructor are defined here because _pose is a unique_ptr to a type the header
// only forward-declares; destroying it needs the full AnimatorPose.
Animator::Animator() = default;

Animator::~Animator() = default;

namespace {

// The maps compare with std::less<>, so a string_view is looked up without building a std::string.
// A missing name gives the fallback and is not inserted.
template <class Map, class V>
V Lookup(const Map& map, std::string_view name, V fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}

std::vector<Animator*>& LiveAnimators() {
    // A function-local static is built on first use, so it does not depend on the initialisation
    // order of other files.
    static std::vector<Animator*> live;
    return live;
}

}  // namespace

// Parameters

namespace {

// Sets a parameter; true when it was not there before.
template <class Map, class V>
bool Store(Map& map, std::string_view name, V value) {
    // An existing value is overwritten in place, so the pointers Names keeps to it stay valid and
    // nothing need be looked up again. Only a new name returns true, because a compiled condition
    // may hold null for it.
    auto it = map.find(name);
    if (it != map.end()) {
        it->second = value;
        return false;
    }
    map.emplace(std::string(name), value);
    return true;
}

}  // namespace

void Animator::SetBool(std::string_view name, bool value) {
    if (Store(_bools, name, value)) ParametersChanged();
}
bool Animator::GetBool(std::string_view name) const { return Lookup(_bools, name, false); }
void Animator::SetInteger(std::string_view name, int value) {
    if (Store(_ints, name, value)) ParametersChanged();
}
int Animator::GetInteger(std::string_view name) const { return Lookup(_ints, name, 0); }
void Animator::SetFloat(std::string_view name, float value) {
    if (Store(_floats, name, value)) ParametersChanged();
}
float Animator::GetFloat(std::string_view name) const { return Lookup(_floats, name, 0.0f); }
void Animator::SetTrigger(std::string_view name) {
    if (Store(_triggers, name, true)) ParametersChanged();
}
// Resetting an unknown trigger creates it as false, so HasParameter finds it afterwards.
void Animator::ResetTrigger(std::string_view name) {
    if (Store(_triggers, name, false)) ParametersChanged();
}
bool Animator::IsTriggerSet(std::string_view name) const { return Lookup(_triggers, name, false); }

bool Animator::HasParameter(std::string_view name) const {
    // Binding the graph adds its declared parameters, so this must come before the maps are
    // searched.
    EnsureGraph();
    return _bools.count(name) || _ints.count(name) || _floats.count(name) || _triggers.count(name);
}

// Fills in only what is absent: try_emplace leaves a value set before the graph was bound, so an
// int set to 3 early stays 3 even if its default is 0.
void Animator::ApplyParameterDefaults() const {
    AnimatorController* graph = _graph.Get();
    if (!graph) return;
    ParametersChanged();
    for (const auto& p : graph->parameters()) {
        switch (p.type) {
            case AnimatorParameterType::Bool: _bools.try_emplace(p.name, p.defaultBool); break;
            case AnimatorParameterType::Int: _ints.try_emplace(p.name, p.defaultInt); break;
            case AnimatorParameterType::Float: _floats.try_emplace(p.name, p.defaultFloat); break;
            case AnimatorParameterType::Trigger: _triggers.try_emplace(p.name, false); break;
        }
    }
}

// The graph

void Animator::SetController(AnimatorController* controller) { _controller = controller; }

void Animator::SetOverrideController(AnimatorOverrideController* overrideController) {
    _overrideController = overrideController;
}

AnimatorController* Animator::runtimeController() const {
    if (AnimatorOverrideController* o = _overrideController.Get(); o && o->controller()) return o->controller();
    return _controller.Get();
}

// The controller setters only store a reference; the switch happens here, on the next read or
// step. Comparing graphs, not overrides, lets two overrides of one graph swap without a restart.
// _graphBound tells "bound to no graph" from "not bound yet", and clearing it forces a restart on
// the same graph.
void Animator::EnsureGraph() const {
    AnimatorController* wanted = runtimeController();
    if (_graphBound && wanted == _graph.Get()) return;
    _graph = wanted;
    _graphBound = true;
    Restart();
}

void Animator::Restart() const {
    ++_generation;
    AnimatorController* graph = _graph.Get();
    _current = {graph ? graph->DefaultStateIndex() : -1, 0.0f};
    _next = {};
    _inTransition = false;
    _transitionTime = _transitionDuration = 0.0f;
    // Const readers can get here, so no handler is called; the entry is only noted, and StepGraph
    // raises it on its next run.
    _pendingEntry = _current.state >= 0;
    ApplyParameterDefaults();
}

const AnimatorState* Animator::StateAt(int index) const {
    AnimatorController* graph = _graph.Get();
    if (!graph || index < 0 || index >= static_cast<int>(graph->states().size())) return nullptr;
    return &graph->states()[static_cast<size_t>(index)];
}

float Animator::LengthOf(int index) const {
    const Compiled& names = Names();
    if (index < 0 || index >= static_cast<int>(names.lengths.size())) return 0.0f;
    return names.lengths[static_cast<size_t>(index)];
}

const Animator::Compiled& Animator::Names() const {
    const AnimatorController* graph = _graph.Get();
    const AnimatorOverrideController* o = _overrideController.Get();
    if (o && o->controller() != graph) o = nullptr;  // an override of another graph changes nothing
    Compiled& c = _names;
    // The cache holds while graph, override, both revisions and the parameter generation all
    // match. A new Compiled has generation 0 and the animator's counter starts at 1, so an
    // unfilled cache cannot match.
    if (c.graph == graph && graph && c.graphRevision == graph->Revision() && c.overrides == o &&
        (!o || c.overrideRevision == o->Revision()) && c.parameters == _parameterGeneration) {
        return c;
    }
    c = Compiled{};
    c.graph = graph;
    c.overrides = o;
    c.parameters = _parameterGeneration;
    if (!graph) return c;
    c.graphRevision = graph->Revision();
    c.overrideRevision = o ? o->Revision() : 0;
    const auto& states = graph->states();
    for (const AnimatorState& state : states) {
        c.moves = c.moves || state.clip.Get();
        // States sharing a name map to the first of them, the index transitions resolve to as
        // well, so such states share their outgoing transitions.
        c.sameName.push_back(graph->StateIndex(state.name));
        std::optional<float> overridden = o ? o->LengthOf(state.name) : std::nullopt;
        c.lengths.push_back(overridden ? *overridden : state.length);
    }
    // Pointers to std::map elements survive later insertions; they die when OnDisable clears the
    // maps, which also raises the parameter generation.
    auto slot = [](auto& map, const std::string& name) {
        auto it = map.find(name);
        return it == map.end() ? nullptr : &it->second;
    };
    for (const AnimatorTransition& t : graph->transitions()) {
        CompiledTransition compiled;
        compiled.transition = &t;
        compiled.anyState = t.from == AnimatorTransition::kAnyState;
        compiled.from = compiled.anyState ? -1 : graph->StateIndex(t.from);
        compiled.to = graph->StateIndex(t.to);
        for (const AnimatorCondition& condition : t.conditions) {
            compiled.conditions.push_back({&condition, slot(_bools, condition.parameter), slot(_triggers, condition.parameter),
                                           slot(_ints, condition.parameter), slot(_floats, condition.parameter)});
        }
        c.transitions.push_back(std::move(compiled));
    }
    return c;
}

// The result is not wrapped: 5 seconds into a looping state of length 2 gives 2.5, so the whole
// part counts finished loops.
float Animator::Normalized(const Playing& p) const {
    float length = LengthOf(p.state);
    // A state without length is over as soon as it is entered.
    return length > 0.0f ? p.time / length : 1.0f;
}

AnimatorStateInfo Animator::InfoOf(const Playing& p) const {
    const AnimatorState* s = StateAt(p.state);
    if (!s) return {};
    return {s->name, Normalized(p), LengthOf(p.state), s->loop, s->speed};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer != 0) return {};
    EnsureGraph();
    return InfoOf(_current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer != 0) return {};
    EnsureGraph();
    return _inTransition ? InfoOf(_next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    EnsureGraph();
    return layer == 0 && _inTransition;
}

bool Animator::HasState(int layer, std::string_view stateName) const {
    EnsureGraph();
    AnimatorController* graph = _graph.Get();
    return layer == 0 && graph && graph->StateIndex(stateName) >= 0;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    EnsureGraph();
    AnimatorController* graph = _graph.Get();
    int index = graph && layer == 0 ? graph->StateIndex(stateName) : -1;
    if (index < 0) {
        Log::Error("Animator on '{}': no state '{}' to play", gameObject() ? gameObject()->Path() : std::string(), stateName);
        return;
    }
    // Raised before anything else so that a step which called this through a handler stops.
    // Clearing _pendingEntry drops the default state's unraised entry. Enter comes last, so
    // handlers already see the new state. With normalizedTime 0.5 and a length of 2, the state
    // starts at 1 second.
    ++_generation;
    _inTransition = false;
    _next = {};
    _pendingEntry = false;
    _current = {index, normalizedTime * LengthOf(index)};
    Enter(index);
}

Subscription Animator::OnStateEntered(std::string stateName, std::function<void()> handler) {
    return stateEntered.Subscribe([stateName = std::move(stateName), handler = std::move(handler)](const std::string& entered) {
        if (entered == stateName) handler();
    });
}

// Stepping

void Animator::Step(float deltaTime) {
    // Handlers run by StepGraph may disable or destroy this animator, so both are checked again
    // before posing.
    Ref<Animator> self(this);
    StepGraph(deltaTime);
    if (self && isActiveAndEnabled()) SamplePose();
}

void Animator::SamplePose() {
    AnimatorController* graph = _graph.Get();
    if (!graph || _current.state < 0 || !Names().moves) return;
    if (!_pose) _pose = std::make_unique<AnimatorPose>();
    const PlayedState from{_current.state, Normalized(_current)};
    PlayedState to;
    float weight = 0.0f;
    if (_inTransition) {
        to = {_next.state, Normalized(_next)};
        // The weight is the share of the transition already run: 0.125 of 0.5 seconds gives 0.25.
        weight = _transitionDuration > 0.0f ? std::clamp(_transitionTime / _transitionDuration, 0.0f, 1.0f) : 1.0f;
    }
    _pose->Apply(*transform(), *graph, from, to, weight);
}

void Animator::StepGraph(float deltaTime) {
    EnsureGraph();
    if (_current.state < 0) return;
    // Taken after EnsureGraph, whose restart raises the counter too and would otherwise end this
    // step.
    uint64_t generation = _generation;
    if (_pendingEntry) {
        // Like any state entered in a step, the starting state moves from the next one.
        _pendingEntry = false;
        Enter(_current.state);
        // No time has passed, so previous and current time are equal and a looping state with a
        // length cannot cross an exit time here.
        if (generation == _generation) TryTransitions(_current.time);
        return;
    }
    float previous = _current.time;
    Advance(_current, deltaTime, generation);
    if (generation != _generation) return;
    // Both states advance and deliver events during a transition, and no other transition is
    // tried. With duration 0.25 and steps of 0.1 it ends on the third step; the target keeps the
    // time it has gathered and is not entered again, since Fire did that.
    if (_inTransition) {
        Advance(_next, deltaTime, generation);
        if (generation != _generation) return;
        _transitionTime += deltaTime;
        if (_transitionTime >= _transitionDuration) {
            _current = _next;
            _next = {};
            _inTransition = false;
        }
        return;
    }
    TryTransitions(previous);
}

void Animator::Advance(Playing& p, float deltaTime, uint64_t generation) {
    const AnimatorState* s = StateAt(p.state);
    if (!s) return;
    float from = p.time;
    // The time is stored before events go out, so a handler asking for the state info sees the new
    // time.
    p.time += deltaTime * s->speed;
    DeliverEvents(p.state, from, p.time, generation);
}

// The span includes its start and excludes its end, so an event exactly at the end waits for the
// next step instead of firing twice. For a loop of length 1 going from 0.9 to 1.2, loops 0 and 1
// are checked, and an event at 0.1 is due at 1.1. Standing still or running backwards delivers
// nothing.
void Animator::DeliverEvents(int state, float from, float to, uint64_t generation) {
    const AnimatorState* s = StateAt(state);
    if (!s || s->events.empty() || to <= from) return;
    float length = LengthOf(state);
    bool loops = s->loop && length > 0.0f;
    int firstLoop = loops ? static_cast<int>(std::floor(from / length)) : 0;
    int lastLoop = loops ? static_cast<int>(std::floor(to / length)) : 0;
    auto due = [&](const AnimationEvent& e, int loop) {
        float at = static_cast<float>(loop) * (loops ? length : 0.0f) + e.time;
        return at >= from && at < to;
    };
    bool any = false;
    for (int loop = firstLoop; loop <= lastLoop && !any; ++loop) {
        any = std::any_of(s->events.begin(), s->events.end(), [&](const AnimationEvent& e) { return due(e, loop); });
    }
    if (!any) return;  // most frames: nothing to copy
    std::vector<AnimationEvent> events = s->events;  // a receiver may rebuild the graph
    for (int loop = firstLoop; loop <= lastLoop; ++loop) {
        for (const auto& e : events) {
            if (!due(e, loop)) continue;
            Deliver(e);
            // The handler moved the graph, so the remaining events belong to a position already
            // left.
            if (generation != _generation) return;
        }
    }
}

void Animator::Deliver(const AnimationEvent& event) {
    Ref<Animator> self(this);
    animationEvent.Raise(event.function);
    if (!self) return;
    onAnimationEvent.Invoke(event.function);
    if (!self) return;
    CallOnObject(event);
}

void Animator::CallOnObject(const AnimationEvent& event) {
    if (event.function.empty()) return;
    std::vector<Ref<Component>> components;
    // Held as Refs in a list of their own, because a called method may add or remove components
    // during the walk.
    for (const auto& c : gameObject()->Components()) components.emplace_back(c.get());
    for (auto& ref : components) {
        Component* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        const TypeInfo* type = TypeRegistry::Of(*c);
        const MethodInfo* method = type ? type->FindMethod(event.function) : nullptr;
        // Components without the method are passed over silently; each active one that has it is
        // called, with the event field matching its parameter type.
        if (!method) continue;
        if (method->parameters == typeid(std::tuple<>)) {
            std::tuple<> none;
            method->callWithTuple(*c, &none);
        } else if (method->parameters == typeid(std::tuple<int>)) {
            std::tuple<int> args(event.intParameter);
            method->callWithTuple(*c, &args);
        } else if (method->parameters == typeid(std::tuple<float>)) {
            std::tuple<float> args(event.floatParameter);
            method->callWithTuple(*c, &args);
        } else if (method->parameters == typeid(std::tuple<std::string>)) {
            std::tuple<std::string> args(event.stringParameter);
            method->callWithTuple(*c, &args);
        } else {
            Log::Error("Animation event '{}' on '{}': {}.{} takes arguments an animation event cannot pass", event.function,
                       gameObject()->Path(), type->name, event.function);
        }
    }
}

// A missing parameter reads as false and 0, so IfNot holds for it, as does Less with threshold 1.
// If a name is both int and float, the int is compared.
bool Animator::Holds(const ConditionSlots& c) const {
    const bool isTrue = (c.boolValue && *c.boolValue) || (c.trigger && *c.trigger);
    auto number = [&]() -> float {
        if (c.intValue) return static_cast<float>(*c.intValue);
        return c.floatValue ? *c.floatValue : 0.0f;
    };
    const float threshold = c.condition->threshold;
    switch (c.condition->mode) {
        case AnimatorConditionMode::If: return isTrue;
        case AnimatorConditionMode::IfNot: return !isTrue;
        case AnimatorConditionMode::Greater: return number() > threshold;
        case AnimatorConditionMode::Less: return number() < threshold;
        case AnimatorConditionMode::Equals: return number() == threshold;
        case AnimatorConditionMode::NotEqual: return number() != threshold;
    }
    return false;
}

bool Animator::MayFire(const CompiledTransition& compiled, float previousTime) const {
    for (const auto& c : compiled.conditions) {
        if (!Holds(c)) return false;
    }
    const AnimatorTransition& t = *compiled.transition;
    // Without an exit time, a transition needs at least one condition, or it would fire at once.
    if (!t.hasExitTime) return !t.conditions.empty();
    float length = LengthOf(_current.state);
    if (length <= 0.0f) return true;
    float before = previousTime / length;
    float now = _current.time / length;
    const AnimatorState* s = StateAt(_current.state);
    // Without looping, the transition stays open once the exit time has passed, so its conditions
    // may come true later. A looping state with an exit time of 1 or more offers it just once: 2.0
    // is taken only by the step that crosses it.
    if (!s->loop || t.exitTime >= 1.0f) return now >= t.exitTime && (!s->loop || before < t.exitTime);
    // A looping state offers its exit time once per loop.
    float crossing = std::floor(now - t.exitTime) + t.exitTime;
    // The crossing is the latest exit point not after now. For exit time 0.75 and a step from 1.7
    // to 1.8 it is 1.75, which lies inside the step; from 1.8 to 1.9 it is still 1.75, already
    // behind.
    return crossing >= 0.0f && crossing > before && crossing <= now;
}

bool Animator::TryTransitions(float previousTime) {
    if (!_graph.Get()) return false;
    const Compiled& names = Names();
    const int current = names.sameName[static_cast<size_t>(_current.state)];
    // Pass 0 tries any-state transitions, pass 1 those leaving the current state; the first that
    // may fire ends the search.
    for (int pass = 0; pass < 2; ++pass) {
        for (const CompiledTransition& t : names.transitions) {
            if (t.anyState != (pass == 0)) continue;
            if (!t.anyState && t.from != current) continue;
            if (t.anyState && t.to == current && !t.transition->canTransitionToSelf) continue;
            if (t.to < 0 || !MayFire(t, previousTime)) continue;
            // Copied: firing enters a state whose handlers may change the graph.
            CompiledTransition firing = t;
            Fire(firing);
            return true;
        }
    }
    return false;
}

void Animator::Fire(const CompiledTransition& compiled) {
    for (const auto& c : compiled.conditions) {
        // Only If conditions use up a trigger, and only when their transition fires; one blocked
        // by another condition leaves it set.
        if (c.condition->mode == AnimatorConditionMode::If && c.trigger && *c.trigger) *c.trigger = false;
    }
    const AnimatorTransition& t = *compiled.transition;
    int target = compiled.to;
    ++_generation;
    // Without a duration the target replaces the current state at once, and no transition is
    // marked as running.
    if (t.duration <= 0.0f) {
        _current = {target, 0.0f};
    } else {
        _next = {target, 0.0f};
        _inTransition = true;
        _transitionTime = 0.0f;
        _transitionDuration = t.duration;
    }
    Enter(target);
}

void Animator::Enter(int state) {
    if (const AnimatorState* s = StateAt(state)) stateEntered.Raise(s->name);
}

// Lifecycle

void Animator::OnEnable() {
    LiveAnimators().push_back(this);
    if (_pose) _pose->Forget();
    // When state is kept, an already bound graph goes on from its old state and time; otherwise
    // unbinding makes EnsureGraph restart it and add the defaults again.
    if (!_keepAnimatorStateOnDisable || !_graphBound) {
        _graphBound = false;
        EnsureGraph();
    }
}

void Animator::OnDisable() {
    std::erase(LiveAnimators(), this);
    if (_keepAnimatorStateOnDisable) return;
    _bools.clear();
    _ints.clear();
    _floats.clear();
    _triggers.clear();
    // Clearing the maps leaves the compiled conditions pointing at destroyed values, so they must
    // be looked up again before use.
    ParametersChanged();
}

const std::vector<Animator*>& Animator::Live() { return LiveAnimators(); }

}  // namespace engine
