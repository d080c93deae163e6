#pragma once

#include "core/audio/SFXDefinition.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"
#include "engine/routines/Routine.h"
#include "flow/scenes/SceneInfo.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class SceneLoadOperation;
}

namespace game {

class GameFlag;
class Movement;
class SceneTransitionTrigger;

/// The scene catalogue (every SceneInfo labelled "default") and the one routine through which
/// every scene change of the game passes: it opens the loading view, replaces the scene,
/// places the player at the door back to where they came from, rebinds the scene's saved
/// data, opens the scene's default screen and music, sets its travel flag and reopens the info
/// panel of a minigame just left. One load runs at a time; a load that fails or does not
/// finish in time goes back to the previous scene. Lives on the persistent game root, before
/// the save, which listens to its transitions; its own static Instance keeps the first copy.
class SceneTransitionManager : public engine::Component {
public:
    /// How long a scene may take to load before the trip is given up.
    static constexpr double kLoadTimeoutSeconds = 30.0;

    static inline engine::Ref<SceneTransitionManager> Instance;

    /// Raised with the door when a trip through a door starts, and with no door when a load
    /// begins and after it.
    engine::Event<SceneTransitionTrigger*> SceneTransitionCalled;
    /// Raised with the minigame whose info panel should open, or with none to close it.
    engine::Event<SceneInfo*> ShowMinigameInfo;
    /// The load's fraction complete, once per frame while a scene loads.
    engine::Event<float> OnProgress;

    /// The catalogue, in the content loader's order.
    static std::vector<SceneInfo*> AllScenes();
    /// The first entry whose engine name is the name (exact), else whose asset name is, else none.
    static SceneInfo* GetSceneInfo(const std::string& sceneName);

    /// The scene now current; the target of a load from its start on.
    SceneInfo* CurrentSceneInfo() const { return _currentSceneInfo.Get(); }
    bool LoadComplete() const { return _loadComplete; }
    bool Loading() const { return _loading; }
    bool MinigameInfoShowing() const { return _minigameInfoShowing; }
    SFXDefinition* LoadingScreenMusic() const { return _loadingScreenMusic.Get(); }
    /// The scene load in flight, if any.
    const std::shared_ptr<engine::SceneLoadOperation>& CurrentLoad() const { return _currentLoad; }

    /// Starts a trip: with the player in the door, the walk to its entrance and then the load;
    /// otherwise the load at once.
    void Transition(SceneTransitionTrigger* door, SceneInfo* target);
    void LoadScene(SceneInfo* target, int delay);
    /// The load routine; refused (and logged) while another load runs.
    engine::Routine LoadSceneRoutine(SceneInfo* transition, int delay);
    /// Opens a minigame's info panel once until it is hidden; only in a zone.
    void ShowGameInfo(SceneInfo* minigameInfo);
    void HideGameInfo();
    void SetCurrentTransition(SceneTransitionTrigger* door);
    /// Sets every catalogued scene's unlock flag (a developer option).
    void UnlockContent();
    /// Tells the engagement service which zones are unlocked; runs once the save is bound, and
    /// notes every unlock flag's value from then on.
    void SetDefaultAttributes();
    /// An unlock flag was written: once the save is bound, reports the unlock when the write
    /// turned the flag from false to true (the data reset's writes and repeats send nothing).
    void SceneUnlocked(GameFlag* flag);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("LoadingScreenMusic", _loadingScreenMusic);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("UnlockContent", &SceneTransitionManager::UnlockContent);
        m("HideGameInfo", &SceneTransitionManager::HideGameInfo);
    }

private:
    class LoadScope;
    struct Arrival;

    void LoadCatalogue();
    Arrival FindArrival(const SceneInfo* previous) const;
    void PlaceAtExit(const Arrival& arrival) const;
    void GiveUpLoad(SceneInfo* previous, const std::string& problem);

    static inline std::vector<engine::Ref<SceneInfo>> _allScenes;

    engine::AssetRef<SFXDefinition> _loadingScreenMusic;
    engine::Ref<SceneInfo> _currentSceneInfo;
    bool _loadComplete = true;
    bool _loading = false;
    bool _minigameInfoShowing = false;
    std::shared_ptr<engine::SceneLoadOperation> _currentLoad;
    std::vector<engine::Subscription> _saveAndUnlockSubscriptions;
    /// Each unlock flag's value as last seen, by instance id, from the bind on: a change
    /// carries no old value.
    std::unordered_map<int32_t, bool> _unlockSeen;
};

}  // namespace game
