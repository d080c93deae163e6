#pragma once

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Ref.h"

#include <vector>

namespace game {

/// Switches between virtual cameras by priority: the selected one gets 100, the one before it
/// 0. A plain record embedded in the components that switch cameras.
class CameraManager {
public:
    static constexpr int kCurrentPriority = 100;

    engine::VirtualCamera* FirstCamera() const { return _firstCamera.Get(); }
    engine::VirtualCamera* CurrentCamera() const { return _currentCamera.Get(); }
    void SetCurrentCamera(engine::VirtualCamera* camera) { _currentCamera = camera; }
    /// Every camera this manager has switched (authored ones first).
    std::vector<engine::VirtualCamera*> ComponentCameras() const;

    void SetCamera(engine::VirtualCamera* camera);
    void SetCamera() { SetCamera(_firstCamera.Get()); }
    /// No current camera; every known camera drops to priority 0.
    void Reset();

    template <class F>
    void Fields(F& f) {
        f("_firstCamera", _firstCamera);
        f("ComponentCameras", _componentCameras);
    }

private:
    engine::Ref<engine::VirtualCamera> _firstCamera;
    engine::Ref<engine::VirtualCamera> _currentCamera;
    std::vector<engine::Ref<engine::VirtualCamera>> _componentCameras;
};

}  // namespace game
