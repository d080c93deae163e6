#include "engine/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <cstdlib>

namespace engine {

class LogCapture::Sink {
public:
    std::mutex linesMutex;
    std::vector<Line> lines;

    void Record(const spdlog::details::log_msg& msg) {
        std::lock_guard lock(linesMutex);
        lines.push_back({msg.level, std::string(msg.payload.begin(), msg.payload.end())});
    }
};

namespace {

// The one sink that captures hang on. Captures come and go while other threads log (the
// analytics check answers from a worker), so they are added and removed under the sink's
// own lock instead of editing the logger's sink list, which is not safe to change then.
class CaptureHub : public spdlog::sinks::base_sink<std::mutex> {
public:
    void Add(std::shared_ptr<LogCapture::Sink> capture) {
        std::lock_guard lock(mutex_);
        _captures.push_back(std::move(capture));
    }
    void Remove(const std::shared_ptr<LogCapture::Sink>& capture) {
        std::lock_guard lock(mutex_);
        _captures.erase(std::remove(_captures.begin(), _captures.end(), capture), _captures.end());
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        for (const auto& capture : _captures) capture->Record(msg);
    }
    void flush_() override {}

private:
    std::vector<std::shared_ptr<LogCapture::Sink>> _captures;
};

const std::shared_ptr<CaptureHub>& Hub() {
    static const auto hub = std::make_shared<CaptureHub>();
    return hub;
}

std::shared_ptr<spdlog::logger> MakeLogger() {
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    // PRANKELS_LOG_LEVEL quiets (or opens up) the console only; captures still see info.
    const char* env = std::getenv("PRANKELS_LOG_LEVEL");
    auto consoleLevel = env ? spdlog::level::from_str(env) : spdlog::level::info;
    console->set_level(consoleLevel);
    auto logger = std::make_shared<spdlog::logger>("prankels", spdlog::sinks_init_list{console, Hub()});
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    logger->set_level(std::min(consoleLevel, spdlog::level::info));
    return logger;
}

}  // namespace

spdlog::logger& Log::Logger() {
    static std::shared_ptr<spdlog::logger> logger = MakeLogger();
    return *logger;
}

void Log::SetLevel(spdlog::level::level_enum level) { Logger().set_level(level); }

LogCapture::LogCapture() : _sink(std::make_shared<Sink>()) { Hub()->Add(_sink); }

LogCapture::~LogCapture() { Hub()->Remove(_sink); }

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(_sink->linesMutex);
    return _sink->lines;
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> texts;
    for (const auto& line : Lines()) texts.push_back(line.text);
    return texts;
}

bool LogCapture::Contains(const std::string& text) const { return Count(text) > 0; }

bool LogCapture::Contains(const std::string& text, spdlog::level::level_enum level) const {
    for (const auto& line : Lines()) {
        if (line.level == level && line.text.find(text) != std::string::npos) return true;
    }
    return false;
}

size_t LogCapture::Count(const std::string& text) const {
    size_t n = 0;
    for (const auto& line : Lines()) {
        if (line.text.find(text) != std::string::npos) ++n;
    }
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(_sink->linesMutex);
    _sink->lines.clear();
}

}  // namespace engine
