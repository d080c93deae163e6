#pragma once

#include "core/audio/SFXDefinition.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/events/Event.h"
#include "engine/render/Mesh.h"
#include "world/openables/IReset.h"

#include <string>

namespace engine {
class Collider;
class GameObject;
class MeshFilter;
}  // namespace engine

namespace game {

/// One ring of a checkpoint race. The player passes it from behind (or from either side when
/// the controller allows); the controller judges the pass and calls Success or Fail.
class CheckPoint : public engine::Component, public IReset {
public:
    /// The player passed the ring; the controller judges it.
    engine::Event<CheckPoint*> OnCrossed;
    engine::AuthoredEvent<> OnComplete;
    engine::AuthoredEvent<> OnReset;
    engine::AuthoredEvent<> OnFailedToComplete;

    bool Complete() const { return _complete; }
    /// The ring has been judged, a success or a failure.
    bool Crossed() const { return _crossed; }
    bool AnyDirection() const { return _anyDirection; }

    void Reset() override;
    void Success();
    void Fail();
    void SetFinishline(bool show);
    void SetDirectionConcern(bool anyDirection) { _anyDirection = anyDirection; }
    /// Forgets a pass the controller did not judge.
    void ClearComplete() { _complete = false; }

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("OnComplete", OnComplete);
        f("OnReset", OnReset);
        f("OnFailedToComplete", OnFailedToComplete);
        f("_ringFilter", _ringFilter);
        f("_baseFilter", _baseFilter);
        f("_defaultBaseMesh", _defaultBaseMesh);
        f("_completeBaseMesh", _completeBaseMesh);
        f("_defaultRingMesh", _defaultRingMesh);
        f("_completeRingMesh", _completeRingMesh);
        f("_finishline", _finishline);
        f("_completeEffect", _completeEffect);
        f("_completeSFX", _completeSFX);
        f("_complete", _complete);
        f("_anyDirection", _anyDirection);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Reset", &CheckPoint::Reset);
        m("Success", &CheckPoint::Success);
        m("Fail", &CheckPoint::Fail);
        m("SetFinishline", &CheckPoint::SetFinishline);
        m("SetDirectionConcern", &CheckPoint::SetDirectionConcern);
    }

private:
    /// Whether the player at that position comes through the ring from behind it.
    bool FromBehind(const glm::vec3& playerPosition) const;
    static void SetMesh(const engine::Ref<engine::MeshFilter>& filter, const engine::AssetRef<engine::Mesh>& mesh);

    engine::Ref<engine::MeshFilter> _ringFilter;
    engine::Ref<engine::MeshFilter> _baseFilter;
    engine::AssetRef<engine::Mesh> _defaultBaseMesh;
    engine::AssetRef<engine::Mesh> _completeBaseMesh;
    engine::AssetRef<engine::Mesh> _defaultRingMesh;
    engine::AssetRef<engine::Mesh> _completeRingMesh;
    engine::Ref<engine::GameObject> _finishline;
    /// The effect template's prefab key.
    std::string _completeEffect;
    engine::AssetRef<SFXDefinition> _completeSFX;
    bool _complete = false;
    bool _anyDirection = false;

    engine::Ref<engine::Collider> _collider;
    bool _crossed = false;
};

}  // namespace game
