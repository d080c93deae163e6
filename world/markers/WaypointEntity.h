#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/events/Event.h"

#include <string>

namespace game {

/// Asks the marker overlay for an on-screen ring over a world object: icon, colour and fill
/// (also a progress ring for openables, awareness and countdowns). Changed is raised by the
/// icon, colour and fill setters.
class WaypointEntity : public engine::Component {
public:
    engine::Event<> Changed;

    const std::string& Icon() const { return _icon; }
    void SetIcon(std::string icon);
    const engine::Color& Color() const { return _color; }
    void SetColor(const engine::Color& color);
    float Fill() const { return _fill; }
    /// Clamped to 0..1.
    void SetFill(float fill);
    /// Shown or hidden by code (apart from the component's own enabled switch).
    bool Enabled() const { return _enabled; }
    void Enable(bool enabled) { _enabled = enabled; }

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_icon", _icon);
        f("_color", _color);
        f("_fill", _fill);
    }

private:
    std::string _icon;
    engine::Color _color = engine::Color::White();
    float _fill = 1.0f;
    bool _enabled = true;
};

}  // namespace game
