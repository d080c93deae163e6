#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"

namespace engine {
class Animator;
}

namespace game {

/// A part of an animated view that animates in and out on its own, through its animator's
/// triggers "Enter", "Exit" and "Ping" (resting in "Init" hidden and "Idle" shown).
class UIElement : public engine::Component {
public:
    static constexpr const char* Enter = "Enter";
    static constexpr const char* Exit = "Exit";
    static constexpr const char* PingTrigger = "Ping";

    /// Raised when the enter animation has reached "Idle".
    engine::Event<> OnTransitionInComplete;
    /// Raised when the exit animation has reached "Init".
    engine::Event<> OnTransitionOutComplete;

    void Show();
    void Hide();
    void Ping();

    void Awake() override;
    void Update() override;

    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Show", &UIElement::Show);
        m("Hide", &UIElement::Hide);
        m("Ping", &UIElement::Ping);
    }

private:
    bool InState(const char* state) const;

    engine::Ref<engine::Animator> _animator;
    bool _entering = false;
    bool _exiting = false;
};

}  // namespace game
