#pragma once

#include "engine/content/ContentCache.h"
#include "engine/content/ContentCatalog.h"
#include "engine/content/RemoteContentOperation.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::detail {

/// The content store's remote half: the content server's catalogue, the cache, downloads.
/// Without a server URL every answer is local: nothing to download, no request made.
class RemoteContent {
public:
    /// Called with each cached bundle's folder, so its assets can be indexed.
    using FolderHandler = std::function<void(const std::filesystem::path&)>;

    explicit RemoteContent(FolderHandler addAssetFolder);
    ~RemoteContent();

    void SetServerUrl(std::string url);
    const std::string& ServerUrl() const { return _serverUrl; }
    std::filesystem::path CacheDirectory() const;

    std::shared_ptr<InitializeOperation> Initialize();
    std::shared_ptr<DownloadSizeOperation> DownloadSize(const std::string& label);
    std::shared_ptr<CatalogUpdateOperation> CheckForCatalogUpdates();
    std::shared_ptr<DownloadOperation> DownloadDependencies(const std::string& label);
    bool HasLabelOnDevice(const std::string& label) const;

private:
    struct Download;
    /// Gets the catalogue or the reason it could not be had.
    using CatalogHandler = std::function<void(const ContentCatalog*, const std::string& error)>;

    /// The server's catalogue, fetched once per run.
    void WithCatalog(CatalogHandler handler);
    void FetchCatalog(CatalogHandler handler);
    void OnCatalogFetched(const HttpResult& result);
    void StartDownload(std::shared_ptr<DownloadOperation> operation, const ContentCatalog& catalog, const std::string& label);
    void DownloadOffline(const std::shared_ptr<DownloadOperation>& operation, const std::string& label, const std::string& error);
    void FetchNext(const std::shared_ptr<Download>& download);
    void OnFileFetched(const std::shared_ptr<Download>& download, const HttpOperation& request);
    void Complete(const std::shared_ptr<Download>& download);
    std::string UrlOf(const std::string& relativePath) const;
    /// Wraps a handler so it does nothing once this object is gone.
    template <class F>
    auto Guarded(F handler);

    FolderHandler _addAssetFolder;
    std::string _serverUrl;
    bool _initialized = false;
    std::optional<ContentCatalog> _catalog;
    std::string _catalogText;
    bool _fetching = false;
    std::vector<CatalogHandler> _waiting;
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

}  // namespace engine::detail
