#pragma once

#include "engine/Time.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace testsupport {

/// A fresh engine per test, stepped by hand with a fixed frame time.
class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit EngineTest(engine::Engine::Options options = {}) : _engine(std::make_unique<engine::Engine>(std::move(options))) {}

    engine::Engine& Engine() { return *_engine; }
    void Step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) _engine->Step(dt);
    }
    /// Steps until the game time has advanced by at least the given seconds.
    void StepSeconds(double seconds, float dt = kFrame) {
        double end = engine::Time::time + seconds - 1e-9;
        while (engine::Time::time < end) _engine->Step(dt);
    }
    /// Steps frame by frame until done() holds (tested before each frame) or the cap is hit;
    /// true when it held. Waits on the network go this way: frames, never sleeps.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = kNetworkFrameCap) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            _engine->Step(kFrame);
        }
        return done();
    }
    /// Generous, so a loaded machine meets a request's own time-out long before the cap.
    static constexpr int kNetworkFrameCap = 5'000'000;

    std::unique_ptr<engine::Engine> _engine;
};

/// The content folder shipped with the tests (tests/fixtures/content).
std::filesystem::path FixtureContent(const std::string& name = "content");

}  // namespace testsupport
