#pragma once

#include "engine/core/Component.h"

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

    /// The current camera, or null when no virtual camera is live.
    static VirtualCamera* Current();
    static const std::vector<VirtualCamera*>& Live();

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        f("_priority", _priority);
        f("_fieldOfView", _fieldOfView);
    }

private:
    int _priority = 10;
    float _fieldOfView = 0.0f;
    uint64_t _liveSince = 0;
};

}  // namespace engine
