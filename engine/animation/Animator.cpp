#include "engine/animation/Animator.h"

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/internal/TypeRegistry.h"
#include "engine/serialization/Register.h"

#include <cmath>
#include <tuple>

namespace engine {

ENGINE_COMPONENT(Animator);

namespace {

template <class Map, class V>
V Lookup(const Map& map, std::string_view name, V fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}

std::vector<Animator*>& LiveAnimators() {
    static std::vector<Animator*> live;
    return live;
}

}  // namespace

// Parameters

void Animator::SetBool(std::string_view name, bool value) { _bools[std::string(name)] = value; }
bool Animator::GetBool(std::string_view name) const { return Lookup(_bools, name, false); }
void Animator::SetInteger(std::string_view name, int value) { _ints[std::string(name)] = value; }
int Animator::GetInteger(std::string_view name) const { return Lookup(_ints, name, 0); }
void Animator::SetFloat(std::string_view name, float value) { _floats[std::string(name)] = value; }
float Animator::GetFloat(std::string_view name) const { return Lookup(_floats, name, 0.0f); }
void Animator::SetTrigger(std::string_view name) { _triggers[std::string(name)] = true; }
void Animator::ResetTrigger(std::string_view name) { _triggers[std::string(name)] = false; }
bool Animator::IsTriggerSet(std::string_view name) const { return Lookup(_triggers, name, false); }

bool Animator::HasParameter(std::string_view name) const {
    EnsureGraph();
    return _bools.count(name) || _ints.count(name) || _floats.count(name) || _triggers.count(name);
}

void Animator::ApplyParameterDefaults() const {
    AnimatorController* graph = _graph.Get();
    if (!graph) return;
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
    _pendingEntry = _current.state >= 0;
    ApplyParameterDefaults();
}

const AnimatorState* Animator::StateAt(int index) const {
    AnimatorController* graph = _graph.Get();
    if (!graph || index < 0 || index >= static_cast<int>(graph->states().size())) return nullptr;
    return &graph->states()[static_cast<size_t>(index)];
}

float Animator::LengthOf(int index) const {
    const AnimatorState* s = StateAt(index);
    if (!s) return 0.0f;
    if (AnimatorOverrideController* o = _overrideController.Get(); o && o->controller() == _graph.Get()) {
        if (auto length = o->LengthOf(s->name)) return *length;
    }
    return s->length;
}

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
    EnsureGraph();
    if (_current.state < 0) return;
    uint64_t generation = _generation;
    if (_pendingEntry) {
        // Like any state entered in a step, the starting state moves from the next one.
        _pendingEntry = false;
        Enter(_current.state);
        if (generation == _generation) TryTransitions(_current.time);
        return;
    }
    float previous = _current.time;
    Advance(_current, deltaTime, generation);
    if (generation != _generation) return;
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
    p.time += deltaTime * s->speed;
    DeliverEvents(p.state, from, p.time, generation);
}

void Animator::DeliverEvents(int state, float from, float to, uint64_t generation) {
    const AnimatorState* s = StateAt(state);
    if (!s || s->events.empty() || to <= from) return;
    float length = LengthOf(state);
    std::vector<AnimationEvent> events = s->events;  // a receiver may rebuild the graph
    bool loops = s->loop && length > 0.0f;
    int firstLoop = loops ? static_cast<int>(std::floor(from / length)) : 0;
    int lastLoop = loops ? static_cast<int>(std::floor(to / length)) : 0;
    for (int loop = firstLoop; loop <= lastLoop; ++loop) {
        for (const auto& e : events) {
            float at = static_cast<float>(loop) * (loops ? length : 0.0f) + e.time;
            if (at < from || at >= to) continue;
            Deliver(e);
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
    for (const auto& c : gameObject()->Components()) components.emplace_back(c.get());
    for (auto& ref : components) {
        Component* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        const TypeInfo* type = TypeRegistry::Of(*c);
        const MethodInfo* method = type ? type->FindMethod(event.function) : nullptr;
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

bool Animator::Holds(const AnimatorCondition& c) const {
    auto number = [&]() -> float {
        if (auto it = _ints.find(c.parameter); it != _ints.end()) return static_cast<float>(it->second);
        return GetFloat(c.parameter);
    };
    switch (c.mode) {
        case AnimatorConditionMode::If: return GetBool(c.parameter) || IsTriggerSet(c.parameter);
        case AnimatorConditionMode::IfNot: return !GetBool(c.parameter) && !IsTriggerSet(c.parameter);
        case AnimatorConditionMode::Greater: return number() > c.threshold;
        case AnimatorConditionMode::Less: return number() < c.threshold;
        case AnimatorConditionMode::Equals: return number() == c.threshold;
        case AnimatorConditionMode::NotEqual: return number() != c.threshold;
    }
    return false;
}

bool Animator::MayFire(const AnimatorTransition& t, float previousTime) const {
    for (const auto& c : t.conditions) {
        if (!Holds(c)) return false;
    }
    if (!t.hasExitTime) return !t.conditions.empty();
    float length = LengthOf(_current.state);
    if (length <= 0.0f) return true;
    float before = previousTime / length;
    float now = _current.time / length;
    const AnimatorState* s = StateAt(_current.state);
    if (!s->loop || t.exitTime >= 1.0f) return now >= t.exitTime && (!s->loop || before < t.exitTime);
    // A looping state offers its exit time once per loop.
    float crossing = std::floor(now - t.exitTime) + t.exitTime;
    return crossing >= 0.0f && crossing > before && crossing <= now;
}

bool Animator::TryTransitions(float previousTime) {
    AnimatorController* graph = _graph.Get();
    if (!graph) return false;
    const std::string& currentName = StateAt(_current.state)->name;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : graph->transitions()) {
            bool any = t.from == AnimatorTransition::kAnyState;
            if (any != (pass == 0)) continue;
            if (!any && t.from != currentName) continue;
            if (any && t.to == currentName && !t.canTransitionToSelf) continue;
            if (graph->StateIndex(t.to) < 0 || !MayFire(t, previousTime)) continue;
            Fire(t);
            return true;
        }
    }
    return false;
}

void Animator::Fire(const AnimatorTransition& t) {
    for (const auto& c : t.conditions) {
        if (c.mode == AnimatorConditionMode::If && IsTriggerSet(c.parameter)) ResetTrigger(c.parameter);
    }
    int target = _graph->StateIndex(t.to);
    ++_generation;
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
}

const std::vector<Animator*>& Animator::Live() { return LiveAnimators(); }

}  // namespace engine
