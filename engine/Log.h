#pragma once

#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

/// The engine's log: one spdlog logger ("prankels") shared by engine and game. Messages are
/// fmt format strings; info is the game's verbose default level.
class Log {
public:
    template <class... A>
    static void Info(spdlog::format_string_t<A...> fmt, A&&... args) {
        Logger().info(fmt, std::forward<A>(args)...);
    }
    template <class... A>
    static void Warn(spdlog::format_string_t<A...> fmt, A&&... args) {
        Logger().warn(fmt, std::forward<A>(args)...);
    }
    template <class... A>
    static void Error(spdlog::format_string_t<A...> fmt, A&&... args) {
        Logger().error(fmt, std::forward<A>(args)...);
    }
    template <class... A>
    static void Debug(spdlog::format_string_t<A...> fmt, A&&... args) {
        Logger().debug(fmt, std::forward<A>(args)...);
    }
    static void Info(const std::string& text) { Logger().info(text); }
    static void Warn(const std::string& text) { Logger().warn(text); }
    static void Error(const std::string& text) { Logger().error(text); }

    static spdlog::logger& Logger();
    static void SetLevel(spdlog::level::level_enum level);
};

/// A record of what was logged, for tests: attach one and read the lines back.
class LogCapture {
public:
    struct Line {
        spdlog::level::level_enum level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    /// Every captured text, in order.
    std::vector<std::string> Texts() const;
    /// True when some line at the given level (any level by default) contains the text.
    bool Contains(const std::string& text) const;
    bool Contains(const std::string& text, spdlog::level::level_enum level) const;
    size_t Count(const std::string& text) const;
    void Clear();

    /// The lines of one capture; fed from the log's capture hub.
    class Sink;

private:
    std::shared_ptr<Sink> _sink;
};

}  // namespace engine
