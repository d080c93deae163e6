#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/FramePacer.h"
#include "engine/net/Http.h"
#include "engine/net/HttpModule.h"
#include "engine/platform/Preferences.h"
#include "engine/routines/Routine.h"
#include "support/EngineFixture.h"
#include "support/LocalHttpServer.h"
#include "support/TempDataDirectory.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using namespace engine;
using testsupport::LocalHttpServer;

namespace {

class HttpTest : public testsupport::EngineTest {
protected:
    std::shared_ptr<HttpOperation> SendAndWait(HttpRequest request) {
        auto operation = Http::Send(std::move(request));
        EXPECT_TRUE(StepUntil([&] { return operation->IsDone(); })) << "the request never completed";
        return operation;
    }

    LocalHttpServer _server;
};

struct SentCase {
    const char* name;
    HttpRequest request;
    const char* method;
    const char* target;
    std::string body;
    const char* contentType;
};

TEST_F(HttpTest, RequestsReachTheServerAsSent) {
    std::string bigJson = "{\"text\":\"" + std::string(3000, 'x') + "\u00e9\"}";
    const SentCase cases[] = {
        {"get", HttpRequest::Get(_server.Url("/api/players/abc?x=1")), "GET", "/api/players/abc?x=1", "", ""},
        {"form", HttpRequest::PostForm(_server.Url("/api/players"), {{"playerId", "a+b/c="}, {"name", "Zo\u00eb & co"}}),
         "POST", "/api/players", "playerId=a%2Bb%2Fc%3D&name=Zo%C3%AB%20%26%20co", "application/x-www-form-urlencoded"},
        {"json post", HttpRequest::PostJson(_server.Url("/api/flags"), R"([{"name":"Flag","value":"1"}])"), "POST",
         "/api/flags", R"([{"name":"Flag","value":"1"}])", "application/json"},
        {"json put", HttpRequest::PutJson(_server.Url("/api/players/abc"), bigJson), "PUT", "/api/players/abc", bigJson,
         "application/json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest request = c.request;
        request.Header("token", "client-key");
        size_t before = _server.Requests().size();
        SendAndWait(request);
        auto received = _server.Requests();
        ASSERT_EQ(received.size(), before + 1);
        const auto& got = received.back();
        EXPECT_EQ(got.method, c.method);
        EXPECT_EQ(got.target, c.target);
        EXPECT_EQ(got.body, c.body);
        EXPECT_EQ(got.Header("Content-Type"), c.contentType);
        EXPECT_EQ(got.Header("token"), "client-key");
        EXPECT_FALSE(got.HasHeader("Expect"));
    }
}

/// Answers one request on 127.0.0.1 and keeps its head as sent, for what the test server's
/// parser would hide (it drops headers with empty values).
class RawHeadCapture {
public:
    RawHeadCapture() {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(_listener, 1);
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] { Serve(); });
    }
    ~RawHeadCapture() {
        ::shutdown(_listener, SHUT_RDWR);
        _thread.join();
        ::close(_listener);
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
    /// Read only after the request completed.
    const std::string& Head() const { return _head; }

private:
    void Serve() {
        int connection = ::accept(_listener, nullptr, nullptr);
        if (connection < 0) return;
        char buffer[4096];
        while (_head.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = ::recv(connection, buffer, sizeof(buffer), 0);
            if (n <= 0) break;
            _head.append(buffer, static_cast<size_t>(n));
        }
        const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        ::send(connection, reply, sizeof(reply) - 1, 0);
        ::close(connection);
    }
    int _listener = -1;
    int _port = 0;
    std::thread _thread;
    std::string _head;
};

TEST_F(HttpTest, HeadersGoOutInOrderAndEmptyValuesAreKept) {
    RawHeadCapture capture;
    auto operation = SendAndWait(HttpRequest::Get(capture.Url("/x")).Header("token", "").Header("adminToken", "a1"));
    ASSERT_TRUE(operation->Succeeded()) << operation->Error();
    EXPECT_NE(capture.Head().find("\r\ntoken:\r\nadminToken: a1\r\n"), std::string::npos) << capture.Head();
}

struct StatusCase {
    int status;
    bool success;
    const char* errorHolds;
};

TEST_F(HttpTest, StatusDecidesSuccessAndRedirectsAreNotFollowed) {
    _server.Get("/elsewhere", LocalHttpServer::Reply(200, "followed"));
    const StatusCase cases[] = {{200, true, ""}, {302, true, ""}, {404, false, "404"}, {500, false, "500"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        std::string path = "/status/" + std::to_string(c.status);
        _server.Get(path, [&](const httplib::Request&, httplib::Response& response) {
            response.status = c.status;
            if (c.status == 302) response.set_header("Location", "/elsewhere");
            response.set_content("reply " + std::to_string(c.status), "text/plain");
        });
        auto operation = SendAndWait(HttpRequest::Get(_server.Url(path)));
        const HttpResult& result = operation->Result();
        EXPECT_EQ(result.success, c.success);
        EXPECT_EQ(result.statusCode, c.status);
        EXPECT_EQ(result.body, "reply " + std::to_string(c.status));
        if (c.success) {
            EXPECT_EQ(result.error, "");
        } else {
            EXPECT_NE(result.error.find(c.errorHolds), std::string::npos) << result.error;
        }
    }
    EXPECT_TRUE(_server.RequestsTo("/elsewhere").empty());
}

TEST_F(HttpTest, TransportFailuresCarryTheirMessage) {
    testsupport::RefusingPort closed;
    _server.Get("/slow", _server.Hang());
    Http::Settings().timeoutSeconds = 0.2;
    auto refused = Http::Send(HttpRequest::Get(closed.Url("/x")));
    auto ownTimeout = Http::Send(HttpRequest::Get(_server.Url("/slow")).Timeout(0.2));
    auto globalTimeout = Http::Send(HttpRequest::Get(_server.Url("/slow")));
    ASSERT_TRUE(StepUntil([&] { return refused->IsDone() && ownTimeout->IsDone() && globalTimeout->IsDone(); }));

    EXPECT_FALSE(refused->Succeeded());
    EXPECT_EQ(refused->Result().statusCode, 0);
    EXPECT_FALSE(refused->Result().timedOut);
    EXPECT_FALSE(refused->Error().empty());
    for (const auto* timedOut : {ownTimeout.get(), globalTimeout.get()}) {
        EXPECT_FALSE(timedOut->Succeeded());
        EXPECT_TRUE(timedOut->Result().timedOut);
        EXPECT_NE(timedOut->Error().find("timed out"), std::string::npos) << timedOut->Error();
    }
}

/// A certificate for 127.0.0.1 that nobody vouches for.
struct SelfSignedCertificate {
    SelfSignedCertificate() : key(EVP_EC_gen("P-256")), certificate(X509_new()) {
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(certificate, name);
        X509_sign(certificate, key, EVP_sha256());
    }
    ~SelfSignedCertificate() {
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
    EVP_PKEY* key;
    X509* certificate;
};

TEST_F(HttpTest, AnUntrustedCertificateIsRefused) {
    SelfSignedCertificate credentials;
    httplib::SSLServer tls(credentials.certificate, credentials.key);
    std::atomic<bool> reached = false;
    tls.Get("/x", [&](const httplib::Request&, httplib::Response& response) {
        reached = true;
        response.set_content("secret", "text/plain");
    });
    int port = tls.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { tls.listen_after_bind(); });
    while (!tls.is_running()) std::this_thread::yield();

    auto operation = SendAndWait(HttpRequest::Get("https://127.0.0.1:" + std::to_string(port) + "/x"));
    tls.stop();
    serving.join();

    EXPECT_FALSE(operation->Succeeded());
    EXPECT_EQ(operation->Result().statusCode, 0);
    EXPECT_NE(operation->Error().find("certificate"), std::string::npos) << operation->Error();
    EXPECT_FALSE(reached);
}

class Awaiter : public Component {
public:
    std::shared_ptr<HttpOperation> operation;
    int64_t resumedFrame = -1;
    Routine Await() {
        co_await operation;
        resumedFrame = Time::frameCount;
    }
};

TEST_F(HttpTest, CompletionsArriveOnTheMainThreadDuringAFrame) {
    _server.Get("/ping", LocalHttpServer::Reply(200, "pong"));
    auto* awaiter = GameObject::Create("Awaiter")->AddComponent<Awaiter>();
    awaiter->operation = Http::Send(HttpRequest::Get(_server.Url("/ping")));
    int64_t callbackFrame = -1;
    std::thread::id callbackThread;
    awaiter->operation->OnComplete([&](const HttpOperation& done) {
        callbackFrame = Time::frameCount;
        callbackThread = std::this_thread::get_id();
        EXPECT_EQ(done.Result().body, "pong");
    });
    awaiter->StartRoutine(awaiter->Await());
    EXPECT_EQ(callbackFrame, -1) << "nothing completes inside Send";

    ASSERT_TRUE(StepUntil([&] { return awaiter->resumedFrame >= 0; }));
    EXPECT_EQ(callbackFrame, awaiter->resumedFrame);
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    bool lateCallbackRan = false;
    awaiter->operation->OnComplete([&](const HttpOperation&) { lateCallbackRan = true; });
    EXPECT_TRUE(lateCallbackRan);
}

TEST_F(HttpTest, LogsShowMethodAndPathOnly) {
    _server.Get("/api/players/p1", LocalHttpServer::Reply(404, "{}"));
    LogCapture log;
    SendAndWait(HttpRequest::Get(_server.Url("/api/players/p1?key=secret-query")).Header("token", "secret-header"));
    EXPECT_TRUE(log.Contains("GET /api/players/p1"));
    for (const auto& text : log.Texts()) {
        EXPECT_EQ(text.find("secret"), std::string::npos) << text;
        EXPECT_EQ(text.find("127.0.0.1:" + std::to_string(_server.Port()) + "/"), std::string::npos) << text;
    }
}

TEST_F(HttpTest, AUrlIsLoggedAsSchemeHostAndPathOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"https://game.example/api", "https://game.example/api"},
        {"https://user:secret@game.example:8443/api/players/p1?key=secret#secret", "https://game.example:8443/api/players/p1"},
        {"http://127.0.0.1:5000/api?token=secret", "http://127.0.0.1:5000/api"},
        {"https://game.example", "https://game.example/"},
        {"not a url", "(bad URL)"},
        {"", "(bad URL)"},
    };
    for (const auto& [url, logged] : cases) EXPECT_EQ(Http::UrlForLog(url), logged) << url;
}

struct ReplySizeCase {
    const char* name;
    size_t bytes;
    bool chunked;
    bool success;
};

TEST_F(HttpTest, AReplyOverTheSizeLimitFailsAndNothingOfItIsKept) {
    Http::Settings().maxReplyBytes = 64 * 1024;
    const ReplySizeCase cases[] = {
        {"at the limit", 64 * 1024, false, true},
        {"announced over it", 64 * 1024 + 1, false, false},
        {"chunked at the limit", 64 * 1024, true, true},
        {"chunked far over it", 4 * 1024 * 1024, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto body = std::make_shared<std::string>(c.bytes, 'x');
        _server.Get("/big", [body, chunked = c.chunked](const httplib::Request&, httplib::Response& response) {
            if (!chunked) {
                response.set_content(*body, "text/plain");
                return;
            }
            response.set_chunked_content_provider("text/plain", [body](size_t offset, httplib::DataSink& sink) {
                if (offset >= body->size()) {
                    sink.done();
                    return true;
                }
                return sink.write(body->data() + offset, std::min<size_t>(16 * 1024, body->size() - offset));
            });
        });
        auto operation = SendAndWait(HttpRequest::Get(_server.Url("/big")));
        const HttpResult& result = operation->Result();
        EXPECT_EQ(result.success, c.success);
        if (c.success) {
            EXPECT_EQ(result.body.size(), c.bytes);
        } else {
            EXPECT_EQ(result.error, "the reply is larger than the limit of 65536 bytes");
            EXPECT_TRUE(result.body.empty());
        }
    }
}

TEST_F(HttpTest, APageReadReportsWhetherThePageCouldBeReadAndOneThatHangsTimesOut) {
    testsupport::RefusingPort closed;
    _server.Get("/page", LocalHttpServer::Reply(200, "<html></html>", "text/html"));
    _server.Get("/missing", LocalHttpServer::Reply(404, ""));
    _server.Get("/slow", _server.Hang());
    EXPECT_TRUE(SendAndWait(HttpRequest::Get(_server.Url("/page")))->Succeeded());
    EXPECT_FALSE(SendAndWait(HttpRequest::Get(_server.Url("/missing")))->Succeeded());
    EXPECT_FALSE(SendAndWait(HttpRequest::Get(closed.Url("/page")))->Succeeded());
    HttpResult slow = SendAndWait(HttpRequest::Get(_server.Url("/slow")).Timeout(0.2))->Result();
    EXPECT_FALSE(slow.success);
    EXPECT_TRUE(slow.timedOut);
}

TEST_F(HttpTest, DrivenBetweenFramesAQuickReplyIsDeliveredAtTheNextInputStepAndNotBefore) {
    _server.Get("/quick", LocalHttpServer::Reply(200, "ok"));
    _server.Get("/slow", _server.Hang());
    auto* http = Engine().GetModule<HttpModule>();
    auto quick = Http::Send(HttpRequest::Get(_server.Url("/quick")));
    // Returns once the transfer has finished, long before the deadline.
    http->Drive(std::chrono::steady_clock::now() + std::chrono::seconds(20));
    EXPECT_FALSE(quick->IsDone()) << "completions belong to the input step";
    Step();
    EXPECT_TRUE(quick->Succeeded());

    auto slow = Http::Send(HttpRequest::Get(_server.Url("/slow")));
    http->Drive(std::chrono::steady_clock::now() + std::chrono::milliseconds(20));  // bounded by the deadline
    Step();
    EXPECT_FALSE(slow->IsDone());
}

TEST_F(HttpTest, AFastRunWaitsForARequestInFlightOnlyUntilItHasFinished) {
    _server.Get("/quick", LocalHttpServer::Reply(200, "ok"));
    FramePacer pacer(Engine().GetModule<HttpModule>(), std::chrono::seconds(20));
    pacer.WaitForNextFrame(false);  // nothing in flight: no wait at all
    auto quick = Http::Send(HttpRequest::Get(_server.Url("/quick")));
    pacer.WaitForNextFrame(false);
    Step();
    EXPECT_TRUE(quick->Succeeded()) << "sent in one frame, delivered in the next";
}

TEST_F(HttpTest, QuittingGivesRequestsInFlightABoundedTime) {
    testsupport::TempDataDirectory data;
    Preferences::Reload();
    _server.Put("/save", LocalHttpServer::Reply(200, "saved"));
    _server.Put("/stuck", _server.Hang());
    Http::Settings().quitGraceSeconds = 0.3;
    HttpResult saved, stuck;
    Http::Send(HttpRequest::PutJson(_server.Url("/save"), "{}"))->OnComplete([&](const HttpOperation& done) {
        saved = done.Result();
        Preferences::SetString("LastConnectedToServer", "true");
    });
    Http::Send(HttpRequest::PutJson(_server.Url("/stuck"), "{}"))->OnComplete([&](const HttpOperation& done) {
        stuck = done.Result();
    });

    Engine().Quit();

    EXPECT_TRUE(saved.success);
    EXPECT_FALSE(stuck.success);
    EXPECT_NE(stuck.error.find("quit"), std::string::npos) << stuck.error;
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("LastConnectedToServer"), "true") << "what completions store at quit is saved";
}

}  // namespace
