#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "world/openables/IReset.h"

#include <vector>

namespace game {

class Movement;

/// One piece of a runner track. It tells the minigame when the player enters it while it is
/// inactive and leaves it while it is active; the minigame then activates or resets it, which
/// starts or puts back the props on it.
class RunnerSection : public engine::Component, public IReset {
public:
    /// The player entered an inactive section.
    static inline engine::Event<RunnerSection*> ActivateSection;
    /// The player left an active section.
    static inline engine::Event<RunnerSection*> ResetSection;

    bool PrankelSection() const { return _prankelSection; }
    bool IsActive() const { return _isActive; }
    Movement* FocusedMovement() const { return _focusedMovement.Get(); }

    /// Starts the props once; nothing while active.
    void Activate();
    /// Puts the props back; nothing while inactive.
    void Reset() override;
    void Bind(Movement* movement) { _focusedMovement = movement; }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("PrankelSection", _prankelSection);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Activate", &RunnerSection::Activate);
        m("Reset", &RunnerSection::Reset);
    }

private:
    static bool IsPlayer(const engine::Collider& other);

    bool _prankelSection = false;
    // Props are held by reference, so one destroyed with its section's piece is skipped.
    std::vector<engine::Ref<engine::Component>> _activatables;
    std::vector<engine::Ref<engine::Component>> _resetables;
    engine::Ref<Movement> _focusedMovement;
    bool _isActive = false;
};

}  // namespace game
