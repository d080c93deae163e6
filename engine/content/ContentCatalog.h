#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One bundle of remote content: a folder of asset files on the content server.
struct ContentBundle {
    std::string name;
    std::vector<std::string> labels;
    int64_t size = 0;
    /// 64 lower-case hex digits.
    std::string sha256;
    /// Paths of its asset files, relative to the bundle's folder.
    std::vector<std::string> assets;

    bool HasLabel(std::string_view label) const;
};

/// The content server's catalogue, catalog.json at the server's root URL:
///
///   {"name": "remote", "version": "7",
///    "bundles": [{"name": "zone2", "labels": ["zone2"], "size": 2345,
///                 "sha256": "<64 hex digits>", "assets": ["zones/Zone2.json", ...]}]}
///
/// A bundle's files are fetched one by one from <server>/<bundle name>/<asset path>. Each is an
/// asset document laid out as under content/assets/ (its key is its path without ".json"
/// unless it names one). "size" is the sum of the files' sizes in bytes and "sha256" the
/// SHA-256 digest of their bytes joined in the listed order, so a download is checked before
/// anything of it is kept. "labels" are the labels its assets carry: they tell a label's
/// download size before anything is fetched. "version" is any text (a number reads as its
/// text); the update check compares it with the cached catalogue's. "name" names the
/// catalogue in update reports ("catalog" when missing).
///
/// Bundle names are one path segment not starting with "."; asset paths are relative, end in
/// ".json" and hold no "." or ".." segments, so nothing lands outside the cache.
struct ContentCatalog {
    std::string name = "catalog";
    std::string version;
    std::vector<ContentBundle> bundles;

    /// The catalogue, or nullopt with the first problem in error (naming the bundle and field).
    static std::optional<ContentCatalog> Parse(std::string_view text, std::string* error = nullptr);

    std::vector<const ContentBundle*> BundlesWithLabel(std::string_view label) const;
};

}  // namespace engine
