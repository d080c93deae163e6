#pragma once

#include "engine/net/HttpOperation.h"
#include "engine/net/HttpRequest.h"

#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <string>

namespace engine::detail {

/// One libcurl easy transfer with everything it points at (body, header list, buffers).
/// Engine-internal: keeps curl out of the public headers.
class CurlTransfer {
public:
    /// A transfer ready to perform; null (with the reason logged) when curl refused it.
    static std::unique_ptr<CurlTransfer> Create(HttpRequest request, double timeoutSeconds,
                                                std::shared_ptr<HttpOperation> operation);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    CURL* Handle() const { return _easy; }
    const std::shared_ptr<HttpOperation>& Operation() const { return _operation; }
    /// "GET /api/players/abc": what may be logged of the request.
    const std::string& Description() const { return _description; }

    /// The outcome once curl reported the transfer done with this code.
    HttpResult Result(CURLcode code);

private:
    CurlTransfer(HttpRequest request, std::shared_ptr<HttpOperation> operation);
    bool Configure(double timeoutSeconds);
    bool AddHeaders();
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    std::string TooLargeError() const;
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static int OnProgress(void* self, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t, curl_off_t);

    HttpRequest _request;
    std::shared_ptr<HttpOperation> _operation;
    std::string _description;
    CURL* _easy = nullptr;
    curl_slist* _headers = nullptr;
    std::string _response;
    /// Replies over it are cut off and fail.
    int64_t _maxReplyBytes = 0;
    bool _tooLarge = false;
    std::string _statusLine;
    char _errorBuffer[CURL_ERROR_SIZE] = {};
};

/// Sets libcurl up once per process.
void EnsureCurl();

/// The path of a URL, without query or fragment ("/" when it has none); "(bad URL)" when it
/// cannot be read.
std::string UrlPathForLog(const std::string& url);

/// Scheme, host (with its port) and path of a URL; "(bad URL)" when it cannot be read.
std::string UrlForLog(const std::string& url);

}  // namespace engine::detail
