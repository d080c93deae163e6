#include "engine/Log.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/sink.h>

#include <atomic>
#include <thread>

namespace {

using engine::Log;
using engine::LogCapture;

// A worker thread (the analytics check) may log while a test starts or ends a capture.
TEST(LogCaptureTest, CapturesComeAndGoSafelyWhileAnotherThreadLogs) {
    auto& console = *Log::Logger().sinks().front();
    const auto consoleLevel = console.level();
    console.set_level(spdlog::level::off);  // thousands of lines nobody needs to read
    std::atomic<bool> stop{false};
    std::thread worker([&stop] {
        while (!stop.load()) Log::Info("worker line");
    });
    for (int i = 0; i < 2000; ++i) {
        LogCapture capture;
        Log::Info("main line {}", i);
        ASSERT_TRUE(capture.Contains("main line " + std::to_string(i)));
    }
    stop.store(true);
    worker.join();
    console.set_level(consoleLevel);
    LogCapture after;
    Log::Warn("last");
    EXPECT_EQ(after.Texts(), std::vector<std::string>{"last"});
}

}  // namespace
