#pragma once

#include "engine/content/ContentCatalog.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Downloaded content on disk (content-cache in the data directory by default):
///   catalog.json          the catalogue of the last complete download
///   bundles/<name>/       a bundle's asset files at their listed paths
///   bundles/<name>.bundle its size and digest, written last
/// A bundle counts as cached only when its .bundle file matches the catalogue's entry, so a
/// half-written or outdated folder is fetched again. Nothing unchecked is ever installed.
class ContentCache {
public:
    static constexpr const char* kDefaultFolder = "content-cache";

    explicit ContentCache(std::filesystem::path directory);

    const std::filesystem::path& Directory() const { return _directory; }
    std::filesystem::path BundleFolder(std::string_view name) const;

    bool Has(const ContentBundle& bundle) const;
    /// Checks the files (in the bundle's asset order) against the bundle's size and SHA-256,
    /// then writes them beside the cache and swaps them in. False with the reason in error,
    /// leaving the cache as it was, when the check or the disk fails.
    bool Install(const ContentBundle& bundle, const std::vector<std::string>& files, std::string* error);
    /// The folders of the installed bundles, in name order.
    std::vector<std::filesystem::path> BundleFolders() const;

    std::optional<ContentCatalog> Catalog() const;
    bool StoreCatalog(std::string_view text);

private:
    std::filesystem::path MarkerOf(std::string_view name) const;

    std::filesystem::path _directory;
};

}  // namespace engine
