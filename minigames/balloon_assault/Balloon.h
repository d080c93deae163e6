#pragma once

#include "core/audio/SFXDefinition.h"
#include "core/effects/VFXSpawn.h"
#include "engine/content/AssetRef.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Subscription.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/routines/Routine.h"
#include "minigames/balloon_assault/IHoldPlaceable.h"
#include "minigames/balloon_assault/IPlaceable.h"
#include "world/stealth/NoiseEffect.h"

#include <glm/glm.hpp>

#include <vector>

namespace game {

/// A balloon on a string: it floats to the slot its holder gives it and trails after it, its
/// string running down to the holder's anchor. A pop makes it vanish with a bang that every
/// awareness meter in earshot hears. It stands still while a timing meter runs.
class Balloon : public engine::Component, public IPlaceable {
public:
    static constexpr float kArrivalDistance = 0.25f;
    static constexpr float kPopNoise = 40.0f;
    static constexpr float kDestroyDelay = 1.5f;
    static constexpr float kTiltDegrees = -90.0f;

    float Speed = 60.0f;
    /// The smooth damping's state.
    glm::vec3 Velocity{0.0f};
    /// Maps Speed times the frame time to the damping time.
    engine::AnimationCurve Ease;
    /// The cart writes it while the balloon grows there.
    float Height = 2.0f;

    engine::Transform* Anchor() const { return _anchor.Get(); }
    engine::Transform* Target() const { return _target.Get(); }
    engine::LineRenderer* Line() const { return _line.Get(); }
    engine::MeshFilter* MeshShown() const { return _mesh.Get(); }
    /// The looks it picks from.
    const std::vector<engine::AssetRef<engine::Mesh>>& Meshes() const { return _meshes; }
    IHoldPlaceable* Holder() const;
    /// Flying to its slot; the trailing follow waits meanwhile.
    bool UpdatingDefaultPosition() const { return _updatingDefaultPosition; }
    bool Paused() const { return _pause; }
    bool IsPopped() const { return _popped; }

    /// Stores the slot and the anchor, then flies to the slot.
    void UpdatePosition(engine::Transform* target, engine::Transform* anchor) override;
    /// Gone with a bang: shrunk away, its string hidden, destroyed a moment later.
    void Pop();
    /// A dart struck it: its holder lets one balloon go.
    void Hit();
    void SetHolder(IHoldPlaceable* holder);
    void Pause() { _pause = true; }
    void Unpause() { _pause = false; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_meshes", _meshes);
        f("Anchor", _anchor);
        f("Target", _target);
        f("Line", _line);
        f("Speed", Speed);
        f("Velocity", Velocity);
        f("Ease", Ease);
        f("Height", Height);
        f("_popSFX", _popSFX);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Pop", &Balloon::Pop);
        m("Hit", &Balloon::Hit);
    }

private:
    engine::Routine FlyToSlot();
    /// One frame of the smooth damping toward the target.
    void DampTowardTarget();
    void FaceAnchor();
    void DrawString();
    void PickLook();

    std::vector<engine::AssetRef<engine::Mesh>> _meshes;
    engine::Ref<engine::Transform> _anchor;
    engine::Ref<engine::Transform> _target;
    engine::Ref<engine::LineRenderer> _line;
    engine::AssetRef<SFXDefinition> _popSFX;

    engine::Ref<engine::MeshFilter> _mesh;
    engine::Ref<VFXSpawn> _vfxSpawn;
    engine::Ref<NoiseEffect> _noiseEffect;
    engine::Ref<engine::Component> _holder;
    engine::Routine _flight;
    bool _updatingDefaultPosition = false;
    bool _pause = false;
    bool _popped = false;
    engine::Subscription _meterActive;
    engine::Subscription _meterFinish;
};

}  // namespace game
