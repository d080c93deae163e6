#pragma once

#include "engine/core/Component.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Named animation parameters (bool, int, float, trigger) of a character or a view. The state
/// graph that reads them steps after Update, so a parameter set in a frame is seen in the same
/// frame's animator step.
class Animator : public Component {
public:
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    /// Whether a trigger is set and not yet consumed by the graph.
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    /// Playback speed; 0 freezes the graph (a paused mover stops its animator this way).
    float speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    /// One animator step; the animation module calls it after Update.
    virtual void Step(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<Animator*>& Live();

    template <class F>
    void Fields(F& f) {
        f("_speed", _speed);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("SetTrigger", &Animator::SetTriggerByName);
        m("SetBoolTrue", &Animator::SetBoolTrue);
        m("SetBoolFalse", &Animator::SetBoolFalse);
    }

private:
    void SetTriggerByName(std::string name) { SetTrigger(name); }
    void SetBoolTrue(std::string name) { SetBool(name, true); }
    void SetBoolFalse(std::string name) { SetBool(name, false); }

    std::map<std::string, bool, std::less<>> _bools;
    std::map<std::string, int, std::less<>> _ints;
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, bool, std::less<>> _triggers;
    float _speed = 1.0f;
};

}  // namespace engine
