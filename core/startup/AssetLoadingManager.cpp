/*
 * Finds out what content is still to be fetched, then fetches and preloads it, as routines that
 * span frames. The check routine stores its findings in flags that callers poll, while the
 * download routine reports progress to the loading widget each frame. Both meet in
 * _serverAnswered: the check sets it, and the download reads it to choose between the server and
 * the device. A successful download and the device path both end in FinishLoading, which raises
 * the completion event.
 */
#include "core/startup/AssetLoadingManager.h"

#include "core/server/ServerConfig.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/content/ContentStore.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "engine/util/LogExcerpt.h"

namespace game {

ENGINE_COMPONENT(AssetLoadingManager);

using engine::Log;
namespace Wait = engine::Wait;

namespace {

// A double, so dividing a byte count keeps its fraction: 2,500,000 bytes give 2.5, not 2.
constexpr double kBytesPerMegabyte = 1'000'000.0;

}  // namespace

// An empty configured URL leaves the content store's own setting untouched.
void AssetLoadingManager::Awake() {
    const std::string url = ServerConfig::Current().ContentUrl;
    if (!url.empty()) engine::ContentStore::Instance().SetContentServerUrl(url);
}

void AssetLoadingManager::OnDisable() {
    // Its routines stop with it; a later start must not be refused.
    _downloading = false;
}

void AssetLoadingManager::CheckForUpdates() { StartRoutine(CheckRoutine()); }

engine::Routine AssetLoadingManager::CheckRoutine() {
    engine::ContentStore& content = engine::ContentStore::Instance();
    // One deadline covers all three waits below, so a slow first step leaves less time for the
    // others. Once it has passed, the remaining waits end without their operations being done.
    const double deadline = engine::Time::realtimeSinceStartup + _checkTimeout;
    // The content server may not answer; past the deadline the check counts as finding nothing.
    auto timedOut = [&deadline] { return engine::Time::realtimeSinceStartup >= deadline; };
    auto doneOrLate = [&timedOut](const engine::AsyncOperation& op) { return op.IsDone() || timedOut(); };

    Log::Info("------- CHECKING FOR UPDATES -------");
    auto initialize = content.InitializeAsync();
    co_await Wait::Until([&] { return doneOrLate(*initialize); });
    auto size = content.GetDownloadSizeAsync(_downloadLabel);
    co_await Wait::Until([&] { return doneOrLate(*size); });
    // Cleared before the wait, so a check that times out leaves no names from an earlier one.
    _catalogsToUpdate.clear();
    auto catalogs = content.CheckForCatalogUpdates();
    co_await Wait::Until([&] { return doneOrLate(*catalogs); });
    // This has to come before any result is read, since past the deadline an operation may still
    // be unfinished. _checkedForUpdates is set here too, because callers wait for it and not for
    // success.
    if (timedOut()) {
        Log::Error("The update check did not finish within {} s; going on with the content on the device", _checkTimeout);
        _hasUpdates = false;
        _checkedForUpdates = true;
        co_return;
    }
    // Both requests must be free of errors. One failure is enough to let the download routine
    // prefer content already on the device.
    _serverAnswered = size->Error().empty() && catalogs->Error().empty();
    if (!size->Error().empty()) Log::Error("The download size of '{}' is unknown: {}", _downloadLabel, engine::LogExcerpt(size->Error()));
    if (!catalogs->Error().empty()) Log::Error("The catalogue update check failed: {}", engine::LogExcerpt(catalogs->Error()));

    _catalogsToUpdate = catalogs->Result();
    for (const std::string& name : _catalogsToUpdate) Log::Info(name);
    if (!_catalogsToUpdate.empty()) _hasUpdates = true;
    const int64_t bytes = size->Result();
    // The size has the last word: changed catalogues with 0 bytes to fetch still end as no
    // updates.
    if (bytes <= 0) {
        _hasUpdates = false;
        Log::Info("Nothing to download");
    } else {
        _downloadSize = bytes;
        _hasUpdates = true;
        if (engine::Text* label = _fileSizeLabel.Get()) {
            // For example, 12,500,000 bytes reach the formatter as 12.5.
            label->SetText(AssetLoadingUI::FormatMegabytes(static_cast<float>(bytes / kBytesPerMegabyte)) + "MB");
        }
        Log::Info("Need to download {}", bytes);
    }
    // Set last, so whoever sees it true also finds the size, the catalogue list and the update
    // flag filled in.
    _checkedForUpdates = true;
}

void AssetLoadingManager::LoadAssets() {
    if (_downloading) {
        Log::Info("The content download is already running");
        return;
    }
    StartRoutine(DownloadRoutine());
}

void AssetLoadingManager::ReportProgress(int64_t downloadedBytes, int64_t totalBytes) const {
    if (AssetLoadingUI* ui = _loadingUI.Get()) {
        ui->SetDownloadAmount(static_cast<float>(downloadedBytes / kBytesPerMegabyte),
                              static_cast<float>(totalBytes / kBytesPerMegabyte));
    }
}

// The routine clears _downloading on failure and through FinishLoading on success, so LoadAssets
// accepts a new start after either.
engine::Routine AssetLoadingManager::DownloadRoutine() {
    _downloading = true;
    engine::ContentStore& content = engine::ContentStore::Instance();
    auto initialize = content.InitializeAsync();
    co_await initialize;
    // All three conditions count. With nothing on the device for the label, the routine goes on to
    // the download even when offline, and a failure there brings up the error panel.
    if (!_serverAnswered && !content.ContentServerUrl().empty() && content.HasLabelOnDevice(_downloadLabel)) {
        // Offline, or a content server that refused or never answered: what the device holds
        // is what the game has, and waiting on the server would only keep Play away.
        Log::Info("The content server was not reached; '{}' loads from the device", _downloadLabel);
        co_await FinishLoading();
        co_return;
    }
    // Each of the download's requests has its own time-out, so the download always ends.
    auto download = content.DownloadDependenciesAsync(_downloadLabel);
    // Polled frame by frame rather than awaited, because the widget needs the byte counts while
    // the download runs.
    while (!download->IsDone()) {
        const engine::DownloadStatus status = download->GetDownloadStatus();
        ReportProgress(status.downloadedBytes, status.totalBytes);
        co_await Wait::Frame();
    }
    if (!download->Succeeded()) {
        Log::Error("The content download of '{}' failed: {}", _downloadLabel, engine::LogExcerpt(download->Error()));
        if (AssetLoadingUI* ui = _loadingUI.Get()) ui->OnRequestErrored();
        // Without this, a retry through LoadAssets would be refused as already running.
        _downloading = false;
        co_return;
    }
    co_await FinishLoading();
}

engine::Routine AssetLoadingManager::FinishLoading() {
    engine::ContentStore& content = engine::ContentStore::Instance();
    // Assets load one after another. A failed one is logged and skipped, so it can't keep the game
    // from starting.
    for (const std::string& key : _assetsToPreload) {
        auto load = content.LoadAssetAsync(key);
        co_await load;
        if (!load->Error().empty()) Log::Error("Preloading '{}' failed: {}", key, load->Error());
    }
    if (AssetLoadingUI* ui = _loadingUI.Get()) ui->SetCompleted();
    co_await Wait::Seconds(_completeDelayTime);
    // Cleared before the event, so a handler already sees the download as over and may start
    // another.
    _downloading = false;
    onLoadingComplete.Invoke();
}

}  // namespace game
