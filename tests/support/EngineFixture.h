#pragma once

#include "engine/Time.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpModule.h"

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
    /// true when it held. Waits on the network go this way: frames, never sleeps. While a
    /// request to the test's local server is in flight the frames take no time, so the game's
    /// own time-outs never run out because the machine is slow (pass Pace::Always to let time
    /// run on, for a test of such a time-out).
    enum class Pace { HoldWhileRequesting, Always };
    bool StepUntil(const std::function<bool()>& done, int maxFrames = kNetworkFrameCap,
                   Pace pace = Pace::HoldWhileRequesting) {
        auto* http = _engine->GetModule<engine::HttpModule>();
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            const bool hold = pace == Pace::HoldWhileRequesting && http && http->InFlight() > 0;
            _engine->Step(hold ? 0.0f : kFrame);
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
