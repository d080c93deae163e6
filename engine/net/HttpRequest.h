#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post, Put };

/// "GET", "POST" or "PUT".
std::string_view HttpMethodName(HttpMethod method);

/// Name-value pairs, sent in order.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;
using HttpFormFields = std::vector<std::pair<std::string, std::string>>;

/// What to send. Made with one of the factories and sent with Http::Send; header values are
/// never logged, since they carry keys.
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    HttpHeaders headers;
    /// The raw body of a POST or PUT, sent as given.
    std::string body;
    /// Sent as Content-Type when not empty.
    std::string contentType;
    /// 0 takes the global setting (Http::Settings().timeoutSeconds).
    double timeoutSeconds = 0;

    static HttpRequest Get(std::string url);
    /// The fields percent-encoded in order as application/x-www-form-urlencoded.
    static HttpRequest PostForm(std::string url, const HttpFormFields& fields);
    /// The UTF-8 bytes of the text as an application/json body.
    static HttpRequest PostJson(std::string url, std::string json);
    static HttpRequest PutJson(std::string url, std::string json);

    /// An empty value is still sent, as "Name:".
    HttpRequest& Header(std::string name, std::string value);
    HttpRequest& Timeout(double seconds);

    /// "a=1&b=x%20y": names and values percent-encoded, joined in order.
    static std::string EncodeForm(const HttpFormFields& fields);
};

}  // namespace engine
