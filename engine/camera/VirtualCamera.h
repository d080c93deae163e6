#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

/// A camera rig the camera brain can blend to; the live one with the highest priority is
/// current (ties go to the one that became live last).
class VirtualCamera : public Component {
public:
    int priority() const { return _priority; }
    void SetPriority(int priority);
    /// The lens the camera brain gives the main camera while this one is current; 0 keeps
    /// the camera's own.
    float fieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    /// A target it keeps at a fixed world offset from (the player in a zone); none keeps it
    /// where it was put. It turns as authored, not towards the target.
    Transform* follow() const { return _follow.Get(); }
    void SetFollow(Transform* target) { _follow = target; }
    const glm::vec3& followOffset() const { return _followOffset; }
    void SetFollowOffset(const glm::vec3& offset) { _followOffset = offset; }
    /// Moves it to its target plus the offset (the camera brain does before it takes the pose).
    void UpdateFollow();

    /// The current camera, or null when no virtual camera is live.
    static VirtualCamera* Current();
    static const std::vector<VirtualCamera*>& Live();

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        f("_priority", _priority);
        f("_fieldOfView", _fieldOfView);
        f("Follow", _follow);
        f("_followOffset", _followOffset);
    }

private:
    int _priority = 10;
    float _fieldOfView = 0.0f;
    Ref<Transform> _follow;
    glm::vec3 _followOffset{0.0f};
    uint64_t _liveSince = 0;
};

}  // namespace engine
