// Feeds each input to the content loader as an asset file, a prefab and a scene of a content
// folder of its own, then loads the asset and builds the prefab and the scene (never woken).
// Whatever the bytes, the loader must log and go on: a crash or a sanitizer report is a fault.
// Run through scripts/fuzz, seeded with the shipped content files.

#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Engine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

/// The content folder the inputs are written into, made once per run.
fs::path ContentFolder() {
    static const fs::path folder = [] {
        fs::path root = fs::temp_directory_path() / ("prankels-fuzz-content-" + std::to_string(::getpid()));
        fs::create_directories(root / "assets");
        fs::create_directories(root / "prefabs");
        fs::create_directories(root / "scenes");
        std::ofstream(root / "build.json") << R"({"scenes": ["Fuzz"]})";
        return root;
    }();
    return folder;
}

void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary | std::ios::trunc) << text; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("PRANKELS_HEADLESS", "1", 1);
    const fs::path data = fs::temp_directory_path() / ("prankels-fuzz-data-" + std::to_string(::getpid()));
    fs::create_directories(data);
    setenv("PRANKELS_DATA_DIR", data.c_str(), 1);
    // Every input logs its content errors; formatting them is part of what is tried, the
    // terminal need not see them.
    engine::Log::SetLevel(spdlog::level::critical);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const fs::path folder = ContentFolder();
    Write(folder / "assets" / "Fuzz.json", text);
    Write(folder / "prefabs" / "Fuzz.json", text);
    Write(folder / "scenes" / "Fuzz.json", text);

    engine::Engine engine(engine::Engine::Options{folder});
    engine::ContentStore& content = engine.content();
    for (const std::string& key : content.AllAssetKeys()) content.LoadAsset(key);
    content.InspectPrefab("Fuzz", nullptr);
    content.InspectScene("Fuzz", nullptr);
    return 0;
}
