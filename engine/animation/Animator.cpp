#include "engine/animation/Animator.h"

#include "engine/serialization/TypeRegistry.h"

namespace engine {

ENGINE_COMPONENT(Animator);

namespace {

template <class Map, class V>
V Lookup(const Map& map, std::string_view name, V fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}

}  // namespace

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
    return _bools.count(name) || _ints.count(name) || _floats.count(name) || _triggers.count(name);
}

void Animator::Step(float) {}

namespace {
std::vector<Animator*>& LiveAnimators() {
    static std::vector<Animator*> live;
    return live;
}
}  // namespace

void Animator::OnEnable() { LiveAnimators().push_back(this); }
void Animator::OnDisable() { std::erase(LiveAnimators(), this); }
const std::vector<Animator*>& Animator::Live() { return LiveAnimators(); }

}  // namespace engine
