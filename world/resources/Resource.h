#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"

#include <string>

namespace game {

/// A minigame's small stock of something to spend (balloons, water, ammunition): an amount
/// between 0 and a maximum, never saved. One resource at a time is the scene's active one,
/// which the HUD's resource view follows; a destroyed resource is no longer active.
class Resource : public engine::Component {
public:
    /// Raised with a resource when it becomes the active one.
    static inline engine::Event<Resource*> Set;
    static Resource* Active() { return _active.Get(); }

    /// Raised after every change of the amount (also when it stayed the same).
    engine::Event<> Changed;
    /// Raised when a use asks for more than is left, and on Ping.
    engine::Event<> NotEnough;

    int Max() const { return _max; }
    int Current() const { return _current; }
    /// Clamps to 0..Max, without a notification.
    void SetCurrent(int value);
    const std::string& Name() const { return _name; }
    bool Full() const { return _current == _max; }

    void Use(int amount);
    bool HasEnough(int required) const { return _current >= required; }
    void Add(int amount);
    void Reset();
    void SetActive();
    void Ping() { NotEnough.Raise(); }

    void Start() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_max", _max);
        f("_starting", _starting);
        f("_name", _name);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Use", &Resource::Use);
        m("Add", &Resource::Add);
        m("Reset", &Resource::Reset);
        m("SetActive", &Resource::SetActive);
        m("Ping", &Resource::Ping);
    }

private:
    int Clamped(int value) const;

    static inline engine::Ref<Resource> _active;
    int _max = 0;
    int _starting = 0;
    std::string _name = "Resource";
    int _current = 0;
};

}  // namespace game
