/*
 * Reports the player's crossings and switches the section's props, as two separate halves. The
 * trigger methods only raise events and leave _isActive alone; it changes when a listener or
 * another caller runs Activate or Reset. Start must have gathered the props by then, or there is
 * nothing to switch.
 */
#include "flow/kits/runner/RunnerSection.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"
#include "flow/kits/runner/IActivate.h"
#include "world/character/Movement.h"
#include "world/character/Player.h"

namespace game {

ENGINE_COMPONENT(RunnerSection);

void RunnerSection::Start() {
    // Emptied first, so a second Start does not list a prop twice.
    _activatables.clear();
    _resetables.clear();
    for (engine::Component* c : gameObject()->GetComponentsInChildren<engine::Component>()) {
        if (dynamic_cast<IActivate*>(c)) _activatables.emplace_back(c);
        // The section is itself an IReset on the searched object, so it is left out of its own
        // list. A prop with both interfaces lands in both lists.
        if (dynamic_cast<IReset*>(c) && c != this) _resetables.emplace_back(c);
    }
}

bool RunnerSection::IsPlayer(const engine::Collider& other) {
    return other.gameObject()->GetComponent<Player>() != nullptr;
}

void RunnerSection::OnTriggerEnter(engine::Collider& other) {
    if (!_isActive && IsPlayer(other)) ActivateSection.Raise(this);
}

void RunnerSection::OnTriggerExit(engine::Collider& other) {
    if (_isActive && IsPlayer(other)) ResetSection.Raise(this);
}

void RunnerSection::Activate() {
    if (_isActive) return;
    // Set before the props run, so a prop that calls back into Activate returns at once.
    _isActive = true;
    for (const auto& ref : _activatables) {
        if (auto* prop = dynamic_cast<IActivate*>(ref.Get())) prop->Activate();
    }
}

void RunnerSection::Reset() {
    if (!_isActive) return;
    _isActive = false;
    for (const auto& ref : _resetables) {
        // The cast of an empty reference gives null, which skips a destroyed prop.
        if (auto* prop = dynamic_cast<IReset*>(ref.Get())) prop->Reset();
    }
}

}  // namespace game
