#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Subscription.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/WidgetPool.h"
#include "flow/ui/ViewConfig.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The screen side of a drag-and-drop overlay, shared by the minigames whose action button
/// opens one (clubs into a bag, potatoes onto a plate): the overlay's screen over the run's
/// HUD, a short count shown on two bars, the spots loose pieces are laid on (each drawn once
/// per opening) and the screen geometry of dragging (the pointer on the canvas, rectangle
/// tests). Its controller owns it and keeps what its overlay holds.
///
/// The count stands still while the run is paused. The pause screen hides the overlay, so a
/// run that resumes with it still open puts it back over the gameplay HUD.
class DragOverlay {
public:
    /// Switches to the overlay's screen and starts its count. `owner` holds the resume
    /// subscription, which lives as long as the overlay is open.
    void Open(engine::Component* owner, ViewConfig* view, float duration);
    /// Ends the count and switches to the gameplay screen.
    void Close(ViewConfig* gameplayView);
    /// Ends the count and hides the overlay's screen without switching to another one (the run
    /// has ended and its results take the screen).
    void CloseQuietly(ViewConfig* view);
    bool Counting() const { return _timer > 0.0f; }
    float TimeLeft() const { return _timer; }

    /// One frame of the count, shown on both bars as the share of time left; nothing while
    /// the run is paused. True on the frame the time runs out.
    bool Tick(float deltaTime, engine::Slider* left, engine::Slider* right);

    /// Every spot is free again.
    void RefillSpots(const std::vector<engine::Ref<engine::RectTransform>>& spots);
    /// A free spot, taken: an index from 0 to count - 2, so the last one only when it is alone.
    /// None left (or an empty entry) is logged naming the owner, and gives null.
    engine::RectTransform* DrawSpot(const std::string& owner);
    size_t SpotsLeft() const { return _availableSpots.size(); }

    /// The screen point as a point of the canvas's rectangle, in its own units.
    static bool CanvasPoint(const engine::Canvas* canvas, const glm::vec2& screenPoint, glm::vec2& point);
    /// Puts a carrier at a point of the canvas's rectangle.
    static void PlaceAt(engine::Transform* carrier, const engine::Canvas* canvas, const glm::vec2& point);
    /// The canvas's own rectangle (centred on its pivot).
    static engine::Rect CanvasRect(const engine::Canvas* canvas);
    /// Where a UI transform's position is on screen.
    static bool ScreenPoint(const engine::Transform* transform, glm::vec2& screenPoint);
    /// Whether the rectangle covers the transform's position on screen.
    static bool Covers(const engine::RectTransform* rect, const engine::Transform* point);
    /// Moves a piece under a parent, keeping its place on screen.
    static void KeepPlaceUnder(engine::Transform* piece, engine::Transform* parent) { piece->SetParent(parent, true); }
    /// Sets the sibling index, kept within the parent's children.
    static void SetSiblingIndexClamped(engine::Transform* transform, int index);

private:
    float _timer = 0.0f;
    float _duration = 0.0f;
    std::vector<engine::Ref<engine::RectTransform>> _availableSpots;
    engine::Ref<ViewConfig> _view;
    engine::Subscription _resumed;
};

/// The pieces an overlay has made so far, from one prefab: the pool only grows, and each piece
/// is named after the prefab's root and its index ("Club 0"), so a script reaches it by path.
template <class Piece>
class DragPiecePool {
public:
    /// Piece i, made under the parent when the pool has none yet.
    Piece* Take(size_t index, std::string_view prefab, engine::Transform* parent) { return _pool.Take(index, prefab, parent); }
    Piece* At(size_t index) const { return _pool.At(index); }
    size_t Count() const { return _pool.Count(); }
    void HideAll() const { _pool.HideAll(); }

private:
    engine::WidgetPool<Piece> _pool;
};

}  // namespace game
