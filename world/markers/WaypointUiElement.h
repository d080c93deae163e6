#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <string>

namespace game {

class WaypointEntity;

/// One pooled on-screen marker of the overlay. While bound to a world marker it draws it every
/// frame: over the target's screen point, or held inside the screen's edge band with its
/// pointer turned toward the target; hidden (alpha 0) whenever it cannot or may not show.
class WaypointUiElement : public engine::Component {
public:
    /// The marker is clamped to this many body widths inside the edges.
    static constexpr float kEdgeBodyWidths = 2.0f;
    static constexpr float kQuestScale = 1.2f;
    /// A target off the band, behind the player and beyond this horizontal distance is placed
    /// by the point at this height under it: its own point, behind the camera, projects mirrored.
    static constexpr float kFarBehindDistance = 20.0f;
    static constexpr float kFarBehindHeight = -30.0f;
    static constexpr const char* kNamePrefix = "[ Waypoint UI ] ";

    /// The bound world marker; none while the element is free.
    WaypointEntity* Entity() const { return _entity.Get(); }
    engine::CanvasGroup* CanvasGroup() const { return _canvasGroup.Get(); }

    /// Takes the world marker and the scene's player; shown at once unless it is disabled.
    void Bind(WaypointEntity* entity);
    /// Frees the element and hides it.
    void Clear();
    /// It stands for the current world quest step: one of the step's objective flags is among
    /// its quest flags, or it is a travel marker and the step takes place in another scene.
    bool ActiveQuestMarker() const;

    void Awake() override;
    void Update() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_pointerRectTransform", _pointerRectTransform);
        f("_waypointRectTransform", _waypointRectTransform);
        f("_offset", _offset);
        f("_fillRing", _fillRing);
        f("_center", _center);
        f("_icon", _icon);
        f("_questIcon", _questIcon);
        f("_questColor", _questColor);
        f("_canvasGroup", _canvasGroup);
    }

private:
    void SetAlpha(float alpha);
    /// Whether the bound marker can show this frame at all.
    bool Drawable() const;
    void Paint(bool quest);
    bool InsideDistanceWindow(bool quest) const;
    /// Turns the pointer toward the target, seen from above.
    float PointerAngle() const;
    void Place(float pointerAngle);
    void RotatePointer(float degrees);

    engine::Ref<WaypointEntity> _entity;
    engine::Ref<engine::RectTransform> _pointerRectTransform;
    engine::Ref<engine::RectTransform> _waypointRectTransform;
    float _offset = -90.0f;
    engine::Ref<engine::Image> _fillRing;
    engine::Ref<engine::Image> _center;
    engine::Ref<engine::Image> _icon;
    std::string _questIcon;
    engine::Color _questColor = engine::Color::White();
    engine::Ref<engine::RectTransform> _parentTransform;
    engine::Ref<engine::Transform> _playerTransform;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
};

}  // namespace game
