/*
 * Keeps downloaded bundles and their catalogue on disk, holding nothing in memory but the
 * directory path. Install checks a bundle's bytes, writes them to a side folder, renames that into
 * place and writes the marker file last. Has and BundleFolders both go by the marker, so a folder
 * without one does not count as installed. The catalogue is stored as text and parsed again on
 * each call to Catalog.
 */
#include "engine/content/ContentCache.h"

#include "engine/Log.h"
#include "engine/util/Sha256.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Binary mode keeps the bytes exact, which the size and digest checks depend on.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code error;
    // The error is ignored here because a missing folder makes the open fail, which the stream's
    // state reports at the end.
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the test brings out write errors that the buffer would otherwise hold back
    // until the file closes.
    out.flush();
    return static_cast<bool>(out);
}

bool WriteAtomically(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::path temporary = file;
    // The temporary file sits beside its target, so the rename stays within one filesystem and a
    // reader finds the old file or the new one, not half of either.
    temporary += ".tmp";
    std::error_code error;
    if (WriteFile(temporary, bytes)) std::filesystem::rename(temporary, file, error);
    else error = std::make_error_code(std::errc::io_error);
    if (error) std::filesystem::remove(temporary, error);
    return !error;
}

// Returns the first problem, or an empty text when the files fit. The cheap count and size checks
// come before the hash, and since the digest covers the files joined in order, the right files in
// another order fail too.
std::string CheckFiles(const ContentBundle& bundle, const std::vector<std::string>& files) {
    if (files.size() != bundle.assets.size()) {
        return fmt::format("bundle '{}' came with {} files; the catalogue lists {}", bundle.name, files.size(), bundle.assets.size());
    }
    std::string joined;
    for (const auto& file : files) joined += file;
    if (static_cast<int64_t>(joined.size()) != bundle.size) {
        return fmt::format("bundle '{}' holds {} bytes; the catalogue lists {}", bundle.name, joined.size(), bundle.size);
    }
    std::string digest = Sha256::HexDigest(joined);
    if (digest != bundle.sha256) {
        return fmt::format("bundle '{}' failed its SHA-256 check: got {}, the catalogue lists {}", bundle.name, digest, bundle.sha256);
    }
    return {};
}

}  // namespace

ContentCache::ContentCache(std::filesystem::path directory) : _directory(std::move(directory)) {}

std::filesystem::path ContentCache::BundleFolder(std::string_view name) const { return _directory / "bundles" / std::string(name); }

std::filesystem::path ContentCache::MarkerOf(std::string_view name) const {
    return _directory / "bundles" / (std::string(name) + ".bundle");
}

bool ContentCache::Has(const ContentBundle& bundle) const {
    auto text = ReadFile(MarkerOf(bundle.name));
    if (!text) return false;
    // Parsing without exceptions turns broken text into a value that is not an object, so a
    // damaged marker reads as not cached.
    auto marker = nlohmann::json::parse(*text, nullptr, false);
    std::error_code error;
    return marker.is_object() && marker.value("sha256", "") == bundle.sha256 && marker.value("size", int64_t{-1}) == bundle.size &&
           std::filesystem::is_directory(BundleFolder(bundle.name), error);
}

bool ContentCache::Install(const ContentBundle& bundle, const std::vector<std::string>& files, std::string* error) {
    auto fail = [&](std::string reason) {
        if (error) *error = std::move(reason);
        return false;
    };
    if (std::string problem = CheckFiles(bundle, files); !problem.empty()) return fail(problem);

    std::error_code ec;
    std::filesystem::path incoming = _directory / "bundles" / (".incoming-" + bundle.name);
    // Leftovers of an interrupted install would otherwise mix with the new files.
    std::filesystem::remove_all(incoming, ec);
    for (size_t i = 0; i < files.size(); ++i) {
        if (!WriteFile(incoming / bundle.assets[i], files[i])) {
            std::filesystem::remove_all(incoming, ec);
            return fail(fmt::format("bundle '{}': {} could not be written", bundle.name, (incoming / bundle.assets[i]).string()));
        }
    }
    std::filesystem::path folder = BundleFolder(bundle.name);
    // The marker goes before the folder: from here until the new marker is written Has answers
    // false, so stopping in between cannot leave an old marker beside new files.
    std::filesystem::remove(MarkerOf(bundle.name), ec);
    std::filesystem::remove_all(folder, ec);
    // Each call overwrites ec, so the test below sees the rename's result.
    std::filesystem::rename(incoming, folder, ec);
    nlohmann::json marker = {{"sha256", bundle.sha256}, {"size", bundle.size}};
    if (ec || !WriteAtomically(MarkerOf(bundle.name), marker.dump())) {
        std::filesystem::remove_all(incoming, ec);
        std::filesystem::remove_all(folder, ec);
        return fail(fmt::format("bundle '{}' could not be moved into {}", bundle.name, folder.string()));
    }
    return true;
}

std::vector<std::filesystem::path> ContentCache::BundleFolders() const {
    std::vector<std::filesystem::path> folders;
    std::error_code error;
    // With no bundles folder the iterator is at its end at once and the list is empty.
    for (const auto& entry : std::filesystem::directory_iterator(_directory / "bundles", error)) {
        const auto& path = entry.path();
        if (path.extension() != ".bundle") continue;
        std::filesystem::path folder = path;
        // Drops the last extension alone: "zone.v2.bundle" leads to the folder "zone.v2".
        folder.replace_extension();
        if (std::filesystem::is_directory(folder, error)) folders.push_back(folder);
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

// A missing catalogue gives nullopt silently; one that does not parse gives nullopt with a log
// line.
std::optional<ContentCatalog> ContentCache::Catalog() const {
    auto text = ReadFile(_directory / "catalog.json");
    if (!text) return std::nullopt;
    std::string error;
    auto catalog = ContentCatalog::Parse(*text, &error);
    if (!catalog) Log::Error("{}: the cached content catalogue cannot be read: {}", (_directory / "catalog.json").string(), error);
    return catalog;
}

bool ContentCache::StoreCatalog(std::string_view text) {
    if (WriteAtomically(_directory / "catalog.json", text)) return true;
    Log::Error("{}: the content catalogue could not be stored", (_directory / "catalog.json").string());
    return false;
}

}  // namespace engine
