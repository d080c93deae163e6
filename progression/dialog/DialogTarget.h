#pragma once

#include "core/utils/InitialTransform.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "progression/customization/CharacterReaction.h"
#include "world/character/Character.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>

namespace game {

/// A character who speaks in a giver's conversations: the name the script's "N." and "R."
/// tags call it by, the camera that shows it, and the talk and reaction animations it plays.
/// It turns to face the player while the player is near and turns back after the visit.
class DialogTarget : public engine::Component {
public:
    /// How fast it turns to face the player, in radians per second.
    static constexpr float kTurnSpeed = 5.0f;

    const std::string& Name() const { return _name; }
    engine::VirtualCamera* Camera() const { return _camera.Get(); }
    game::Character* Character() const { return _character.Get(); }
    /// The pose it woke in; it turns back to this rotation after a visit.
    const std::optional<game::InitialTransform>& InitialTransform() const { return _initialTransform; }

    /// Plays the reaction on its character; Talk plays nothing.
    void Reaction(CharacterReaction reaction);
    void Talk(bool talking);
    void Laugh();
    void Cheer();
    void BadReaction();
    /// Turns a step toward the point, about the vertical axis only.
    void RotateTowardsTarget(const glm::vec3& position);

    void Awake() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Name", _name);
        f("Camera", _camera);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Talk", &DialogTarget::Talk);
        m("Laugh", &DialogTarget::Laugh);
        m("Cheer", &DialogTarget::Cheer);
        m("BadReaction", &DialogTarget::BadReaction);
    }

private:
    std::string _name;
    engine::Ref<engine::VirtualCamera> _camera;
    engine::Ref<game::Character> _character;
    std::optional<game::InitialTransform> _initialTransform;
};

}  // namespace game
