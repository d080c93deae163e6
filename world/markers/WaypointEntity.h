#pragma once

#include "core/flags/BoolGameFlag.h"
#include "core/flags/GameFlag.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Event.h"
#include "engine/routines/Routine.h"

#include <string>
#include <vector>

namespace game {

/// Asks the marker overlay for an on-screen ring over a world object: icon, colour and fill
/// (also a progress ring for openables, awareness and countdowns). It shows inside a window
/// of horizontal distance around the player and while its requirement flag, if any, is true;
/// as the marker of the current world quest step it shows at any distance in the quest look.
/// Changed is raised by the icon, colour and fill setters.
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
    void SetEnabled(bool enabled) { _enabled = enabled; }
    void Show() { SetEnabled(true); }
    void Hide() { SetEnabled(false); }

    /// The world point the marker stands for.
    engine::Transform* Target() const { return _target.Get(); }
    void SetTarget(engine::Transform* target) { _target = target; }
    float MinDistance() const { return _minDistance; }
    void SetMinDistance(float distance) { _minDistance = distance; }
    float MaxDistance() const { return _maxDistance; }
    void SetMaxDistance(float distance) { _maxDistance = distance; }
    /// When set, the marker shows only while this flag is true.
    BoolGameFlag* Requirement() const { return _requirement.Get(); }
    void SetRequirement(BoolGameFlag* flag) { _requirement = flag; }
    /// Keeps the distance window even as the quest marker.
    bool OnlyShowOnDistance() const { return _onlyShowOnDistance; }
    void SetOnlyShowOnDistance(bool only) { _onlyShowOnDistance = only; }
    /// Flags whose objectives make it the quest marker.
    const std::vector<engine::AssetRef<GameFlag>>& AssociatedQuestFlags() const { return _associatedQuestFlags; }
    /// A travel marker: the quest marker whenever the quest step takes place in another scene.
    bool IsBus() const { return _isBus; }
    void SetIsBus(bool bus) { _isBus = bus; }
    bool ShowCenter() const { return _showCenter; }
    void SetShowCenter(bool show) { _showCenter = show; }

    void Start() override;
    void OnDestroy() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_icon", _icon);
        f("_color", _color);
        f("_fill", _fill);
        f("Enabled", _enabled);
        f("Target", _target);
        f("MinDistance", _minDistance);
        f("MaxDistance", _maxDistance);
        f("Requirement", _requirement);
        f("OnlyShowOnDistance", _onlyShowOnDistance);
        f("AssociatedQuestFlags", _associatedQuestFlags);
        f("IsBus", _isBus);
        f("ShowCenter", _showCenter);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Show", &WaypointEntity::Show);
        m("Hide", &WaypointEntity::Hide);
        m("SetEnabled", &WaypointEntity::SetEnabled);
    }

private:
    /// The overlay may come up after the marker (it lives under the UI root).
    engine::Routine RegisterWhenOverlayExists();

    std::string _icon;
    engine::Color _color = engine::Color::White();
    float _fill = 1.0f;
    bool _enabled = true;
    engine::Ref<engine::Transform> _target;
    float _minDistance = 1.0f;
    float _maxDistance = 5.0f;
    engine::AssetRef<BoolGameFlag> _requirement;
    bool _onlyShowOnDistance = false;
    std::vector<engine::AssetRef<GameFlag>> _associatedQuestFlags;
    bool _isBus = false;
    bool _showCenter = true;
};

}  // namespace game
