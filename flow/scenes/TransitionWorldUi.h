#pragma once

#include "core/flags/BoolGameFlag.h"
#include "core/game/PlayerTag.h"
#include "engine/animation/Animator.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace game {

/// A world-space label over a door that pops up ("Show" on its animator) while the player is
/// near: "Travel" over a zone, "Play" over anything else, outlined in the door marker's
/// colour. It stays down while its requirement flag is false. Also used as a plain pop-up
/// label that others show and hide. The animator's show/hide states fade the label in and
/// out through a canvas group on the animator's object; down, it is not drawn at all.
class TransitionWorldUi : public engine::Component {
public:
    static constexpr const char* kShowParameter = "Show";

    BoolGameFlag* Requirement() const { return _requirement.Get(); }
    bool Showing() const;

    /// Takes the text, colour and requirement from the door and marker above it, or the
    /// override's text and colour.
    void Set();
    /// Pops up unless the requirement is false.
    void Show();
    void Hide();
    /// Up when the requirement allows, down otherwise.
    void SetUi();

    /// How much of the label shows now, 0 (down) to 1 (up).
    float Visibility() const;

    void Awake() override;
    void Start() override { Set(); }
    void LateUpdate() override { Fade(); }
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Outlines", _outlines);
        f("Labels", _labels);
        f("_animator", _animator);
        f("_requirement", _requirement);
        f("_override", _override);
        f("_labelOverride", _labelOverride);
        f("_colorOverride", _colorOverride);
        f("_triggerOnStay", _triggerOnStay);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Show", &TransitionWorldUi::Show);
        m("Hide", &TransitionWorldUi::Hide);
        m("SetUi", &TransitionWorldUi::SetUi);
    }

private:
    bool Allowed() const;
    void Fade();
    void Paint(const std::string& label, const engine::Color* outline);

    std::vector<engine::Ref<engine::Image>> _outlines;
    std::vector<engine::Ref<engine::Text>> _labels;
    engine::Ref<engine::Animator> _animator;
    engine::AssetRef<BoolGameFlag> _requirement;
    bool _override = false;
    std::string _labelOverride;
    engine::Color _colorOverride = engine::Color::White();
    bool _triggerOnStay = true;
    engine::Ref<engine::CanvasGroup> _group;
    bool _shown = false;  // what shows without an animator
};

}  // namespace game
