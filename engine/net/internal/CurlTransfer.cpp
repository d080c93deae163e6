/*
 * Wraps one HTTP request as a curl easy handle and translates its end into an HttpResult. Create
 * builds the object and lets Configure set the options, with AddHeaders making the header list.
 * While the transfer runs, curl calls OnBody, OnHeader and OnProgress with the object as their
 * context, and these collect the body, the status line and the byte counts. Result then weighs the
 * collected state against curl's code and moves the body out, so it is meant to be called once,
 * after the transfer has ended.
 */
#include "engine/net/internal/CurlTransfer.h"

#include "engine/Log.h"
#include "engine/net/Http.h"
#include "engine/util/Invariant.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace engine::detail {

namespace {

// Header names are compared without regard to case. The casts matter because tolower is undefined
// for negative char values other than EOF.
bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

bool HasHeader(const HttpHeaders& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return SameName(h.first, name); });
}

bool HasBody(HttpMethod method) { return method != HttpMethod::Get; }

}  // namespace

void EnsureCurl() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) Log::Error("HTTP: libcurl failed to initialise");
    });
}

// Only the path part is asked of curl's parser, so "/a?k=1" is shown as "/a".
std::string UrlPathForLog(const std::string& url) {
    CURLU* parsed = curl_url();
    std::string path = "(bad URL)";
    char* part = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_PATH, &part, 0) == CURLUE_OK) {
        path = part;
    }
    curl_free(part);
    curl_url_cleanup(parsed);
    return path;
}

std::string UrlForLog(const std::string& url) {
    CURLU* parsed = curl_url();
    std::string shown = "(bad URL)";
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    char* path = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_PATH, &path, 0) == CURLUE_OK) {
        shown = std::string(scheme) + "://" + host;
        // The port is optional: a URL that names none makes this call fail, and the text simply
        // goes without it.
        if (curl_url_get(parsed, CURLUPART_PORT, &port, 0) == CURLUE_OK) shown += std::string(":") + port;
        shown += path;
    }
    // Parts that were never fetched are still null, which curl_free accepts.
    for (char* part : {scheme, host, port, path}) curl_free(part);
    curl_url_cleanup(parsed);
    return shown;
}

CurlTransfer::CurlTransfer(HttpRequest request, std::shared_ptr<HttpOperation> operation)
    : _request(std::move(request)), _operation(std::move(operation)) {
    // Reads the members, because the parameters have already been moved from.
    _description = fmt::format("{} {}", HttpMethodName(_request.method), UrlPathForLog(_request.url));
}

CurlTransfer::~CurlTransfer() {
    // The handle goes first, since it still refers to the header list and to buffers inside this
    // object.
    if (_easy) curl_easy_cleanup(_easy);
    curl_slist_free_all(_headers);
}

std::unique_ptr<CurlTransfer> CurlTransfer::Create(HttpRequest request, double timeoutSeconds,
                                                   std::shared_ptr<HttpOperation> operation) {
    EnsureCurl();
    // The constructor is private, so make_unique cannot reach it. Setup is a separate step because
    // it can fail, and the half-configured transfer is then freed here.
    std::unique_ptr<CurlTransfer> transfer(new CurlTransfer(std::move(request), std::move(operation)));
    if (!transfer->Configure(timeoutSeconds)) {
        Log::Error("HTTP {}: the request could not be set up", transfer->Description());
        return nullptr;
    }
    return transfer;
}

// Curl keeps raw pointers to this object, its error buffer, its header list and the request body,
// so the transfer must stay at one address until its handle is cleaned up. The time-out is at
// least 1 ms because curl takes 0 as no limit: 0.0002 s would be cut to 0 and never expire.
bool CurlTransfer::Configure(double timeoutSeconds) {
    _easy = curl_easy_init();
    if (!_easy) return false;
    bool ok = true;
    // The first refused option makes ok false, and the options after it are skipped.
    auto set = [&](CURLoption option, auto value) { ok = ok && curl_easy_setopt(_easy, option, value) == CURLE_OK; };
    // Read once here, so a later change of the setting does not affect this transfer.
    _maxReplyBytes = Http::Settings().MaxReplyBytes();
    set(CURLOPT_URL, _request.url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1.0, timeoutSeconds * 1000.0)));
    set(CURLOPT_ERRORBUFFER, _errorBuffer);
    set(CURLOPT_PRIVATE, static_cast<void*>(this));
    set(CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    set(CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(this));
    set(CURLOPT_XFERINFOFUNCTION, &CurlTransfer::OnProgress);
    set(CURLOPT_XFERINFODATA, static_cast<void*>(this));
    set(CURLOPT_NOPROGRESS, 0L);
    // Refuses an announced length over the limit before any of it is read; OnBody catches
    // replies that announce none.
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_maxReplyBytes));
    switch (_request.method) {
    case HttpMethod::Get: set(CURLOPT_HTTPGET, 1L); break;
    case HttpMethod::Post: set(CURLOPT_POST, 1L); break;
    case HttpMethod::Put: set(CURLOPT_CUSTOMREQUEST, "PUT"); break;
    }
    // The explicit size lets a body contain zero bytes. Setting the body makes curl send it as a
    // POST does, and for a PUT the custom request word replaces only the method name.
    if (HasBody(_request.method)) {
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_request.body.size()));
        set(CURLOPT_POSTFIELDS, _request.body.data());
    }
    // The list is handed over only when complete, because its head is null until the first line is
    // appended.
    return ok && AddHeaders() && curl_easy_setopt(_easy, CURLOPT_HTTPHEADER, _headers) == CURLE_OK;
}

bool CurlTransfer::AddHeaders() {
    auto add = [&](const std::string& line) {
        curl_slist* next = curl_slist_append(_headers, line.c_str());
        // A failed append returns null and leaves the old list intact, so the pointer is kept for
        // the destructor to free.
        if (next) _headers = next;
        return next != nullptr;
    };
    bool ok = true;
    for (const auto& [name, value] : _request.headers) {
        // curl drops "Name:" lines; "Name;" is its way to send a header with an empty value.
        ok = ok && add(value.empty() ? name + ";" : name + ": " + value);
    }
    if (HasBody(_request.method)) {
        // Without a type of its own curl would label every body as a form.
        if (!HasHeader(_request.headers, "Content-Type")) {
            // A header the caller set itself wins over contentType. With neither, the bare
            // "Content-Type:" tells curl to send no such header.
            ok = ok && add(_request.contentType.empty() ? "Content-Type:" : "Content-Type: " + _request.contentType);
        }
        // No "Expect: 100-continue" round trip before larger bodies.
        if (!HasHeader(_request.headers, "Expect")) ok = ok && add("Expect:");
    }
    return ok;
}

size_t CurlTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<CurlTransfer*>(self);
    const size_t bytes = size * count;
    // Checked before appending, so the stored body never passes the limit. With a limit of 100 and
    // 90 bytes held, a piece of 10 still fits, while one of 20 ends the transfer.
    if (static_cast<int64_t>(transfer->_response.size() + bytes) > transfer->_maxReplyBytes) {
        // Anything but the full count makes curl end the transfer.
        transfer->_tooLarge = true;
        transfer->_response.clear();
        transfer->_response.shrink_to_fit();
        return 0;
    }
    transfer->_response.append(data, bytes);
    return bytes;
}

std::string CurlTransfer::TooLargeError() const {
    return fmt::format("the reply is larger than the limit of {} bytes", _maxReplyBytes);
}

size_t CurlTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
    // The data is not null-terminated, so its length must come from the sizes.
    std::string_view line(data, size * count);
    // The status line of the last response (after any interim 100) is the one that counts.
    if (line.starts_with("HTTP/")) static_cast<CurlTransfer*>(self)->_statusLine = std::string(Invariant::TrimBlanks(line));
    return size * count;
}

int CurlTransfer::OnProgress(void* self, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<CurlTransfer*>(self);
    if (transfer->_operation) transfer->_operation->SetReceived(downloaded, downloadTotal);
    // Any other value would make curl abort the transfer.
    return 0;
}

HttpResult CurlTransfer::Result(CURLcode code) {
    HttpResult result;
    long status = 0;
    curl_easy_getinfo(_easy, CURLINFO_RESPONSE_CODE, &status);
    result.statusCode = static_cast<int>(status);
    result.body = std::move(_response);
    // Tested first, because the cut-off in OnBody reaches curl as a mere write error, whose
    // message would hide the real reason.
    if (_tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = TooLargeError();
        result.body.clear();
    } else if (code != CURLE_OK) {
        // Curl does not fill the buffer for every error, so the general text for the code stands
        // in when it is empty.
        result.error = _errorBuffer[0] ? std::string(_errorBuffer) : std::string(curl_easy_strerror(code));
        result.timedOut = code == CURLE_OPERATION_TIMEDOUT;
    } else if (status >= 400) {
        result.error = _statusLine.empty() ? fmt::format("HTTP {}", status) : _statusLine;
    } else {
        // Reached by every status below 400, so a 302 counts as a success.
        result.success = true;
    }
    return result;
}

}  // namespace engine::detail
