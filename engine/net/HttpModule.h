#pragma once

#include "engine/core/EngineModule.h"
#include "engine/net/Http.h"

#include <chrono>
#include <cstddef>
#include <memory>

namespace engine {

/// Runs the engine's HTTP transfers: started by Send, moved on in the input step, where
/// completions are delivered, and between frames while the frame loop waits for the next one
/// (Drive), so a quick server's answer is there at the next input step. Quitting gives
/// requests in flight the quit grace to finish and fails the rest, running their callbacks
/// either way. Main thread only.
class HttpModule : public EngineModule {
public:
    HttpModule();
    ~HttpModule() override;

    void Input() override;
    void Quitting() override;

    std::shared_ptr<HttpOperation> Send(HttpRequest request);
    /// Moves the transfers on and delivers what completed, after waiting up to maxWait for
    /// network activity (0: no wait). The synchronous waits use it; a frame never waits.
    void Pump(std::chrono::milliseconds maxWait = std::chrono::milliseconds(0));
    /// Moves the transfers on as the network allows until the deadline or until none is still
    /// running, delivering nothing: what completes is delivered at the next input step, in the
    /// engine's order. The frame loop calls it while it waits for the next frame.
    void Drive(std::chrono::steady_clock::time_point deadline);
    size_t InFlight() const;

    HttpSettings& settings() { return _settings; }

private:
    struct Transfers;
    HttpSettings _settings;
    std::unique_ptr<Transfers> _transfers;
};

}  // namespace engine
