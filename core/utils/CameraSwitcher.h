/*
 * Wraps a camera manager as a component: each switch is forwarded to it, the manager is exposed as
 * a field, and the two calls without arguments are exposed as named methods.
 */
#pragma once

#include "engine/core/Component.h"
#include "flow/camera/CameraManager.h"

namespace game {

/// Switches virtual cameras for designer hooks.
class CameraSwitcher : public engine::Component {
public:
    game::CameraManager& CameraManager() { return _cameraManager; }

    /// Makes the manager's first camera current.
    void SetCamera() { _cameraManager.SetCamera(); }
    void SetCamera(engine::VirtualCamera* camera) { _cameraManager.SetCamera(camera); }
    void Reset() { _cameraManager.Reset(); }

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("CameraManager", _cameraManager);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        // The cast picks the overload without arguments, since the bare name SetCamera is
        // ambiguous.
        m("SetCamera", static_cast<void (CameraSwitcher::*)()>(&CameraSwitcher::SetCamera));
        m("Reset", &CameraSwitcher::Reset);
    }

private:
    game::CameraManager _cameraManager;
};

}  // namespace game
