/*
 * Fetches the content catalogue and the bundles of a label over HTTP, installs them in the
 * device's cache and passes each new bundle folder to _addAssetFolder. Requests return an
 * operation that HTTP completions finish later, or at once when there is no server URL or the
 * catalogue is already held and nothing is missing. Callers that need the catalogue share one
 * fetch through _waiting. A download then goes file by file, its position kept in a Download that
 * the pending completion handler keeps alive.
 */
#include "engine/content/internal/RemoteContent.h"

#include "engine/Log.h"
#include "engine/net/Http.h"
#include "engine/platform/DataDirectory.h"
#include "engine/util/LogExcerpt.h"
#include "engine/util/PercentEncoding.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine::detail {

namespace {

constexpr const char* kCatalogFile = "catalog.json";

// Encodes the parts between slashes one by one, so the slashes stay separators: "a/b" becomes the
// encoded "a", a slash and the encoded "b". The loop also runs at start == size, which keeps a
// trailing slash.
std::string EncodePath(std::string_view path) {
    std::string encoded;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = std::min(path.find('/', start), path.size());
        if (start > 0) encoded += '/';
        encoded += PercentEncoding::Encode(path.substr(start, end - start));
        start = end + 1;
    }
    return encoded;
}

}  // namespace

/// One label's download: the bundles still to fetch, one file at a time.
struct RemoteContent::Download {
    std::shared_ptr<DownloadOperation> operation;
    // Copies, as the catalogue they come from may be replaced while the download runs.
    std::vector<ContentBundle> bundles;
    // Taken at the start, so the text stored at the end is the one these bundles were chosen from.
    std::string catalogText;
    size_t bundle = 0;
    size_t file = 0;
    // Bodies of the current bundle's files, in the order of its asset list.
    std::vector<std::string> files;
    int64_t bundleBytes = 0;
};

template <class F>
auto RemoteContent::Guarded(F handler) {
    // The handlers hold a plain this. The weak pointer expires with _lifetime, so a request that
    // completes after this object is gone does nothing.
    return [alive = std::weak_ptr<int>(_lifetime), handler = std::move(handler)](auto&&... args) {
        if (alive.lock()) handler(std::forward<decltype(args)>(args)...);
    };
}

RemoteContent::RemoteContent(FolderHandler addAssetFolder) : _addAssetFolder(std::move(addAssetFolder)) {}

RemoteContent::~RemoteContent() = default;

void RemoteContent::SetServerUrl(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    // Compared after the trailing slashes are cut, so the same address with a slash added keeps
    // its catalogue, while another server's catalogue is dropped.
    if (url != _serverUrl) {
        _catalog.reset();
        _catalogText.clear();
    }
    _serverUrl = std::move(url);
}

std::filesystem::path RemoteContent::CacheDirectory() const { return DataDirectory::Path() / ContentCache::kDefaultFolder; }

std::string RemoteContent::UrlOf(const std::string& relativePath) const { return _serverUrl + "/" + EncodePath(relativePath); }

// Done by the time it returns. Cached bundle folders are registered on the first call only, and
// DownloadDependencies calls it too, so they come before any newly downloaded folder.
std::shared_ptr<InitializeOperation> RemoteContent::Initialize() {
    auto operation = std::make_shared<InitializeOperation>();
    if (!_initialized) {
        _initialized = true;
        for (const auto& folder : ContentCache(CacheDirectory()).BundleFolders()) _addAssetFolder(folder);
    }
    operation->Succeed(true);
    return operation;
}

std::shared_ptr<DownloadSizeOperation> RemoteContent::DownloadSize(const std::string& label) {
    auto operation = std::make_shared<DownloadSizeOperation>();
    if (_serverUrl.empty()) {
        operation->Succeed(0);
        return operation;
    }
    WithCatalog([this, operation, label](const ContentCatalog* catalog, const std::string& error) {
        if (!catalog) return operation->Fail(error);
        ContentCache cache(CacheDirectory());
        int64_t size = 0;
        for (const ContentBundle* bundle : catalog->BundlesWithLabel(label)) {
            // Only missing bundles count: with bundles of 300 and 200 bytes and the first one
            // cached, the size is 200.
            if (!cache.Has(*bundle)) size += bundle->size;
        }
        operation->Succeed(size);
    });
    return operation;
}

std::shared_ptr<CatalogUpdateOperation> RemoteContent::CheckForCatalogUpdates() {
    auto operation = std::make_shared<CatalogUpdateOperation>();
    if (_serverUrl.empty()) {
        operation->Succeed({});
        return operation;
    }
    // Goes to the server even when a catalogue is held, since the held one could not show a
    // change. Any difference from the stored version counts as an update, as does having no stored
    // catalogue.
    FetchCatalog([this, operation](const ContentCatalog* catalog, const std::string& error) {
        if (!catalog) return operation->Fail(error);
        auto cached = ContentCache(CacheDirectory()).Catalog();
        if (cached && cached->version == catalog->version) return operation->Succeed({});
        operation->Succeed({catalog->name});
    });
    return operation;
}

std::shared_ptr<DownloadOperation> RemoteContent::DownloadDependencies(const std::string& label) {
    auto operation = std::make_shared<DownloadOperation>();
    if (_serverUrl.empty()) {
        operation->Succeed(0);
        return operation;
    }
    Initialize();
    WithCatalog([this, operation, label](const ContentCatalog* catalog, const std::string& error) {
        if (!catalog) return DownloadOffline(operation, label, error);
        StartDownload(operation, *catalog, label);
    });
    return operation;
}

// False only when the stored catalogue lists a bundle with this label that the cache lacks. No
// server, no stored catalogue or a label without bundles all give true.
bool RemoteContent::HasLabelOnDevice(const std::string& label) const {
    if (_serverUrl.empty()) return true;
    ContentCache cache(CacheDirectory());
    auto cached = cache.Catalog();
    if (!cached) return true;
    auto bundles = cached->BundlesWithLabel(label);
    return std::all_of(bundles.begin(), bundles.end(), [&](const ContentBundle* b) { return cache.Has(*b); });
}

// With a catalogue at hand the handler runs before this returns, so the caller's operation may
// already be done when it is handed out.
void RemoteContent::WithCatalog(CatalogHandler handler) {
    if (_catalog) return handler(&*_catalog, {});
    FetchCatalog(std::move(handler));
}

void RemoteContent::FetchCatalog(CatalogHandler handler) {
    // Queued before the check, so a caller that comes during a fetch is answered by that fetch
    // instead of starting another.
    _waiting.push_back(std::move(handler));
    if (_fetching) return;
    _fetching = true;
    Http::Send(HttpRequest::Get(UrlOf(kCatalogFile)))->OnComplete(Guarded([this](const HttpOperation& request) {
        OnCatalogFetched(request.Result());
    }));
}

void RemoteContent::OnCatalogFetched(const HttpResult& result) {
    // Cleared before the handlers run, so that one of them can start a new fetch.
    _fetching = false;
    std::string error;
    if (!result.success) {
        error = "the content catalogue could not be fetched: " + result.error;
    } else if (auto catalog = ContentCatalog::Parse(result.body, &error)) {
        _catalog = std::move(catalog);
        _catalogText = result.body;
    } else {
        error = "the content catalogue cannot be read: " + error;
    }
    if (!error.empty()) Log::Warn("Content: {}", LogExcerpt(error));
    // Moved out first: a handler that asks for the catalogue again joins a fresh list and does not
    // change the one being walked.
    auto waiting = std::move(_waiting);
    _waiting.clear();
    // After a failure the handlers get null and the error even if an older catalogue is held; that
    // one stays for later WithCatalog calls. The pointer leads into _catalog, so handlers copy
    // what they keep.
    for (auto& handler : waiting) handler(error.empty() ? &*_catalog : nullptr, error);
}

void RemoteContent::DownloadOffline(const std::shared_ptr<DownloadOperation>& operation, const std::string& label,
                                    const std::string& error) {
    // Content downloaded before still serves when the server cannot be reached.
    ContentCache cache(CacheDirectory());
    // Judged by the stored catalogue, as no new one came. Bundles of other labels do not matter;
    // if one of this label is missing, the operation fails with the fetch error.
    auto cached = cache.Catalog();
    bool allCached = cached && std::all_of(cached->bundles.begin(), cached->bundles.end(), [&](const ContentBundle& b) {
        return !b.HasLabel(label) || cache.Has(b);
    });
    if (allCached) return operation->Succeed(0);
    operation->Fail(error);
}

void RemoteContent::StartDownload(std::shared_ptr<DownloadOperation> operation, const ContentCatalog& catalog,
                                  const std::string& label) {
    auto download = std::make_shared<Download>();
    download->operation = std::move(operation);
    download->catalogText = _catalogText;
    ContentCache cache(CacheDirectory());
    int64_t total = 0;
    for (const ContentBundle* bundle : catalog.BundlesWithLabel(label)) {
        if (cache.Has(*bundle)) continue;
        download->bundles.push_back(*bundle);
        total += bundle->size;
    }
    // Set before the first request, because the status caps the downloaded bytes at the total. If
    // nothing is missing the total is 0 and FetchNext completes at once.
    download->operation->SetTotal(total);
    Log::Info("Content: downloading {} bundle(s) of '{}', {} bytes", download->bundles.size(), label, total);
    FetchNext(download);
}

// Takes one step from the two cursors: finish after the last bundle, install after a bundle's last
// file, otherwise request the next file. A bundle of two assets requests files 0 and 1 and is
// installed when file reaches 2.
void RemoteContent::FetchNext(const std::shared_ptr<Download>& download) {
    if (download->bundle == download->bundles.size()) return Complete(download);
    const ContentBundle& bundle = download->bundles[download->bundle];
    if (download->file == bundle.assets.size()) {
        std::string error;
        ContentCache cache(CacheDirectory());
        // A failure ends the whole download, but bundles installed before it stay cached and are
        // skipped by the next attempt.
        if (!cache.Install(bundle, download->files, &error)) {
            Log::Warn("Content: {}", LogExcerpt(error));
            return download->operation->Fail(error);
        }
        _addAssetFolder(cache.BundleFolder(bundle.name));
        ++download->bundle;
        download->file = 0;
        download->files.clear();
        download->bundleBytes = 0;
        return FetchNext(download);
    }
    const std::string& path = bundle.assets[download->file];
    auto request = Http::Send(HttpRequest::Get(UrlOf(bundle.name + "/" + path)));
    download->operation->SetCurrent(request);
    // The captured pointer is what keeps the download alive between requests.
    request->OnComplete(Guarded([this, download](const HttpOperation& done) { OnFileFetched(download, done); }));
}

void RemoteContent::OnFileFetched(const std::shared_ptr<Download>& download, const HttpOperation& request) {
    // The cursors still point at the file requested, as only one request runs at a time and they
    // move on only below.
    const ContentBundle& bundle = download->bundles[download->bundle];
    const std::string& path = bundle.assets[download->file];
    const HttpResult& result = request.Result();
    std::string error;
    if (!result.success) {
        error = fmt::format("downloading bundle '{}' failed at {}: {}", bundle.name, path, result.error);
    } else if (download->bundleBytes + static_cast<int64_t>(result.body.size()) > bundle.size) {
        error = fmt::format("bundle '{}' is larger than the {} bytes the catalogue lists (at {})", bundle.name, bundle.size, path);
    }
    if (!error.empty()) {
        Log::Warn("Content: {}", LogExcerpt(error));
        return download->operation->Fail(error);
    }
    // Counted after the size check: with 100 bytes listed and 80 received, a body of 20 still fits
    // and one of 30 fails the download.
    download->bundleBytes += static_cast<int64_t>(result.body.size());
    download->operation->AddDownloaded(static_cast<int64_t>(result.body.size()));
    download->operation->SetCurrent(nullptr);
    download->files.push_back(result.body);
    ++download->file;
    FetchNext(download);
}

void RemoteContent::Complete(const std::shared_ptr<Download>& download) {
    // Stored last, once every bundle is installed. After a failed download the earlier catalogue
    // remains, so CheckForCatalogUpdates still compares against that one.
    if (!download->catalogText.empty()) ContentCache(CacheDirectory()).StoreCatalog(download->catalogText);
    auto status = download->operation->GetDownloadStatus();
    Log::Info("Content: download complete, {} bytes", status.downloadedBytes);
    download->operation->Succeed(status.downloadedBytes);
}

}  // namespace engine::detail
