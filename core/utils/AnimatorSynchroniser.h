#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
}

namespace game {

/// Drives every animator on its object and below at once, for designer hooks (buttons,
/// animation and timeline events). Reads come from the first animator; with none collected
/// they read the defaults.
class AnimatorSynchroniser : public engine::Component {
public:
    void SetBool(std::string name, bool value);
    void SetFloat(std::string name, float value);
    void SetInteger(std::string name, int value);
    void SetTrigger(std::string name);
    bool GetBool(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;

    std::vector<engine::Animator*> Animators() const;

    /// Collects the active animators, in hierarchy order.
    void Start() override;

    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("SetBool", &AnimatorSynchroniser::SetBool);
        m("SetFloat", &AnimatorSynchroniser::SetFloat);
        m("SetInteger", &AnimatorSynchroniser::SetInteger);
        m("SetTrigger", &AnimatorSynchroniser::SetTrigger);
    }

private:
    engine::Animator* First() const;

    std::vector<engine::Ref<engine::Animator>> _animators;
};

}  // namespace game
