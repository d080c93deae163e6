#pragma once

#include "engine/Log.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/events/Subscription.h"

namespace game {

/// A scene switch driven by progress: it compares one game flag with a target and raises
/// authored lists, so content shows, hides or swaps itself without code.
class GameFlagTriggerConditionBase : public engine::Component {
public:
    /// Evaluates the flag now; also run on every change of the flag while enabled.
    virtual void Check() = 0;
};

/// The watched flag of kind T and the target value of type C it is compared with. While
/// enabled it checks again on every write of the flag.
template <class T, class C>
class GameFlagTriggerCondition : public GameFlagTriggerConditionBase {
public:
    T* Flag() const { return _flag.Get(); }
    const C& TargetValue() const { return _targetValue; }

    void OnEnable() override {
        if (T* flag = Flag()) {
            _changed = flag->Changed.Subscribe(this, [this] { Check(); });
        } else {
            engine::Log::Error("{} on '{}' watches no flag; it never raises its lists", TypeName(), gameObject()->Path());
        }
    }
    void OnDisable() override { _changed.Reset(); }

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Flag", _flag);
        f("TargetValue", _targetValue);
    }

private:
    engine::AssetRef<T> _flag;
    C _targetValue{};
    engine::Subscription _changed;
};

}  // namespace game
