/*
 * Keeps one modifier per source handle and rebuilds the clamped sum whenever an entry is added or
 * removed. Sources of -0.5 and -0.4 sum to -0.9, which is held at -0.7, so Value() gives 0.3.
 */
#include "world/character/ModifiedStat.h"

#include <algorithm>

namespace game {

namespace {

// A null source maps to the default handle, so all null sources share a single entry.
engine::ObjectHandle HandleOf(const engine::Object* source) { return source ? source->Handle() : engine::ObjectHandle{}; }

}  // namespace

bool ModifiedStat::Add(const engine::Object* source, const Modifier& modifier) {
    if (Has(source)) return false;
    _modifiers.emplace_back(HandleOf(source), modifier);
    Recompute();
    return true;
}

void ModifiedStat::Remove(const engine::Object* source) { Remove(HandleOf(source)); }

void ModifiedStat::Remove(engine::ObjectHandle source) {
    std::erase_if(_modifiers, [&](const auto& entry) { return entry.first == source; });
    Recompute();
}

void ModifiedStat::Reset() {
    _modifiers.clear();
    _totalModifiers = 0.0f;
}

bool ModifiedStat::Has(const engine::Object* source) const {
    engine::ObjectHandle handle = HandleOf(source);
    return std::any_of(_modifiers.begin(), _modifiers.end(), [&](const auto& entry) { return entry.first == handle; });
}

// Summing afresh matters because the clamp loses information: subtracting a removed value from a
// clamped total would give a wrong result.
void ModifiedStat::Recompute() {
    float sum = 0.0f;
    for (const auto& entry : _modifiers) sum += entry.second.Value();
    // A bound authored below the floor would make the clamp meaningless; the floor wins.
    _totalModifiers = std::clamp(sum, kMinModifier, std::max(_maxModifier, kMinModifier));
}

}  // namespace game
