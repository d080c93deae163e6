/*
 * Keeps the running transfers on one curl multi handle and turns their ends into finished
 * operations. Send puts a configured transfer on the active list, or its operation on the refused
 * list. Pump lets curl work, takes finished transfers off the list and only then runs callbacks.
 * Drive does just the network part, so a transfer that ends there stays active until a Pump
 * collects it. Quitting pumps until the lists are empty or the grace is over, and Abandon then
 * fails what remains.
 */
#include "engine/net/HttpModule.h"

#include "engine/Log.h"
#include "engine/net/internal/CurlTransfer.h"
#include "engine/util/LogExcerpt.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace engine {

using detail::CurlTransfer;

struct HttpModule::Transfers {
    CURLM* multi = nullptr;
    // The handle of each entry is also in multi. An entry has to leave both, since curl must not
    // keep a handle that its transfer has freed.
    std::vector<std::unique_ptr<CurlTransfer>> active;
    /// Requests curl refused; they fail at the next pump, like any other completion.
    std::vector<std::shared_ptr<HttpOperation>> refused;

    /// Takes every transfer out of curl and fails it with the reason.
    void Abandon(const std::string& reason, bool runCallbacks) {
        // The active list is emptied first, so a request sent from a callback joins the new list
        // instead of upsetting this loop.
        auto transfers = std::move(active);
        active.clear();
        for (auto& transfer : transfers) {
            curl_multi_remove_handle(multi, transfer->Handle());
            transfer->Operation()->Finish(HttpResult::Failure(reason), runCallbacks);
        }
        auto unstarted = std::move(refused);
        refused.clear();
        for (auto& operation : unstarted) operation->Finish(HttpResult::Failure(reason), runCallbacks);
    }
};

namespace {

// A status of 400 or more is still an answer from the server and is logged as information. A
// failure below that, such as a time-out with status 0, is a warning.
void LogCompletion(const CurlTransfer& transfer, const HttpResult& result) {
    if (result.success || result.statusCode >= 400) {
        Log::Info("HTTP {}: {}", transfer.Description(), result.success ? std::to_string(result.statusCode) : LogExcerpt(result.error));
    } else {
        Log::Warn("HTTP {} failed: {}", transfer.Description(), LogExcerpt(result.error));
    }
}

}  // namespace

HttpModule::HttpModule() : _transfers(std::make_unique<Transfers>()) {
    detail::EnsureCurl();
    _transfers->multi = curl_multi_init();
    if (!_transfers->multi) Log::Error("HTTP: libcurl could not make a transfer set; every request will fail");
}

HttpModule::~HttpModule() {
    // The objects the callbacks would reach are gone by now.
    _transfers->Abandon("cancelled: the engine shut down", false);
    if (_transfers->multi) curl_multi_cleanup(_transfers->multi);
}

std::shared_ptr<HttpOperation> HttpModule::Send(HttpRequest request) {
    // Method, URL and time-out are read before the request is moved into the transfer.
    auto operation = std::make_shared<HttpOperation>(request.method, request.url);
    double timeout = _settings.RequestTimeout(request.timeoutSeconds);
    auto transfer = CurlTransfer::Create(std::move(request), timeout, operation);
    if (!transfer || !_transfers->multi || curl_multi_add_handle(_transfers->multi, transfer->Handle()) != CURLM_OK) {
        // The failure waits for the next Pump, so the caller can still attach a callback to the
        // returned operation.
        _transfers->refused.push_back(operation);
        return operation;
    }
    Log::Info("HTTP {}", transfer->Description());
    _transfers->active.push_back(std::move(transfer));
    return operation;
}

void HttpModule::Input() { Pump(); }

void HttpModule::Pump(std::chrono::milliseconds maxWait) {
    Transfers& t = *_transfers;
    if (!t.active.empty()) {
        if (maxWait.count() > 0) curl_multi_poll(t.multi, nullptr, 0, static_cast<int>(maxWait.count()), nullptr);
        int running = 0;
        curl_multi_perform(t.multi, &running);
    }
    // Owns the finished transfers until their callbacks have run, since logging and delivery still
    // read them.
    std::vector<std::pair<std::unique_ptr<CurlTransfer>, HttpResult>> finished;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(t.multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto it = std::find_if(t.active.begin(), t.active.end(),
                               [&](const auto& transfer) { return transfer->Handle() == message->easy_handle; });
        if (it == t.active.end()) continue;
        curl_multi_remove_handle(t.multi, message->easy_handle);
        HttpResult result = (*it)->Result(message->data.result);
        finished.emplace_back(std::move(*it), std::move(result));
        t.active.erase(it);
    }
    // Callbacks run last, with the lists settled: they may send new requests.
    auto refused = std::move(t.refused);
    t.refused.clear();
    for (auto& operation : refused) operation->Finish(HttpResult::Failure("the request could not be set up"));
    for (auto& [transfer, result] : finished) {
        LogCompletion(*transfer, result);
        transfer->Operation()->Finish(std::move(result));
    }
}

void HttpModule::Drive(std::chrono::steady_clock::time_point deadline) {
    using std::chrono::steady_clock;
    Transfers& t = *_transfers;
    while (!t.active.empty()) {
        int running = 0;
        curl_multi_perform(t.multi, &running);
        // Nothing is left to move on, though the ended transfers still count as active until Pump
        // delivers them.
        if (running == 0) return;
        // Rounded up, so 0.4 ms left becomes a 1 ms poll; rounding down would give 0 and end the
        // loop before the deadline.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - steady_clock::now());
        if (left.count() <= 0) return;
        curl_multi_poll(t.multi, nullptr, 0, static_cast<int>(std::min<int64_t>(left.count(), 1000)), nullptr);
    }
}

size_t HttpModule::InFlight() const { return _transfers->active.size() + _transfers->refused.size(); }

void HttpModule::Quitting() {
    using Clock = std::chrono::steady_clock;
    double grace = _settings.QuitGrace();
    auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(grace));
    Pump();
    while (InFlight() > 0 && Clock::now() < deadline) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // With 2 s left this waits at most 50 ms before the deadline is checked again. With 0.4 ms
        // left the cast gives 0, and the lower bound of 1 ms keeps the loop from spinning without
        // a wait.
        Pump(std::clamp(left, std::chrono::milliseconds(1), std::chrono::milliseconds(50)));
    }
    if (InFlight() == 0) return;
    Log::Warn("HTTP: {} request(s) still in flight {} s after quitting; given up", InFlight(), grace);
    _transfers->Abandon(fmt::format("given up at quit: still in flight after {} s", grace), true);
}

}  // namespace engine
