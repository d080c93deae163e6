/*
 * Hands the top priority from one virtual camera to the next and remembers the cameras it was
 * given, so that a reset can lower them all.
 */
#include "flow/camera/CameraManager.h"

#include "engine/camera/VirtualCamera.h"

#include <algorithm>

namespace game {

std::vector<engine::VirtualCamera*> CameraManager::ComponentCameras() const {
    std::vector<engine::VirtualCamera*> out;
    for (const auto& ref : _componentCameras) {
        if (engine::VirtualCamera* camera = ref.Get()) out.push_back(camera);
    }
    return out;
}

void CameraManager::SetCamera(engine::VirtualCamera* camera) {
    if (!camera || _currentCamera == camera) return;
    if (std::none_of(_componentCameras.begin(), _componentCameras.end(), [&](const auto& ref) { return ref == camera; }))
        _componentCameras.emplace_back(camera);
    camera->SetPriority(kCurrentPriority);
    // The new camera is raised before the old one drops, so at no moment are both at 0.
    if (engine::VirtualCamera* previous = _currentCamera.Get()) previous->SetPriority(0);
    _currentCamera = camera;
}

void CameraManager::Reset() {
    _currentCamera.Reset();
    for (engine::VirtualCamera* camera : ComponentCameras()) camera->SetPriority(0);
}

}  // namespace game
