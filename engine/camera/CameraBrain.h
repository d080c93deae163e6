#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class VirtualCamera;

/// Sits on the main camera and puts it, every frame after LateUpdate's other work (in its
/// own LateUpdate), at the pose of the current virtual camera. When the current virtual
/// camera changes the brain cuts, or blends over blendSeconds with an ease in and out (the
/// blend follows the new camera if it moves). A virtual camera with a field of view sets
/// the camera's.
class CameraBrain final : public Component {
public:
    float defaultBlendSeconds() const { return _defaultBlendSeconds; }
    void SetDefaultBlendSeconds(float seconds) { _defaultBlendSeconds = seconds; }
    /// The virtual camera the brain follows now, or null.
    VirtualCamera* ActiveVirtualCamera() const { return _active.Get(); }
    bool IsBlending() const { return _blendElapsed < _blendDuration; }

    void LateUpdate() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_defaultBlendSeconds", _defaultBlendSeconds);
    }

private:
    void Follow(VirtualCamera& target, float deltaTime);

    float _defaultBlendSeconds = 0.0f;
    Ref<VirtualCamera> _active;
    glm::vec3 _blendFromPosition{0.0f};
    glm::quat _blendFromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _blendElapsed = 0.0f;
    float _blendDuration = 0.0f;
};

}  // namespace engine
