#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

/// A headless input script: one command a line ("frames 30", "wait 1.5", "quit"); blank lines
/// and lines starting with '#' are skipped. Commands run in order before a frame is stepped;
/// one that spans frames hands back a task asked once per frame until it is done. A command
/// that can still fail once it waits (a meter that never shows) hands back a checked task.
class HeadlessScript {
public:
    /// Asked once per frame; true when the command is done.
    using Task = std::function<bool()>;
    /// Asked once per frame like a task; a failure sets the error and ends the command.
    using CheckedTask = std::function<bool(std::string& error)>;
    /// Runs a command: no task when it is done at once; an error text when it failed.
    struct Result {
        Result() = default;
        Result(Task task, std::string error) : task(std::move(task)), error(std::move(error)) {}
        explicit Result(CheckedTask checked) : checked(std::move(checked)) {}

        Task task;
        std::string error;
        CheckedTask checked;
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

    Status Fail(int lineNumber, const std::string& message);
    /// Asks the running command once; false while it needs more frames.
    bool Advance();

    std::string _name;
    std::vector<Line> _lines;
    size_t _next = 0;
    CheckedTask _current;
    int _currentLine = 0;
    std::map<std::string, Handler> _handlers;
    std::string _error;
};

/// Splits a script line into words; double quotes keep spaces inside one word.
std::vector<std::string> SplitWords(const std::string& line);

}  // namespace app
