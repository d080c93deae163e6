/*
 * Builds request values for the client to send: the factories fill in method, URL, body and
 * content type, and the chained setters add headers and a time-out.
 */
#include "engine/net/HttpRequest.h"

#include "engine/util/PercentEncoding.h"

namespace engine {

namespace {

constexpr const char* kFormType = "application/x-www-form-urlencoded";
constexpr const char* kJsonType = "application/json";

HttpRequest WithBody(HttpMethod method, std::string url, std::string body, std::string type) {
    HttpRequest request;
    request.method = method;
    request.url = std::move(url);
    request.body = std::move(body);
    request.contentType = std::move(type);
    return request;
}

}  // namespace

std::string_view HttpMethodName(HttpMethod method) {
    switch (method) {
    case HttpMethod::Get: return "GET";
    case HttpMethod::Post: return "POST";
    case HttpMethod::Put: return "PUT";
    }
    // Reached only by a value outside the enum.
    return "GET";
}

HttpRequest HttpRequest::Get(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

HttpRequest HttpRequest::PostForm(std::string url, const HttpFormFields& fields) {
    return WithBody(HttpMethod::Post, std::move(url), EncodeForm(fields), kFormType);
}

HttpRequest HttpRequest::PostJson(std::string url, std::string json) {
    return WithBody(HttpMethod::Post, std::move(url), std::move(json), kJsonType);
}

HttpRequest HttpRequest::PutJson(std::string url, std::string json) {
    return WithBody(HttpMethod::Put, std::move(url), std::move(json), kJsonType);
}

// Appends without looking for the same name, so a header added twice is in the list twice.
// Returning the request itself lets calls be chained.
HttpRequest& HttpRequest::Header(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

HttpRequest& HttpRequest::Timeout(double seconds) {
    timeoutSeconds = seconds;
    return *this;
}

std::string HttpRequest::EncodeForm(const HttpFormFields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        // Each pair adds at least its '=', so the body is empty only before the first pair, even
        // when a name and value are both empty.
        if (!body.empty()) body += '&';
        body += PercentEncoding::EncodeFormComponent(name);
        body += '=';
        body += PercentEncoding::EncodeFormComponent(value);
    }
    return body;
}

}  // namespace engine
