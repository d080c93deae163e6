/*
 * Turns nav-mesh build input into a digest key and keeps the baked tiles under that key, first in
 * a short in-memory list and then in one file per key. A lookup tries the list, then the file, and
 * puts whatever it finds at the front of the list. A store does the reverse: memory first, then an
 * encoded file whose payload is guarded by a SHA-256 digest. Disk trouble is logged or treated as
 * a miss, so the caller can bake instead.
 */
#include "engine/navigation/internal/NavMeshBakeCache.h"

#include "engine/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/util/Sha256.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine::internal {

namespace {

// Bumped whenever the bake itself changes, so no file of an older bake is ever taken.
constexpr uint32_t kBakeVersion = 1;
// Has no terminator, so sizeof is the exact header length: the digest starts at byte 8 and the
// payload at 8 + 32 = 40.
constexpr char kMagic[8] = {'P', 'R', 'K', 'N', 'A', 'V', '0', '1'};
constexpr size_t kKept = 8;
constexpr size_t kDigestSize = 32;

// Copies the value's raw bytes in the machine's own byte order, so T must be trivially copyable
// and free of padding, or equal values could give different keys.
template <class T>
void Append(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Chosen over the template for vectors, so only the three components are written, whatever the
// layout of glm::vec3.
void Append(std::string& out, const glm::vec3& v) {
    Append(out, v.x);
    Append(out, v.y);
    Append(out, v.z);
}

// Advances the view only on success; memcpy is used because the bytes may not be aligned for T.
template <class T>
bool Take(std::string_view& in, T& value) {
    if (in.size() < sizeof value) return false;
    std::memcpy(&value, in.data(), sizeof value);
    in.remove_prefix(sizeof value);
    return true;
}

std::filesystem::path FileOf(const std::string& key) { return NavMeshBakeCache::Directory() / (key + ".navbake"); }

// The payload is a tile count, then x, z, size and data for each tile. One tile with 100 data
// bytes gives 4 + 12 + 100 = 116 payload bytes and a 156-byte file. Decode reads the same order,
// so the two must change together.
std::string Encode(const BakedMesh& mesh) {
    std::string payload;
    Append(payload, static_cast<uint32_t>(mesh.size()));
    for (const BakedTile& tile : mesh) {
        Append(payload, static_cast<int32_t>(tile.x));
        Append(payload, static_cast<int32_t>(tile.z));
        Append(payload, static_cast<uint32_t>(tile.data.size()));
        payload.append(reinterpret_cast<const char*>(tile.data.data()), tile.data.size());
    }
    std::string file(kMagic, sizeof kMagic);
    auto digest = Sha256::Digest(payload);
    file.append(reinterpret_cast<const char*>(digest.data()), digest.size());
    return file + payload;
}

// The mesh in a file's text, or the reason it cannot be read.
std::optional<BakedMesh> Decode(std::string_view text, std::string& problem) {
    // The length test comes first, so the memcmp here and both substr calls below stay within the
    // text.
    if (text.size() < sizeof kMagic + kDigestSize || std::memcmp(text.data(), kMagic, sizeof kMagic) != 0) {
        problem = "it is not a nav-mesh bake of this version";
        return std::nullopt;
    }
    std::string_view digest = text.substr(sizeof kMagic, kDigestSize);
    std::string_view payload = text.substr(sizeof kMagic + kDigestSize);
    auto actual = Sha256::Digest(payload);
    if (std::memcmp(digest.data(), actual.data(), kDigestSize) != 0) {
        problem = "its check does not match its contents";
        return std::nullopt;
    }
    uint32_t count = 0;
    BakedMesh mesh;
    bool ok = Take(payload, count);
    for (uint32_t i = 0; ok && i < count; ++i) {
        int32_t x = 0, z = 0;
        uint32_t size = 0;
        // The size is compared with the bytes left before the vector is built from it, so a bad
        // size cannot read past the end.
        ok = Take(payload, x) && Take(payload, z) && Take(payload, size) && payload.size() >= size;
        if (!ok) break;
        BakedTile tile{x, z, std::vector<unsigned char>(payload.begin(), payload.begin() + size)};
        payload.remove_prefix(size);
        mesh.push_back(std::move(tile));
    }
    // Leftover bytes are refused as well as missing ones: the count must account for the whole
    // payload.
    if (!ok || !payload.empty()) {
        problem = "its tiles are cut short";
        return std::nullopt;
    }
    return mesh;
}

}  // namespace

// Each variable-length list is preceded by its count, so elements cannot slide from one list into
// the next and give equal bytes for different inputs. Order counts too: the same sources in
// another order give another key.
std::string NavMeshBakeCache::KeyOf(const NavMeshBuildInput& input) {
    std::string bytes;
    Append(bytes, kBakeVersion);
    const NavMeshBuildSettings& s = input.settings;
    for (float value : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight}) Append(bytes, value);
    Append(bytes, s.tileSize);
    Append(bytes, static_cast<uint64_t>(input.sources.size()));
    for (const NavMeshSource& source : input.sources) {
        Append(bytes, source.area);
        Append(bytes, source.bounds.center);
        Append(bytes, source.bounds.extents);
        Append(bytes, static_cast<uint64_t>(source.vertices.size()));
        for (const glm::vec3& v : source.vertices) Append(bytes, v);
        Append(bytes, static_cast<uint64_t>(source.indices.size()));
        bytes.append(reinterpret_cast<const char*>(source.indices.data()), source.indices.size() * sizeof(int));
    }
    Append(bytes, static_cast<uint64_t>(input.carves.size()));
    for (const NavMeshCarve& carve : input.carves) {
        Append(bytes, carve.minY);
        Append(bytes, carve.maxY);
        Append(bytes, carve.bounds.center);
        Append(bytes, carve.bounds.extents);
        Append(bytes, static_cast<uint64_t>(carve.footprint.size()));
        for (const glm::vec3& v : carve.footprint) Append(bytes, v);
    }
    return Sha256::HexDigest(bytes);
}

std::filesystem::path NavMeshBakeCache::Directory() { return DataDirectory::Path() / "navmesh-cache"; }

// Erasing before inserting keeps one entry per key and moves a reused one to the front. A ninth
// key drops the entry at the back, though callers holding its shared_ptr keep that mesh alive.
std::shared_ptr<const BakedMesh> NavMeshBakeCache::Remember(const std::string& key, std::shared_ptr<const BakedMesh> mesh) {
    std::erase_if(_recent, [&](const auto& entry) { return entry.first == key; });
    _recent.emplace_front(key, mesh);
    if (_recent.size() > kKept) _recent.pop_back();
    return mesh;
}

std::shared_ptr<const BakedMesh> NavMeshBakeCache::Find(const std::string& key) {
    for (const auto& [known, mesh] : _recent) {
        // Passes the caller's key, not known, which refers into the entry Remember erases. The
        // mesh is copied into the by-value parameter first, and returning at once leaves the
        // loop's iterators unused.
        if (known == key) return Remember(key, mesh);
    }
    const std::filesystem::path file = FileOf(key);
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return nullptr;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string problem;
    // A stream that failed to open skips Decode and leaves problem empty, which selects the
    // fallback wording below. An empty file does reach Decode and fails its length test.
    std::optional<BakedMesh> mesh = in ? Decode(text.str(), problem) : std::nullopt;
    if (!mesh) {
        Log::Error("The nav-mesh bake '{}' is unreadable ({}); baking the mesh again",
                   file.string(), problem.empty() ? "it cannot be opened" : problem);
        return nullptr;
    }
    return Remember(key, std::make_shared<const BakedMesh>(std::move(*mesh)));
}

void NavMeshBakeCache::Store(const std::string& key, BakedMesh mesh) {
    // Remembered before any disk work, so the mesh is available in this run even if writing fails.
    auto kept = Remember(key, std::make_shared<const BakedMesh>(std::move(mesh)));
    const std::filesystem::path file = FileOf(key);
    std::error_code error;
    // The error is not tested here: without the directory the stream below cannot open, and that
    // is reported.
    std::filesystem::create_directories(file.parent_path(), error);
    // Written beside the file and renamed over it: a half-written bake is never read as whole
    // (and the check in the file catches one that is).
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        // The enclosing block closes the stream before the rename, so its buffer is flushed by
        // then.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const std::string text = Encode(*kept);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out) {
            Log::Warn("The nav-mesh bake could not be kept in '{}'; the next load bakes it again", file.string());
            std::filesystem::remove(temporary, error);
            return;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        Log::Warn("The nav-mesh bake could not be kept in '{}' ({}); the next load bakes it again", file.string(),
                  error.message());
        // Comes after the log line because remove overwrites error.
        std::filesystem::remove(temporary, error);
    }
}

}  // namespace engine::internal
