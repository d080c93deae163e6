#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "world/interaction/InteractionHandle.h"

#include <functional>

namespace game {

/// A HUD button that shows and presses one interaction: its icon and colour, greyed to half
/// opacity while it may not be pressed, its background filling with a scene behaviour's
/// cooldown. Bound to none it shows no icon, the default colour, and cannot be pressed.
class InteractionButton : public engine::Component {
public:
    void Bind(IInteraction* interaction);
    /// The click runs the callback instead (the secondary-move button).
    void BindButton(std::function<void()> callback);
    /// Interactable at full opacity, or not at half.
    void SetInteractable(bool interactable);
    bool IsInteractable() const;
    IInteraction* CurrentInteraction() const { return _currentInteraction.Get(); }

    void Update() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_button", _button);
        f("_canvasGroup", _canvasGroup);
        f("_icon", _icon);
        f("_background", _background);
        // The shortcut belongs to the editor, which this game has none of; kept for content.
        f("_enableEditorShortcut", _enableEditorShortcut);
        f("_editorShortcutKey", _editorShortcutKey);
        f("_defaultColor", _defaultColor);
    }

private:
    engine::Routine CooldownDisplay();
    void StopCooldownDisplay();
    void ShowBackground(const engine::Color& color);

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Image> _background;
    bool _enableEditorShortcut = true;
    engine::KeyCode _editorShortcutKey = engine::KeyCode::Space;
    engine::Color _defaultColor = engine::Color::White();
    engine::Routine _cooldownRoutine;
    InteractionHandle _currentInteraction;
};

}  // namespace game
