/*
 * Reads a script into numbered lines of words and plays them through registered handlers. Load and
 * FromText only split the text, so an unknown command shows up when its line is reached. Handlers
 * must be registered before Tick gets there. Tick runs lines until one leaves an unfinished task
 * in _current, then resumes that task on the next call. The first failure is kept in _error and
 * ends the script for good.
 */
#include "app/HeadlessScript.h"

#include "engine/Log.h"

#include <fstream>
#include <sstream>

namespace app {

std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    // any marks that a word has begun, even an empty one, so "" gives an empty argument. Quotes
    // may sit inside a word: a"b c"d becomes ab cd. An unclosed quote runs to the end of the line.
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any) words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any) words.push_back(word);
    return words;
}

std::optional<HeadlessScript> HeadlessScript::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read the script '" + file.string() + "'";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return FromText(text.str(), file.string());
}

HeadlessScript HeadlessScript::FromText(const std::string& text, std::string name) {
    HeadlessScript script;
    script._name = std::move(name);
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Skipped lines are counted too, so errors point at the line in the file.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto words = SplitWords(line);
        if (words.empty() || words[0].starts_with("#")) continue;
        script._lines.push_back({number, std::move(words)});
    }
    return script;
}

void HeadlessScript::Register(const std::string& command, Handler handler) { _handlers[command] = std::move(handler); }

HeadlessScript::Status HeadlessScript::Fail(int lineNumber, const std::string& message) {
    _error = _name + ":" + std::to_string(lineNumber) + ": " + message;
    engine::Log::Error("{}", _error);
    return Status::Failed;
}

// Also returns true when the task fails; callers learn of that from _error.
bool HeadlessScript::Advance() {
    std::string error;
    if (!_current(error)) return false;
    _current = nullptr;
    if (!error.empty()) Fail(_currentLine, error);
    return true;
}

HeadlessScript::Status HeadlessScript::Tick() {
    if (!_error.empty()) return Status::Failed;
    if (_current && !Advance()) return Status::Running;
    while (_error.empty() && _next < _lines.size()) {
        const Line& line = _lines[_next++];
        auto handler = _handlers.find(line.words[0]);
        if (handler == _handlers.end()) return Fail(line.number, "unknown command '" + line.words[0] + "'");
        std::vector<std::string> args(line.words.begin() + 1, line.words.end());
        std::string text = line.words[0];
        for (const auto& a : args) text += " " + a;
        engine::Log::Info("script: {}", text);
        Result result = handler->second(args);
        if (!result.error.empty()) return Fail(line.number, result.error);
        _current = std::move(result.checked);
        // Wraps a plain task as a checked one that never sets an error, so Advance has one kind to
        // ask.
        if (!_current && result.task) _current = [task = std::move(result.task)](std::string&) { return task(); };
        _currentLine = line.number;
        // Asked right away, so a task already done costs no frame.
        if (_current && !Advance()) return Status::Running;
    }
    return _error.empty() ? Status::Finished : Status::Failed;
}

}  // namespace app
