#pragma once

#include "engine/core/Component.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/PointerHandlers.h"

namespace game {

/// A screen area that hands every press on it, its drag and its release, each with its pointer
/// data, to authored responses: a minigame's aim that starts wherever the screen is touched.
class AimPanel : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IPointerUpHandler {
public:
    engine::AuthoredEvent<engine::PointerEventData&> PointerDown;
    engine::AuthoredEvent<engine::PointerEventData&> Drag;
    engine::AuthoredEvent<engine::PointerEventData&> PointerUp;

    void OnPointerDown(engine::PointerEventData& eventData) override { PointerDown.Invoke(eventData); }
    /// The drag is taken here so the router sends its moves to this panel.
    void OnBeginDrag(engine::PointerEventData&) override {}
    void OnDrag(engine::PointerEventData& eventData) override { Drag.Invoke(eventData); }
    void OnPointerUp(engine::PointerEventData& eventData) override { PointerUp.Invoke(eventData); }

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("PointerDown", PointerDown);
        f("Drag", Drag);
        f("PointerUp", PointerUp);
    }
};

}  // namespace game
