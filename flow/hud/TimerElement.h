#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "world/markers/WaypointEntity.h"

namespace game {


/// A countdown (or count-up) fill on a HUD image or a world marker ring that turns to the
/// warning colour once little time is left.
class TimerElement : public engine::Component {
public:
    void SetDuration(float seconds) { _duration = seconds; }
    float Duration() const { return _duration; }
    /// Shows the time t seconds after the start. A duration of 0 reads as no time left.
    void SetTime(float t);
    void Show();
    void Hide();

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_countDown", _countDown);
        f("_waypointEntity", _waypointEntity);
        f("_fill", _fill);
        f("_startColor", _startColor);
        f("_warningColor", _warningColor);
        f("_warningSecondsRemaining", _warningSecondsRemaining);
        f("_duration", _duration);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Show", &TimerElement::Show);
        m("Hide", &TimerElement::Hide);
    }

private:
    void SetShown(bool shown);

    bool _countDown = true;
    engine::Ref<WaypointEntity> _waypointEntity;
    engine::Ref<engine::Image> _fill;
    engine::Color _startColor = engine::Color::White();
    engine::Color _warningColor = engine::Color::White();
    float _warningSecondsRemaining = 10.0f;
    float _duration = 0.0f;
};

}  // namespace game
