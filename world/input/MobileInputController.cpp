#include "world/input/MobileInputController.h"

#include "core/utils/Timer.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/VectorMath.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace game {

ENGINE_COMPONENT(MobileInputController);

namespace {

/// Width and height in world units (screen pixels under an overlay canvas), so they match
/// the pointer's positions whatever the canvas scale.
glm::vec2 WorldSize(const engine::RectTransform* rect) {
    if (!rect) return glm::vec2(0.0f);
    std::array<glm::vec3, 4> corners;
    rect->GetWorldCorners(corners);
    return {corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

/// A travel of no length would divide by zero; any offset then counts as a full push.
float Travel(float background, float knob) { return std::max(background - knob, 1e-4f); }

}  // namespace

void MobileInputController::OnPointerDown(engine::PointerEventData& eventData) {
    _pressed = true;
    DragStep(eventData);
}

void MobileInputController::OnBeginDrag(engine::PointerEventData& eventData) {
    _pressed = true;
    BeginDragStep(eventData);
}

void MobileInputController::OnDrag(engine::PointerEventData& eventData) { DragStep(eventData); }

void MobileInputController::OnPointerUp(engine::PointerEventData& eventData) { EndPress(eventData); }

void MobileInputController::OnEndDrag(engine::PointerEventData& eventData) { EndPress(eventData); }

void MobileInputController::EndPress(engine::PointerEventData& eventData) {
    // Lifting a finger that dragged brings both pointer-up and end-drag; the press ends once.
    if (!_pressed) return;
    _pressed = false;
    EndDragStep(eventData);
}

void MobileInputController::BeginDragStep(engine::PointerEventData&) {
    StopReturn();
    _dragging = true;
}

void MobileInputController::DragStep(engine::PointerEventData& eventData) {
    if (!_background) return;
    glm::vec2 offset = eventData.position - Centre();
    glm::vec2 travel = KnobTravel();
    glm::vec2 value(_sensitivity * offset.x / travel.x, _sensitivity * offset.y / travel.y);
    if (glm::length(value) > 1.0f) value = glm::normalize(value);
    _pointPosition = value;
}

glm::vec2 MobileInputController::Centre() const {
    engine::RectTransform* background = _background.Get();
    return background ? glm::vec2(background->transform()->position()) : glm::vec2(0.0f);
}

glm::vec2 MobileInputController::KnobTravel() const {
    glm::vec2 size = WorldSize(_background.Get());
    glm::vec2 knob = WorldSize(_knob.Get());
    return {Travel(size.x, knob.x), Travel(size.y, knob.y)};
}

glm::vec2 MobileInputController::PointerFor(glm::vec2 value) const {
    if (glm::length(value) > 1.0f) value = glm::normalize(value);
    float sensitivity = _sensitivity != 0.0f ? _sensitivity : 1.0f;
    return Centre() + value * KnobTravel() / sensitivity;
}

void MobileInputController::EndDragStep(engine::PointerEventData&) {
    StopReturn();
    const glm::vec2 start = _pointPosition;
    auto timer = qvtools::utils::Timer::Create(kDelay, [this, start](float progress) {
        _pointPosition = start + (glm::vec2(0.0f) - start) * std::clamp(progress, 0.0f, 1.0f);
    });
    _delayRoutine = StartRoutine(timer->Run());
    _dragging = false;
}

void MobileInputController::StopReturn() {
    if (_delayRoutine.IsRunning()) StopRoutine(_delayRoutine);
    _delayRoutine = {};  // lets its timer go back to the pool
}

MobileInputController::Drawn MobileInputController::Current() const {
    auto version = [](const auto& ref) -> uint64_t { return ref ? ref->transform()->Version() : ~0ull; };
    auto rectVersion = [](const engine::Ref<engine::RectTransform>& ref) -> uint64_t { return ref ? ref->Version() : ~0ull; };
    return {_pointPosition, _offset, version(_background), rectVersion(_background), version(_knob), rectVersion(_knob),
            version(_dot), version(_line)};
}

void MobileInputController::Update() {
    _horizontal = _pointPosition.x;
    _vertical = _pointPosition.y;
    // An untouched stick is drawn where it was: the geometry is worked out only when the value,
    // or something it is drawn from, has changed since the last drawing began (the line follows
    // the knob a frame late, so the frame after a move draws once more).
    Drawn now = Current();
    if (_drawn && *_drawn == now) return;
    _drawn = now;
    StretchLine();
    PlaceKnob();
}

void MobileInputController::StretchLine() {
    engine::Image* line = _line.Get();
    engine::RectTransform* knob = _knob.Get();
    engine::RectTransform* dot = _dot.Get();
    if (!line || !knob || !dot) return;
    glm::vec3 toDot = dot->transform()->position() - knob->transform()->position();
    glm::vec2 right = -engine::SafeNormalize(glm::vec2(toDot));
    if (right != glm::vec2(0.0f)) {
        glm::quat turn = glm::angleAxis(std::atan2(right.y, right.x), glm::vec3(0.0f, 0.0f, 1.0f));
        engine::Transform* t = line->transform();
        if (turn != _lineTurned.rotation || t->Version() != _lineTurned.version) {
            t->SetRotation(turn);
            _lineTurned = {glm::vec3(0.0f), turn, t->Version()};
        }
    }
    float width = WorldSize(_background.Get()).x;
    line->SetFillAmount(width > 0.0f ? glm::length(toDot) / width : 0.0f);
}

void MobileInputController::PlaceKnob() {
    engine::RectTransform* background = _background.Get();
    engine::RectTransform* knob = _knob.Get();
    if (!background || !knob) return;
    glm::vec3 centre = background->transform()->position();
    glm::vec2 size = WorldSize(background);
    glm::vec2 knobSize = WorldSize(knob);
    glm::vec3 place(centre.x + _offset * _pointPosition.x * (size.x - knobSize.x) * 0.5f,
                    centre.y + _pointPosition.y * (size.y - knobSize.y) * 0.5f * _offset, 0.0f);
    engine::Transform* t = knob->transform();
    if (place != _knobPlaced.position || t->Version() != _knobPlaced.version) {
        t->SetPosition(place);
        _knobPlaced = {place, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), t->Version()};
    }
}

}  // namespace game
