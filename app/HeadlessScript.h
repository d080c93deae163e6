#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// A headless input script: one command a line ("frames 30", "wait 1.5", "quit"); blank lines
/// and lines starting with '#' are skipped. Commands run in order before a frame is stepped;
/// one that spans frames hands back a task asked once per frame until it is done.
class HeadlessScript {
public:
    /// Asked once per frame; true when the command is done.
    using Task = std::function<bool()>;
    /// Runs a command: an empty task when it is done at once; an error text when it failed.
    struct Result {
        Task task;
        std::string error;
    };
    using Handler = std::function<Result(const std::vector<std::string>& args)>;

    enum class Status { Running, Finished, Failed };

    static std::optional<HeadlessScript> Load(const std::filesystem::path& file, std::string& error);
    static HeadlessScript FromText(const std::string& text, std::string name = "script");

    void Register(const std::string& command, Handler handler);
    /// Runs commands until one needs more frames; call once before each frame.
    Status Tick();
    const std::string& Error() const { return _error; }

private:
    struct Line {
        int number;
        std::vector<std::string> words;
    };

    Status Fail(const Line& line, const std::string& message);

    std::string _name;
    std::vector<Line> _lines;
    size_t _next = 0;
    Task _current;
    std::map<std::string, Handler> _handlers;
    std::string _error;
};

/// Splits a script line into words; double quotes keep spaces inside one word.
std::vector<std::string> SplitWords(const std::string& line);

}  // namespace app
