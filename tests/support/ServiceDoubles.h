#pragma once

#include "engine/services/AnalyticsService.h"
#include "engine/services/EngagementService.h"
#include "engine/services/GameServicesSignIn.h"
#include "engine/services/ServicesLayer.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

/// Puts a backend in place for one scope; the local one comes back afterwards.
template <class Service>
class UseBackend {
public:
    explicit UseBackend(std::shared_ptr<Service> backend) { Service::SetInstance(std::move(backend)); }
    ~UseBackend() { Service::SetInstance(nullptr); }
    UseBackend(const UseBackend&) = delete;
    UseBackend& operator=(const UseBackend&) = delete;
};

/// How a double answers: at once, with a failure, or not until the test says so.
enum class Outcome { Succeed, Fail, Hang };

class FakeSignIn : public engine::GameServicesSignIn {
public:
    explicit FakeSignIn(Outcome outcome = Outcome::Succeed, std::string accountId = "test-account")
        : _outcome(outcome), _accountId(std::move(accountId)) {}

    std::string PlatformName() const override { return "FakeSignIn"; }
    void Activate() override { ++activations; }
    void Authenticate(AuthenticateCallback callback) override;
    bool IsAuthenticated() const override { return _authenticated; }
    std::string UserId() const override { return _authenticated ? _accountId : std::string(); }

    /// Ends an authentication left hanging.
    void FinishAuthentication(engine::SignInStatus status);

    int activations = 0;
    int authentications = 0;

private:
    Outcome _outcome;
    std::string _accountId;
    bool _authenticated = false;
    AuthenticateCallback _pending;
};

class FakeServicesLayer : public engine::ServicesLayer {
public:
    explicit FakeServicesLayer(Outcome outcome = Outcome::Succeed) : _outcome(outcome) {}

    void Initialize() override;
    engine::ServicesState State() const override { return _state; }
    /// Ends an initialisation left hanging.
    void Finish(engine::ServicesState state) { _state = state; }

    int initializeCalls = 0;

private:
    Outcome _outcome;
    engine::ServicesState _state = engine::ServicesState::Uninitialized;
};

/// A call as a service received it: its name and fields, as the local backends write them.
struct ServiceCall {
    std::string call;
    nlohmann::ordered_json fields;
};

/// Records every call in memory. Its dependency check answers from a worker thread, as the
/// real one does: at once (Available or, failing, UnavailableOther), or when FinishCheck says.
class RecordingAnalytics : public engine::AnalyticsService {
public:
    explicit RecordingAnalytics(Outcome readiness = Outcome::Succeed) : _readiness(readiness) {}
    ~RecordingAnalytics() override { JoinCheck(); }

    /// Answers a hanging check from a worker thread and waits for that thread.
    void FinishCheck(engine::DependencyStatus status);
    /// Waits for the check's worker thread to end.
    void JoinCheck();

    std::vector<ServiceCall> Calls() const;
    /// The logEvent calls only.
    std::vector<ServiceCall> Events() const;
    /// The parameters of each event sent (of that name only, when one is given), in order.
    std::vector<nlohmann::ordered_json> Sent(const std::string& event = "") const;

protected:
    void Record(std::string_view call, nlohmann::ordered_json fields) override;
    void StartDependencyCheck(CheckCallback done) override;

private:
    void Answer(CheckCallback done, engine::DependencyStatus status);

    Outcome _readiness;
    mutable std::mutex _mutex;
    std::vector<ServiceCall> _calls;
    CheckCallback _pending;
    std::thread _worker;
};

class RecordingEngagement : public engine::EngagementService {
public:
    std::vector<ServiceCall> Calls() const;

protected:
    void Record(std::string_view call, nlohmann::ordered_json fields) override;

private:
    mutable std::mutex _mutex;
    std::vector<ServiceCall> _calls;
};

}  // namespace testsupport
