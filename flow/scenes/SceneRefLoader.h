#pragma once

#include "engine/core/Component.h"
#include "flow/scenes/SceneRef.h"

namespace game {

/// Replaces the scene it stands in by another as soon as it starts.
class SceneRefLoader : public engine::Component {
public:
    const SceneRef& SceneToLoad() const { return _sceneToLoad; }

    /// Asks for the load at once; the engine switches scenes at the end of this frame, so
    /// nothing of the next frame sees the old scene.
    void Start() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("sceneToLoad", _sceneToLoad);
    }

private:
    SceneRef _sceneToLoad;
};

}  // namespace game
