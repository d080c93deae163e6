/*
 * Takes the first non-empty environment variable in a fixed order, then creates the directory it
 * leads to. Choosing never touches the disk, and a failed creation never changes the choice.
 */
#include "engine/platform/DataDirectory.h"

#include "engine/Log.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {

namespace {

// Unset and empty mean the same, as the XDG rules have it.
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::filesystem::path ChosenPath() {
    // Used as it stands, while the other bases get a subfolder: XDG_DATA_HOME=/x gives
    // /x/prankels.
    if (const char* dir = NonEmptyEnv("PRANKELS_DATA_DIR")) return dir;
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME")) return std::filesystem::path(xdg) / "prankels";
    const char* home = NonEmptyEnv("HOME");
    if (!home) {
        Log::Error("No data directory: neither PRANKELS_DATA_DIR, XDG_DATA_HOME nor HOME is set; "
                   "using .local/share/prankels under the working directory");
        home = ".";
    }
    return std::filesystem::path(home) / ".local" / "share" / "prankels";
}

}  // namespace

std::filesystem::path DataDirectory::Path() {
    std::filesystem::path path = ChosenPath();
    std::error_code error;
    // The error_code overload reports filesystem failures instead of throwing; an existing
    // directory is no error.
    std::filesystem::create_directories(path, error);
    if (error) {
        Log::Error("Could not create the data directory '{}': {}", path.string(), error.message());
    }
    return path;
}

}  // namespace engine
