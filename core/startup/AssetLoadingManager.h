#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Text.h"
#include "flow/ui/widgets/AssetLoadingUI.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

/// The start-up scene's content checker: asks the content store what the download label still
/// needs and which catalogues changed, downloads the label with progress on the loading widget
/// (its error panel offers retry), preloads a list of assets and then raises onLoadingComplete.
/// The content server is the configured one (PRANKELS_CONTENT_URL); without one there is
/// nothing to download.
class AssetLoadingManager : public engine::Component {
public:
    /// Raised once everything is downloaded and preloaded, completeDelayTime after the
    /// completed message.
    engine::AuthoredEvent<> onLoadingComplete;

    bool CheckedForUpdates() const { return _checkedForUpdates; }
    bool HasUpdates() const { return _hasUpdates; }
    int64_t DownloadSize() const { return _downloadSize; }
    const std::vector<std::string>& CatalogsToUpdate() const { return _catalogsToUpdate; }
    /// A download is under way.
    bool Downloading() const { return _downloading; }

    /// Starts the update check; CheckedForUpdates turns true when it ends, within
    /// _checkTimeout seconds whatever the network does.
    void CheckForUpdates();
    /// Starts the download of the label; ignored while one runs.
    void LoadAssets();

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("downloadLabel", _downloadLabel);
        f("loadingUI", _loadingUI);
        f("_fileSizeLabel", _fileSizeLabel);
        f("assetsToPreload", _assetsToPreload);
        f("completeDelayTime", _completeDelayTime);
        f("onLoadingComplete", onLoadingComplete);
        f("_checkTimeout", _checkTimeout);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("CheckForUpdates", &AssetLoadingManager::CheckForUpdates);
        m("LoadAssets", &AssetLoadingManager::LoadAssets);
    }

    void Awake() override;
    void OnDisable() override;

private:
    engine::Routine CheckRoutine();
    engine::Routine DownloadRoutine();
    /// Preloads, shows the completed message and raises onLoadingComplete.
    engine::Routine FinishLoading();
    void ReportProgress(int64_t downloadedBytes, int64_t totalBytes) const;

    std::string _downloadLabel;
    engine::Ref<AssetLoadingUI> _loadingUI;
    engine::Ref<engine::Text> _fileSizeLabel;
    /// Keys of assets loaded after the download (they may be downloaded ones) and kept loaded.
    std::vector<std::string> _assetsToPreload;
    float _completeDelayTime = 0.3f;
    /// Seconds of real time the update check may take before it counts as finding nothing.
    float _checkTimeout = 60.0f;
    bool _checkedForUpdates = false;
    bool _hasUpdates = false;
    bool _downloading = false;
    /// The update check heard from the content server in this run; without that, content on
    /// the device loads without asking it again.
    bool _serverAnswered = false;
    std::vector<std::string> _catalogsToUpdate;
    int64_t _downloadSize = 0;
};

}  // namespace game
