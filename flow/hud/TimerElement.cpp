/*
 * Turns elapsed time into a fill and a colour, and writes the same pair to the image and the
 * marker, whichever are set.
 */
#include "flow/hud/TimerElement.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/ui/Image.h"
#include "world/markers/WaypointEntity.h"

namespace game {

ENGINE_COMPONENT(TimerElement);

void TimerElement::SetTime(float t) {
    // With a duration of 60 and t at 45, left is 15 and the fill is 0.25 counting down or 0.75
    // counting up.
    float left = _duration - t;
    float fill = 0.0f;
    if (_duration > 0.0f) {
        fill = _countDown ? left / _duration : t / _duration;
    } else {
        fill = _countDown ? 0.0f : 1.0f;
    }
    const engine::Color& color = left <= _warningSecondsRemaining ? _warningColor : _startColor;
    if (engine::Image* image = _fill.Get()) {
        image->SetFillAmount(fill);
        image->SetColor(color);
    }
    if (WaypointEntity* marker = _waypointEntity.Get()) {
        marker->SetFill(fill);
        marker->SetColor(color);
    }
}

void TimerElement::Show() { SetShown(true); }

void TimerElement::Hide() { SetShown(false); }

void TimerElement::SetShown(bool shown) {
    // A marker takes precedence: the game object is switched only when there is an image and no
    // marker.
    if (WaypointEntity* marker = _waypointEntity.Get()) {
        marker->SetEnabled(shown);
    } else if (_fill) {
        gameObject()->SetActive(shown);
    }
}

}  // namespace game
