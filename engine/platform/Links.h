#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Opens web and mail links in the user's own handler (the desktop's xdg-open). Only http,
/// https and mailto addresses are opened; anything else is refused with a logged error, so
/// content can never make the game run a local file or an odd scheme. The address goes to the
/// handler as one argument, with no shell in between. Without a window (headless) there is no
/// desktop to open a link on: the link is only logged.
class Links {
public:
    /// Starts a program from its argument list; returns whether it started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    /// Hands the address to xdg-open; false when it was refused or could not be handed over
    /// (headless included).
    static bool OpenURL(std::string_view address);
    /// Whether a window is open, so a link has a desktop to be opened on; the window says so.
    static void SetWindowOpen(bool open);
    /// Whether OpenURL would accept the address.
    static bool IsOpenable(std::string_view address);

    /// Replaces the program starter (tests record instead); an empty one restores the real one.
    static void SetLauncher(Launcher launcher);
};

/// Records every link opened while it lives, instead of starting anything.
class LinkRecorder {
public:
    LinkRecorder();
    ~LinkRecorder();
    LinkRecorder(const LinkRecorder&) = delete;
    LinkRecorder& operator=(const LinkRecorder&) = delete;

    /// The argument lists that would have been started, in order.
    const std::vector<std::vector<std::string>>& Launches() const { return *_launches; }
    /// The address of each launch.
    std::vector<std::string> Addresses() const;

private:
    std::shared_ptr<std::vector<std::vector<std::string>>> _launches;
};

}  // namespace engine
