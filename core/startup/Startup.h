#pragma once

namespace game {

/// The start-up scene's flow: connection test, content check and download, the managers,
/// then the Play button once the save is bound.
class Startup {
public:
    /// The connection test: one plain-HTTP read of the configured public page, bounded by the
    /// connectivity time-out. Any failure means offline.
    static bool IsInternetAvailable();
};

}  // namespace game
