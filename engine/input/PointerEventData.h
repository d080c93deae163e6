#pragma once

#include "engine/input/RaycastResult.h"

#include <nlohmann/json_fwd.hpp>

#include <glm/glm.hpp>

#include <string_view>

namespace engine {

class GameObject;
struct ReadContext;

/// What a pointer handler is told: where the pointer is (screen pixels, origin lower-left),
/// how far it moved since the last event, where it went down, and which objects the router
/// tracks for it. The object pointers are valid for the handler call only.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    int clickCount = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    GameObject* pointerEnter = nullptr;
    GameObject* pointerPress = nullptr;
    GameObject* rawPointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    bool used = false;

    void Use() { used = true; }
};

/// Pointer data written in content as a constant argument of an authored call (a test's or a
/// tool's press): {"position": [x, y], "pointerId": n}, both optional.
void ReadField(const nlohmann::json& j, PointerEventData& data, ReadContext& ctx, std::string_view field);

}  // namespace engine
