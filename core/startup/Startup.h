#pragma once

#include "core/startup/AssetLoadingManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"
#include "engine/net/HttpOperation.h"
#include "engine/routines/Routine.h"
#include "flow/scenes/SceneInfoRef.h"

#include <memory>

namespace game {

/// The start-up scene's flow: a loading wheel while the connection is tested and the content
/// checked; the download at once when there is nothing to fetch (or the device is offline),
/// after a tap on the download button otherwise; then the managers are created, and once the
/// save is bound the Play button shows. Play (accepted once) loads the first game scene.
class Startup : public engine::Component {
public:
    /// The connection test: one plain-HTTP read of the configured public page, bounded by the
    /// connection-test time-out. The caller's routine waits for it (co_await); it succeeds
    /// when the device is online, and any failure means offline. Frames go on meanwhile.
    static std::shared_ptr<engine::HttpOperation> IsInternetAvailable();

    bool HitPlay() const { return _hitPlay; }
    /// The last connection test of the start-up routine failed.
    bool FoundOffline() const { return _foundOffline; }

    /// The download button's handler.
    void LoadAssets();
    /// The loading manager's completion: the managers are created.
    void OnLoadingComplete();
    /// The save is bound: the Play button shows.
    void ReadyToPlay();
    /// The Play button's handler: a page view, then the first scene loads.
    void OnPlayClick();

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("sceneToLoad", _sceneToLoad);
        f("loadingManager", _loadingManager);
        f("playButton", _playButton);
        f("loadingUI", _loadingUI);
        f("downloadButton", _downloadButton);
        f("_loadingWheel", _loadingWheel);
        f("_updateCheckTimeout", _updateCheckTimeout);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("LoadAssets", &Startup::LoadAssets);
        m("OnLoadingComplete", &Startup::OnLoadingComplete);
        m("OnPlayClick", &Startup::OnPlayClick);
    }

    void Start() override;
    void OnDisable() override;

private:
    engine::Routine StartupRoutine();
    /// Runs a connection test, keeping its outcome; true when online.
    engine::Routine TestConnection(bool& online);

    SceneInfoRef _sceneToLoad;
    engine::Ref<AssetLoadingManager> _loadingManager;
    engine::Ref<engine::GameObject> _playButton;
    engine::Ref<engine::GameObject> _loadingUI;
    engine::Ref<engine::GameObject> _downloadButton;
    engine::Ref<engine::GameObject> _loadingWheel;
    /// Seconds of real time to wait for the update check before going on without it.
    float _updateCheckTimeout = 90.0f;
    bool _hitPlay = false;
    bool _foundOffline = false;
    engine::Subscription _dataBound;
};

}  // namespace game
