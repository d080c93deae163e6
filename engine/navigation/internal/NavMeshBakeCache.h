#pragma once

#include "engine/navigation/NavMeshBuildInput.h"

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::internal {

/// One baked nav-mesh tile: where it sits and Detour's data for it.
struct BakedTile {
    int x = 0;
    int z = 0;
    std::vector<unsigned char> data;
};

using BakedMesh = std::vector<BakedTile>;

/// Keeps baked nav-meshes, keyed by a digest of everything a bake reads (the walkable
/// geometry, the carved holes, the settings and the bake's own version), so a scene loaded
/// again, in this run or the next, gets the same mesh without baking it. Held in memory for
/// the run and as files under navmesh-cache/ in the data directory; a file that cannot be
/// read whole (wrong header, short, a failed check) is logged and baked again over.
class NavMeshBakeCache {
public:
    static std::string KeyOf(const NavMeshBuildInput& input);

    std::shared_ptr<const BakedMesh> Find(const std::string& key);
    void Store(const std::string& key, BakedMesh mesh);

    /// Where the files are: navmesh-cache/ in the data directory of the moment.
    static std::filesystem::path Directory();

private:
    std::shared_ptr<const BakedMesh> Remember(const std::string& key, std::shared_ptr<const BakedMesh> mesh);

    /// The most recently used meshes, newest first.
    std::list<std::pair<std::string, std::shared_ptr<const BakedMesh>>> _recent;
};

}  // namespace engine::internal
