/*
 * Checks an address for control characters and scheme, then passes it as an argument list to one
 * replaceable launcher shared by the whole process. The default launcher spawns the handler only
 * while the window flag is set. LinkRecorder swaps in a launcher that stores the lists, so the
 * address check still applies while recording but the window flag does not.
 */
#include "engine/platform/Links.h"

#include "engine/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace engine {

namespace {

constexpr const char* kHandler = "xdg-open";

// Lower case, with what must follow the scheme's colon.
constexpr std::array<std::string_view, 3> kSchemes{"http://", "https://", "mailto:"};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // The cast matters because tolower is undefined for negative char values. Only the text is
        // lowered, so the prefix must already be lower case.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

bool Spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    // The pointers borrow from argv, which outlives the spawn call; the list must end in a null
    // pointer.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // Searches PATH for the program and returns the error number directly, so errno is not
    // consulted.
    int error = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (error != 0) {
        Log::Error("Cannot start {}: {}", argv[0], std::strerror(error));
        return false;
    }
    // The handler returns quickly; reap it off the main thread so it leaves no zombie.
    std::thread([pid] {
        // A signal can interrupt the wait, so it is retried on EINTR. The exit status is dropped:
        // true from Spawn means started, not that the link opened.
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

std::atomic<bool> g_windowOpen{false};

// Headless, a handler would open a browser nobody looks at (or fail for want of a display).
bool OpenOnDesktop(const std::vector<std::string>& argv) {
    if (!g_windowOpen) {
        Log::Info("No window to open the link in: {}", argv.back());
        return false;
    }
    Log::Info("Opening {}", argv.back());
    return Spawn(argv);
}

Links::Launcher& CurrentLauncher() {
    static Links::Launcher launcher = OpenOnDesktop;
    return launcher;
}

}  // namespace

bool Links::IsOpenable(std::string_view address) {
    if (HasControlCharacter(address)) return false;
    return std::any_of(kSchemes.begin(), kSchemes.end(), [&](std::string_view prefix) {
        // Strictly longer, so a bare "mailto:" (7 characters) is refused while "mailto:a" passes.
        return address.size() > prefix.size() && StartsWithNoCase(address, prefix);
    });
}

bool Links::OpenURL(std::string_view address) {
    if (!IsOpenable(address)) {
        Log::Error("Refused to open '{}': only http, https and mailto links are opened", address);
        return false;
    }
    return CurrentLauncher()({kHandler, std::string(address)});
}

void Links::SetWindowOpen(bool open) { g_windowOpen = open; }

void Links::SetLauncher(Launcher launcher) { CurrentLauncher() = launcher ? std::move(launcher) : Launcher(OpenOnDesktop); }

LinkRecorder::LinkRecorder() : _launches(std::make_shared<std::vector<std::vector<std::string>>>()) {
    // The lambda shares ownership of the list, so it stays valid for as long as the launcher holds
    // it.
    Links::SetLauncher([launches = _launches](const std::vector<std::string>& argv) {
        launches->push_back(argv);
        return true;
    });
}

// Puts back the desktop launcher, not whichever one was set before the recorder.
LinkRecorder::~LinkRecorder() { Links::SetLauncher({}); }

std::vector<std::string> LinkRecorder::Addresses() const {
    std::vector<std::string> out;
    for (const auto& argv : *_launches) out.push_back(argv.size() > 1 ? argv[1] : std::string());
    return out;
}

}  // namespace engine
