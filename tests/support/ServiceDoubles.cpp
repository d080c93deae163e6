/*
 * Answers sign-in, services start-up and the analytics dependency check by the Outcome given at
 * construction, and keeps what analytics and engagement are told. A hanging request stays open
 * until the test finishes it by hand. The recorders append under a mutex and hand out copies, so a
 * test can read while another thread records. The dependency check answers on a worker thread, of
 * which there is at most one at a time.
 */
#include "support/ServiceDoubles.h"

namespace testsupport {

using engine::DependencyStatus;
using engine::ServicesState;
using engine::SignInStatus;

void FakeSignIn::Authenticate(AuthenticateCallback callback) {
    ++authentications;
    switch (_outcome) {
    case Outcome::Succeed:
        _authenticated = true;
        if (callback) callback(SignInStatus::Success);
        break;
    case Outcome::Fail:
        _authenticated = false;
        if (callback) callback(SignInStatus::Failed);
        break;
    case Outcome::Hang: _pending = std::move(callback); break;
    }
}

void FakeSignIn::FinishAuthentication(SignInStatus status) {
    _authenticated = status == SignInStatus::Success;
    // The callback is taken out before it runs, so finishing twice calls it once, and one that
    // authenticates again can leave a new pending callback.
    if (auto pending = std::exchange(_pending, nullptr)) pending(status);
}

void FakeServicesLayer::Initialize() {
    ++initializeCalls;
    switch (_outcome) {
    case Outcome::Succeed: _state = ServicesState::Initialized; break;
    case Outcome::Fail: _state = ServicesState::Failed; break;
    case Outcome::Hang: _state = ServicesState::Initializing; break;
    }
}

void RecordingAnalytics::Record(std::string_view call, nlohmann::ordered_json fields) {
    std::lock_guard lock(_mutex);
    _calls.push_back({std::string(call), std::move(fields)});
}

void RecordingAnalytics::StartDependencyCheck(CheckCallback done) {
    switch (_readiness) {
    case Outcome::Succeed: Answer(std::move(done), DependencyStatus::Available); break;
    case Outcome::Fail: Answer(std::move(done), DependencyStatus::UnavailableOther); break;
    case Outcome::Hang: {
        std::lock_guard lock(_mutex);
        _pending = std::move(done);
        break;
    }
    }
}

void RecordingAnalytics::FinishCheck(DependencyStatus status) {
    // The lock ends before the answer is sent: a callback that records a call needs this mutex on
    // the worker, and joining that worker with the lock held would deadlock.
    CheckCallback pending;
    {
        std::lock_guard lock(_mutex);
        pending = std::exchange(_pending, nullptr);
    }
    Answer(std::move(pending), status);
    JoinCheck();
}

void RecordingAnalytics::Answer(CheckCallback done, DependencyStatus status) {
    // Assigning to a std::thread that is still joinable terminates the process, so the earlier
    // worker is joined first.
    JoinCheck();
    _worker = std::thread([done = std::move(done), status] {
        if (done) done(status);
    });
}

void RecordingAnalytics::JoinCheck() {
    if (_worker.joinable()) _worker.join();
}

std::vector<ServiceCall> RecordingAnalytics::Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
}

std::vector<ServiceCall> RecordingAnalytics::Events() const {
    std::vector<ServiceCall> events;
    // Calls() returns a copy, so moving entries out of it leaves the record whole.
    for (auto& call : Calls()) {
        if (call.call == "logEvent") events.push_back(std::move(call));
    }
    return events;
}

std::vector<nlohmann::ordered_json> RecordingAnalytics::Sent(const std::string& event) const {
    std::vector<nlohmann::ordered_json> sent;
    for (const auto& call : Events()) {
        if (event.empty() || call.fields["name"] == event) sent.push_back(call.fields["params"]);
    }
    return sent;
}

void RecordingEngagement::Record(std::string_view call, nlohmann::ordered_json fields) {
    std::lock_guard lock(_mutex);
    _calls.push_back({std::string(call), std::move(fields)});
}

std::vector<ServiceCall> RecordingEngagement::Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
}

}  // namespace testsupport
