/*
 * Keeps the countdown, the free spots and the screen geometry behind a drag-and-drop overlay. Open
 * starts the count and subscribes to the return of gameplay; Tick runs the count down and reports
 * its end, and either close call zeroes it and drops the subscription. The same timer also tells
 * whether the overlay counts as open. Spots are a working copy that RefillSpots replaces and
 * DrawSpot uses up. The geometry helpers are static and touch none of this state.
 */
#include "minigames/drag_overlay/DragOverlay.h"

#include "engine/Log.h"
#include "engine/camera/Camera.h"
#include "engine/ui/RectTransformUtility.h"
#include "core/utils/RandomDraw.h"
#include "flow/minigame/MinigameManager.h"
#include "flow/ui/UIManager.h"

#include <algorithm>

namespace game {

namespace {

bool RunPaused() {
    MinigameManager* run = MinigameManager::Instance.Get();
    return run && run->Paused;
}

void ShowShare(engine::Slider* bar, float share) {
    if (bar) bar->SetValue(share);
}

}  // namespace

// --- screens and count ---

void DragOverlay::Open(engine::Component* owner, ViewConfig* view, float duration) {
    _view = view;
    _duration = duration;
    // A duration of zero or less never counts as running, so Tick would not return true for it.
    _timer = duration;
    if (UIManager* ui = UIManager::Instance.Get()) ui->TransitionView(view);
    // The pause screen hid the overlay; the resume brings back the gameplay HUD, and the open
    // overlay goes back over it.
    _resumed = MinigameManager::OnGameplay.Subscribe(owner, [this] {
        UIManager* ui = UIManager::Instance.Get();
        // The subscription outlives the count until a close call resets it, so the Counting test
        // keeps an expired overlay from coming back.
        if (ui && Counting() && _view) ui->TransitionView(_view.Get());
    });
}

void DragOverlay::Close(ViewConfig* gameplayView) {
    _timer = 0.0f;
    _resumed.Reset();
    if (UIManager* ui = UIManager::Instance.Get()) ui->TransitionView(gameplayView);
}

void DragOverlay::CloseQuietly(ViewConfig* view) {
    _timer = 0.0f;
    _resumed.Reset();
    if (UIManager* ui = UIManager::Instance.Get()) ui->HideView(view);
}

bool DragOverlay::Tick(float deltaTime, engine::Slider* left, engine::Slider* right) {
    // Once the timer has reached zero, Counting is false and this returns early, which is why the
    // end is reported on a single tick.
    if (!Counting() || RunPaused()) return false;
    _timer -= deltaTime;
    // With 1 s left of 4 the bars show 0.25. The timer may overshoot below zero, so it is held at
    // 0 here, and a zero duration avoids the division.
    const float share = _duration > 0.0f ? std::max(_timer, 0.0f) / _duration : 0.0f;
    ShowShare(left, share);
    ShowShare(right, share);
    return _timer <= 0.0f;
}

// --- spots ---

void DragOverlay::RefillSpots(const std::vector<engine::Ref<engine::RectTransform>>& spots) { _availableSpots = spots; }

engine::RectTransform* DragOverlay::DrawSpot(const std::string& owner) {
    if (_availableSpots.empty()) {
        engine::Log::Error("{} has no free spot left for a loose piece", owner);
        return nullptr;
    }
    const int index = RandomDraw::IndexButLast(static_cast<int>(_availableSpots.size()));
    engine::RectTransform* spot = _availableSpots[index].Get();
    // Taken out before the null check, so an empty entry is used up as well and can't be drawn
    // again.
    _availableSpots.erase(_availableSpots.begin() + index);
    if (!spot) engine::Log::Error("{} has an empty spot entry", owner);
    return spot;
}

// --- geometry ---

bool DragOverlay::CanvasPoint(const engine::Canvas* canvas, const glm::vec2& screenPoint, glm::vec2& point) {
    engine::RectTransform* rect = canvas ? canvas->rectTransform() : nullptr;
    return rect && engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPoint, point);
}

void DragOverlay::PlaceAt(engine::Transform* carrier, const engine::Canvas* canvas, const glm::vec2& point) {
    engine::RectTransform* rect = canvas ? canvas->rectTransform() : nullptr;
    if (!carrier || !rect) return;
    const glm::vec3 world = rect->transform()->TransformPoint(glm::vec3(point, 0.0f));
    // Only x and y follow the canvas point; the carrier keeps its own depth.
    carrier->SetPosition(glm::vec3(world.x, world.y, carrier->position().z));
}

engine::Rect DragOverlay::CanvasRect(const engine::Canvas* canvas) {
    engine::RectTransform* rect = canvas ? canvas->rectTransform() : nullptr;
    return rect ? rect->rect() : engine::Rect{};
}

bool DragOverlay::ScreenPoint(const engine::Transform* transform, glm::vec2& screenPoint) {
    if (!transform) return false;
    auto* rect = transform->gameObject()->GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    // On a screen-space canvas positions are already screen coordinates. A transform with no
    // canvas is treated the same way.
    if (!canvas || canvas->isScreenSpace()) {
        screenPoint = glm::vec2(transform->position());
        return true;
    }
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const glm::vec3 screen = camera->WorldToScreenPoint(transform->position());
    screenPoint = glm::vec2(screen);
    // A point behind the camera still projects to coordinates, so the depth decides whether they
    // count; screenPoint is written either way.
    return screen.z > 0.0f;
}

bool DragOverlay::Covers(const engine::RectTransform* rect, const engine::Transform* point) {
    glm::vec2 screen;
    // The order matters: screen holds a value only once ScreenPoint has succeeded.
    return rect && ScreenPoint(point, screen) && engine::RectTransformUtility::RectangleContainsScreenPoint(rect, screen);
}

void DragOverlay::SetSiblingIndexClamped(engine::Transform* transform, int index) {
    if (!transform) return;
    // Among 4 children an index of 9 becomes 3 and -1 becomes 0; without a parent the index is 0.
    const int last = transform->parent() ? transform->parent()->childCount() - 1 : 0;
    transform->SetSiblingIndex(std::clamp(index, 0, std::max(last, 0)));
}

}  // namespace game
