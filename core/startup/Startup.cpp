/*
 * Drives the start-up screen from the first connection test to the Play button. The routine tests
 * the connection, runs the content check and then either starts loading or leaves that to the
 * download button. Loading ends in OnLoadingComplete, which creates the managers, and the save's
 * DataBound event then leads to ReadyToPlay. The wheel, progress display and buttons are switched
 * along the way to match the current step.
 */
#include "core/startup/Startup.h"

#include "core/analytics/AnalyticsEvent.h"
#include "core/analytics/AnalyticsManager.h"
#include "core/analytics/AnalyticsParam.h"
#include "core/save/GamePersistence.h"
#include "core/server/ServerConfig.h"
#include "core/startup/Bootstrapper.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/net/Http.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "flow/scenes/SceneTransitionManager.h"

namespace game {

ENGINE_COMPONENT(Startup);

using engine::Log;

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

}  // namespace

std::shared_ptr<engine::HttpOperation> Startup::IsInternetAvailable() {
    const ServerConfig config = ServerConfig::Current();
    if (config.ConnectivityUrl.empty()) {
        Log::Warn("No connectivity page is set; counting the device as offline");
        // An already finished, failed operation lets callers await and read this case just like a
        // real request.
        auto offline = std::make_shared<engine::HttpOperation>(engine::HttpMethod::Get, "");
        offline->Finish(engine::HttpResult::Failure("no connectivity page is set"));
        return offline;
    }
    return engine::Http::Send(engine::HttpRequest::Get(config.ConnectivityUrl).Timeout(config.ConnectionTestSeconds()));
}

void Startup::Start() { StartRoutine(StartupRoutine()); }

void Startup::OnDisable() { _dataBound.Reset(); }

// The result goes out through a reference, so the caller's variable must outlive this routine.
// StartupRoutine ensures that by awaiting it at once.
engine::Routine Startup::TestConnection(bool& online) {
    auto test = IsInternetAvailable();
    co_await test;
    online = test->Succeeded();
    _foundOffline = !online;
}

// Each connection test is waited for before anything else happens, as the steps need their
// answers in order; frames (and focus, pause and quit) go on during the wait.
engine::Routine Startup::StartupRoutine() {
    SetActive(_loadingWheel, true);
    SetActive(_loadingUI, false);
    SetActive(_playButton, false);
    SetActive(_downloadButton, false);
    // Subscribed before the first wait, so a bind raised during the later steps isn't missed.
    _dataBound = GamePersistence::DataBound.Subscribe(this, [this] { ReadyToPlay(); });

    bool online = false;
    co_await TestConnection(online);
    Log::Info(online ? "------- HAS INTERNET CONNECTION --------" : "------- NO INTERNET CONNECTION --------");
    if (!_loadingManager) {
        Log::Error("Startup on '{}' has no loadingManager set; the content is not checked", gameObject()->Path());
    } else {
        // Tested afresh, because this answer decides whether the content check runs at all.
        co_await TestConnection(online);
        if (online && _loadingManager) {
            _loadingManager->CheckForUpdates();
            const double deadline = engine::Time::realtimeSinceStartup + _updateCheckTimeout;
            // The manager is looked at again each frame, since its reference may become empty
            // during the wait. With the default values the check gives up after 60 s, well inside
            // the 90 s allowed here.
            co_await engine::Wait::Until([&deadline, this] {
                return !_loadingManager || _loadingManager->CheckedForUpdates() ||
                       engine::Time::realtimeSinceStartup >= deadline;
            });
            if (!_loadingManager || !_loadingManager->CheckedForUpdates()) {
                Log::Error("The update check did not end within {} s; going on without it", _updateCheckTimeout);
            }
        }
    }
    Log::Info("------- MADE IT PAST CHECK FOR UPDATES -------");
    // An unfinished check counts as no updates, so the game goes on with what it has.
    const bool hasUpdates = _loadingManager && _loadingManager->CheckedForUpdates() && _loadingManager->HasUpdates();
    bool loadNow = !hasUpdates;
    // Updates wait for a tap only while online, as the download may be large. Offline there is
    // nothing to gain from asking, so loading starts at once; without updates it does so too.
    if (hasUpdates) {
        co_await TestConnection(online);
        loadNow = !online;
    }
    if (loadNow) LoadAssets();
    SetActive(_loadingWheel, !hasUpdates);
    SetActive(_downloadButton, hasUpdates);
}

void Startup::LoadAssets() {
    SetActive(_downloadButton, false);
    AssetLoadingManager* loading = _loadingManager.Get();
    // The progress display appears only when there is something to fetch; otherwise the wheel
    // stands for the preloading.
    if (loading && loading->HasUpdates()) SetActive(_loadingUI, true);
    if (loading) {
        loading->LoadAssets();
    } else {
        // Nothing can be downloaded; the game still has to start.
        OnLoadingComplete();
    }
}

// The wheel returns because creating the managers isn't the end: Play stays hidden until the save
// is bound.
void Startup::OnLoadingComplete() {
    SetActive(_loadingUI, false);
    SetActive(_loadingWheel, true);
    Bootstrapper::Initialize();
}

void Startup::ReadyToPlay() {
    SetActive(_loadingWheel, false);
    SetActive(_playButton, true);
    // One bind is enough; dropping the subscription keeps later binds from changing the buttons
    // again.
    _dataBound.Reset();
}

void Startup::OnPlayClick() {
    if (_hitPlay) return;
    // Set before anything else, so a quick second tap neither records another page view nor starts
    // another load.
    _hitPlay = true;
    using P = AnalyticsParam;
    // The parameters are set first because TrackEvent is given only the kind of event.
    AnalyticsManager::UpdateParam(P::PageName, "game start");
    AnalyticsManager::UpdateParam(P::Section, "prankel hq");
    AnalyticsManager::UpdateParam(P::ContentTitle, "game start");
    AnalyticsManager::UpdateParam(P::ContentType, "prankel hq");
    AnalyticsManager::TrackEvent(AnalyticsEvent::Pageview);

    SceneInfo* scene = _sceneToLoad.Get();
    SceneTransitionManager* transitions = SceneTransitionManager::Instance.Get();
    if (!scene || !transitions) {
        Log::Error("Play cannot start the game: {}", !scene ? "no sceneToLoad is set" : "no SceneTransitionManager runs");
        return;
    }
    transitions->LoadScene(scene, 0);
}

}  // namespace game
