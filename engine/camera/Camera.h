#pragma once

#include "engine/camera/Ray.h"
#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

/// A camera that projects the world onto the screen: looking along its transform's +Z, +Y up,
/// a vertical field of view in degrees (or an orthographic half-height), the aspect of the
/// Screen. Viewport points run 0..1 from the lower-left corner, screen points are pixels, and
/// the z of a projected point is its distance in front of the camera along its forward axis.
class Camera final : public Component {
public:
    float fieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float nearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float distance) { _nearClipPlane = distance; }
    float farClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float distance) { _farClipPlane = distance; }
    bool orthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    float orthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    /// Screen width over height.
    float aspect() const;

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// z is the distance in front of the camera.
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    /// The ray from the camera through a screen point (z ignored).
    Ray ScreenPointToRay(const glm::vec3& screen) const;
    Ray ViewportPointToRay(const glm::vec3& viewport) const;

    /// The first live camera tagged "MainCamera", or null.
    static Camera* main();
    /// Live cameras in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_fieldOfView", _fieldOfView);
        f("_nearClipPlane", _nearClipPlane);
        f("_farClipPlane", _farClipPlane);
        f("_orthographic", _orthographic);
        f("_orthographicSize", _orthographicSize);
    }

private:
    /// Half the view's extent at distance 1 (perspective) or its half extent (orthographic).
    glm::vec2 HalfExtent() const;

    float _fieldOfView = 60.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    bool _orthographic = false;
    float _orthographicSize = 5.0f;
};

}  // namespace engine
