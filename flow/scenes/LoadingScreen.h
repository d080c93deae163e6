#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"
#include "engine/ui/Text.h"

namespace game {

class SceneInfo;

/// The loading view's own part: it follows the scene load's progress while active and can
/// name the scene being loaded.
class LoadingScreen : public engine::Component {
public:
    float Progress() const { return _progress; }
    /// Names the scene on the label (when there is one) and activates the view.
    void Set(const SceneInfo* scene);

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_sceneNameLabel", _sceneNameLabel);
    }

private:
    engine::Ref<engine::Text> _sceneNameLabel;
    float _progress = 0.0f;
    engine::Subscription _onProgress;
};

}  // namespace game
