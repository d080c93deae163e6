#pragma once

#include <filesystem>

namespace engine {

/// Where the game keeps what it writes: the preferences, the service event log.
/// $PRANKELS_DATA_DIR when set and non-empty, else $XDG_DATA_HOME/prankels, else
/// $HOME/.local/share/prankels. The environment is read on every call, so tests can move it.
class DataDirectory {
public:
    /// The directory, created with its parents when missing. A failure to create it is
    /// logged as an error naming the path, and the path is returned anyway.
    static std::filesystem::path Path();
};

}  // namespace engine
