#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class CanvasGroup;
}

namespace game {

/// A panel shown and hidden through its canvas group by authored buttons; it starts hidden.
class ToggleablePanel : public engine::Component {
public:
    /// Whether any panel is shown.
    static bool IsVisible();

    void Show();
    void Hide();

    void Awake() override;
    void OnDestroy() override;

    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Show", &ToggleablePanel::Show);
        m("Hide", &ToggleablePanel::Hide);
    }

private:
    void Apply(float alpha, bool touchable);

    static inline std::vector<engine::Ref<ToggleablePanel>> _visiblePanels;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
};

}  // namespace game
