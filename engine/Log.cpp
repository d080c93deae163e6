#include "engine/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace {

std::shared_ptr<spdlog::logger> MakeLogger() {
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    // PRANKELS_LOG_LEVEL quiets (or opens up) the console only; captures still see info.
    const char* env = std::getenv("PRANKELS_LOG_LEVEL");
    auto consoleLevel = env ? spdlog::level::from_str(env) : spdlog::level::info;
    console->set_level(consoleLevel);
    auto logger = std::make_shared<spdlog::logger>("prankels", console);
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

class LogCapture::Sink : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::mutex linesMutex;
    std::vector<Line> lines;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        std::lock_guard lock(linesMutex);
        lines.push_back({msg.level, std::string(msg.payload.begin(), msg.payload.end())});
    }
    void flush_() override {}
};

LogCapture::LogCapture() : _sink(std::make_shared<Sink>()) {
    _sink->set_level(spdlog::level::trace);
    Log::Logger().sinks().push_back(_sink);
}

LogCapture::~LogCapture() {
    auto& sinks = Log::Logger().sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), _sink), sinks.end());
}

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
