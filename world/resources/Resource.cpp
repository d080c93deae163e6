/*
 * Keeps a spendable amount within its bounds by passing its writes through Clamped; Reset, Add and
 * a successful Use then announce the change, while Start and SetCurrent stay silent.
 */
#include "world/resources/Resource.h"

#include "engine/serialization/Register.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(Resource);

int Resource::Clamped(int value) const { return std::clamp(value, 0, std::max(0, _max)); }

void Resource::SetCurrent(int value) { _current = Clamped(value); }

void Resource::Start() { _current = Clamped(_starting); }

void Resource::Reset() {
    _current = Clamped(_starting);
    Changed.Raise();
}

void Resource::Add(int amount) {
    _current = Clamped(_current + amount);
    Changed.Raise();
}

// All or nothing: with 2 left, asking for 3 raises NotEnough and leaves the 2.
void Resource::Use(int amount) {
    if (_current < amount) {
        NotEnough.Raise();
        return;
    }
    _current = Clamped(_current - amount);
    Changed.Raise();
}

void Resource::SetActive() {
    _active = this;
    Set.Raise(this);
}

}  // namespace game
