#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routines/Routine.h"
#include "flow/scenes/SceneInfo.h"
#include "world/character/BaseMovement.h"

#include <vector>

namespace game {

/// A door that leads from one scene to others. Its first target is where it leads; a player
/// arriving through it from that target is put at its Exit; a player leaving walks to its
/// Entrance first. This holds what scene loads need of a door.
class SceneTransitionTrigger : public engine::Component {
public:
    std::vector<SceneInfo*> TargetSceneInfos() const;
    bool LeadsTo(const SceneInfo* scene) const;
    engine::Transform* Entrance() const { return _entrance.Get(); }
    engine::Transform* Exit() const { return _exit.Get(); }
    /// The mover of the player standing in the door, none otherwise.
    BaseMovement* Player() const { return _player.Get(); }

    /// The player walks toward the location, and once the walk has begun the target loads.
    engine::Routine MoveTo(engine::Transform* location, SceneInfo* targetScene);
    /// Starts the scene manager's load of the target at once.
    void LoadScene(SceneInfo* targetScene);

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("TargetSceneInfos", _targetSceneInfos);
        f("Entrance", _entrance);
        f("Exit", _exit);
    }

private:
    std::vector<engine::AssetRef<SceneInfo>> _targetSceneInfos;
    engine::Ref<engine::Transform> _entrance;
    engine::Ref<engine::Transform> _exit;
    engine::Ref<BaseMovement> _player;
};

}  // namespace game
