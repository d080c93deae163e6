#pragma once

#include "core/game/PlayerTag.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/routines/Routine.h"
#include "flow/scenes/SceneInfo.h"
#include "world/character/BaseMovement.h"
#include "world/interaction/InteractionBehaviour.h"

#include <vector>

namespace game {

/// A door to other scenes, taken with the action button while the player stands in its trigger
/// volume. Its first target is where it leads, and that target's unlock flag locks the whole
/// door; two or more targets open the travel menu instead. A player leaving walks to its
/// Entrance first; one arriving through it from a target is put at its Exit. A minigame door
/// also opens the minigame's info panel while the player stands in it, and an episode door
/// starts the episode mode.
class SceneTransitionTrigger : public InteractionBehaviour {
public:
    /// The player entered an unlocked door.
    engine::AuthoredEvent<> TriggerEnter;
    /// Every step the player stays in the door (not while games are picked freely).
    engine::AuthoredEvent<> TriggerStay;
    engine::AuthoredEvent<> TriggerExit;

    std::vector<SceneInfo*> TargetSceneInfos() const;
    /// The first target, or none for a door without targets.
    SceneInfo* FirstTarget() const;
    bool LeadsTo(const SceneInfo* scene) const;
    engine::Transform* Entrance() const { return _entrance.Get(); }
    engine::Transform* Exit() const { return _exit.Get(); }
    bool RecordEpisode() const { return _recordEpisode; }
    /// The mover of the player standing in the door, none otherwise.
    BaseMovement* Player() const { return _player.Get(); }
    /// The first target has no unlock flag, or its flag is true.
    bool Unlocked() const;
    /// An episode door whose first target's zone is the scene the player is in.
    bool ShowRecordEpisodeInfo() const;

    /// The action button's press: saves and starts the trip, or starts an episode.
    void Action() override;
    /// The player walks toward the location, and once the walk has begun the target loads.
    engine::Routine MoveTo(engine::Transform* location, SceneInfo* targetScene);
    /// Starts the scene manager's load of the target at once.
    void LoadScene(SceneInfo* targetScene);
    /// Loads the first target at once, without a walk or a save: the way out of a minigame.
    void LoadNextScene();

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        InteractionBehaviour::Fields(f);
        f("TriggerEnter", TriggerEnter);
        f("TriggerStay", TriggerStay);
        f("TriggerExit", TriggerExit);
        f("TargetSceneInfos", _targetSceneInfos);
        f("Entrance", _entrance);
        f("Exit", _exit);
        f("RecordEpisode", _recordEpisode);
    }
    template <class M>
    static void Methods(M& m) {
        InteractionBehaviour::Methods(m);
        m("LoadNextScene", &SceneTransitionTrigger::LoadNextScene);
    }

private:
    engine::Routine StartEpisode();
    static bool SelectingGames();

    std::vector<engine::AssetRef<SceneInfo>> _targetSceneInfos;
    engine::Ref<engine::Transform> _entrance;
    engine::Ref<engine::Transform> _exit;
    bool _recordEpisode = false;
    engine::Ref<BaseMovement> _player;
};

}  // namespace game
