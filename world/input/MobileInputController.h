#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerHandlers.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <optional>

namespace game {

/// The on-screen analogue stick: a finger on its background gives a value in the unit circle
/// (the offset from the centre over the knob's travel, times the sensitivity), the knob and a
/// stretching line show it, and releasing eases it back to the centre over kDelay seconds on
/// a pooled timer. A press moves the knob at once; each press ends once, whether the finger
/// lifts after a drag or after a tap.
class MobileInputController : public engine::Component,
                              public engine::IBeginDragHandler,
                              public engine::IDragHandler,
                              public engine::IEndDragHandler,
                              public engine::IPointerDownHandler,
                              public engine::IPointerUpHandler {
public:
    static constexpr float kDelay = 0.3f;

    /// The value as the last frame copied it.
    float Horizontal() const { return _horizontal; }
    float Vertical() const { return _vertical; }
    glm::vec2 Coordinate() const { return {_horizontal, _vertical}; }
    /// The value now, length at most 1.
    glm::vec2 PointPosition() const { return _pointPosition; }
    bool Dragging() const { return _dragging; }
    bool Returning() const { return _delayRoutine.IsRunning(); }
    /// The stick's centre on screen.
    glm::vec2 Centre() const;
    /// Where a finger reads as that value (inside the unit circle), in screen pixels.
    glm::vec2 PointerFor(glm::vec2 value) const;

    void OnBeginDrag(engine::PointerEventData& eventData) final;
    void OnDrag(engine::PointerEventData& eventData) final;
    void OnEndDrag(engine::PointerEventData& eventData) final;
    void OnPointerDown(engine::PointerEventData& eventData) final;
    void OnPointerUp(engine::PointerEventData& eventData) final;

    void Update() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Background", _background);
        f("Knob", _knob);
        f("Dot", _dot);
        f("Line", _line);
        f("offset", _offset);
        f("_sensitivity", _sensitivity);
    }

protected:
    virtual void BeginDragStep(engine::PointerEventData& eventData);
    virtual void DragStep(engine::PointerEventData& eventData);
    virtual void EndDragStep(engine::PointerEventData& eventData);

    /// Stops the ease back to the centre, if one runs.
    void StopReturn();
    void SetDragging(bool dragging) { _dragging = dragging; }

private:
    void EndPress(engine::PointerEventData& eventData);
    /// How far the knob can go from the centre along each axis, never 0.
    glm::vec2 KnobTravel() const;
    void StretchLine();
    void PlaceKnob();
    /// What the knob and the line were last drawn from; nothing to redo while it holds.
    struct Drawn {
        glm::vec2 value{0.0f};
        float offset = 0.0f;
        uint64_t background = 0, backgroundRect = 0, knob = 0, knobRect = 0, dot = 0, line = 0;
        bool operator==(const Drawn&) const = default;
    };
    Drawn Current() const;
    /// Moves a transform only when asked for another pose than the one it was last given (or
    /// it was moved since), so an idle stick leaves its versions, and its caches, alone.
    struct Placed {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        uint64_t version = ~0ull;
    };

    engine::Ref<engine::RectTransform> _background;
    engine::Ref<engine::RectTransform> _knob;
    engine::Ref<engine::RectTransform> _dot;
    engine::Ref<engine::Image> _line;
    float _offset = 1.0f;
    float _sensitivity = 0.5f;

    float _horizontal = 0.0f;
    float _vertical = 0.0f;
    bool _dragging = false;
    bool _pressed = false;
    glm::vec2 _pointPosition{0.0f};
    engine::Routine _delayRoutine;
    std::optional<Drawn> _drawn;
    Placed _knobPlaced;
    Placed _lineTurned;
};

}  // namespace game
