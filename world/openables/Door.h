#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

namespace game {

/// An animated door that swings open while the player stands in its trigger volume, unless
/// it is locked. Lock and Unlock are for authored hooks; locking never shuts it on the player.
class Door : public engine::Component {
public:
    engine::Animator* Animator() const { return _animator.Get(); }
    bool Unlocked() const { return _unlocked; }

    /// Animator "Open" on, only while unlocked.
    void Open();
    /// Animator "Open" off, locked or not.
    void Close();
    void Lock() { _unlocked = false; }
    void Unlock() { _unlocked = true; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Animator", _animator);
        f("_unlocked", _unlocked);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Open", &Door::Open);
        m("Close", &Door::Close);
        m("Lock", &Door::Lock);
        m("Unlock", &Door::Unlock);
    }

private:
    engine::Ref<engine::Animator> _animator;
    bool _unlocked = true;
};

}  // namespace game
