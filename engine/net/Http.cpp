/*
 * Gives callers static entry points to HTTP that forward to the current engine's module, and still
 * return something usable when there is none. Settings are checked when read, so a bad value is
 * logged and replaced by its default at each use.
 */
#include "engine/net/Http.h"

#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpModule.h"
#include "engine/net/internal/CurlTransfer.h"

namespace engine {

namespace {

HttpModule* CurrentModule() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->GetModule<HttpModule>() : nullptr;
}

// Written as a test for greater than zero, so NaN falls back along with zero and negatives.
double Checked(double value, double fallback, const char* name) {
    if (value > 0) return value;
    Log::Error("HTTP setting {} is {}; using {} s", name, value, fallback);
    return fallback;
}

}  // namespace

std::shared_ptr<HttpOperation> Http::Send(HttpRequest request) {
    // The request is moved only on the path that returns, so it is still intact for the failure
    // below.
    if (HttpModule* module = CurrentModule()) return module->Send(std::move(request));
    Log::Error("HTTP {} {}: no engine with an HTTP module is running", HttpMethodName(request.method),
               detail::UrlPathForLog(request.url));
    auto operation = std::make_shared<HttpOperation>(request.method, request.url);
    // The caller gets an operation already finished with a failure, never a null pointer.
    operation->Finish(HttpResult::Failure("no HTTP module is running"));
    return operation;
}

HttpSettings& Http::Settings() {
    if (HttpModule* module = CurrentModule()) return module->settings();
    static HttpSettings defaults;
    return defaults;
}

// Zero or less means no timeout of the request's own: 5 is returned as it is, while 0 takes
// timeoutSeconds.
double HttpSettings::RequestTimeout(double requested) const {
    if (requested > 0) return requested;
    return Checked(timeoutSeconds, kDefaultTimeout, "timeoutSeconds");
}

double HttpSettings::QuitGrace() const { return Checked(quitGraceSeconds, kDefaultQuitGrace, "quitGraceSeconds"); }

int64_t HttpSettings::MaxReplyBytes() const {
    if (maxReplyBytes > 0) return maxReplyBytes;
    Log::Error("HTTP setting maxReplyBytes is {}; using {} bytes", maxReplyBytes, kDefaultMaxReplyBytes);
    return kDefaultMaxReplyBytes;
}

std::string Http::UrlForLog(const std::string& url) { return detail::UrlForLog(url); }

}  // namespace engine
