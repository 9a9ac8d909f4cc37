#include "engine/http/http_request.h"

#include "support/engine_test.h"
#include "support/http/loopback_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace Engine {
namespace {

using namespace std::chrono_literals;
using Testing::LoopbackReply;
using Testing::LoopbackServer;
using Testing::ReceivedRequest;
using Testing::TestCertificate;

class HttpRequestTest : public Testing::EngineTest {
protected:
    void TearDown() override
    {
        Http::SetExtraCaFile("");
        EngineTest::TearDown();
    }

    /// Steps frames, with a short real pause between them, until `done()` or ten seconds; returns the frames run.
    template <class F>
    int StepUntil(F done)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        int frames = 0;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the request did not finish";
                break;
            }
            StepFrame();
            ++frames;
            std::this_thread::sleep_for(1ms);
        }
        return frames;
    }

    int Finish(HttpRequest& request)
    {
        return StepUntil([&request] { return request.IsDone(); });
    }
};

struct MethodCase {
    HttpMethod method;
    bool hasBody;
};

TEST_F(HttpRequestTest, EachMethodSendsItsHeadersAndBody)
{
    LoopbackServer server;
    server.Start();
    for (const MethodCase& c :
         {MethodCase{HttpMethod::Get, false}, MethodCase{HttpMethod::Delete, false}, MethodCase{HttpMethod::Post, true},
          MethodCase{HttpMethod::Put, true}, MethodCase{HttpMethod::Patch, true}}) {
        const std::string name(HttpMethodName(c.method));
        SCOPED_TRACE(name);
        HttpRequest request(server.Url("/echo"), c.method);
        request.SetHeader("X-Trace", "first");
        request.SetHeader("x-trace", "second");  // replaces, whatever the case
        if (c.hasBody)
            request.SetBody(R"({"name":"Ærø ✓"})", "application/json");
        request.Send();
        EXPECT_TRUE(request.IsSent());
        Finish(request);

        const ReceivedRequest received = server.LastRequest();
        EXPECT_EQ(received.method, name);
        EXPECT_EQ(received.Header("X-Trace"), "second");
        EXPECT_FALSE(received.HasHeader("Cookie"));
        EXPECT_EQ(request.Outcome(), HttpOutcome::Completed);
        EXPECT_EQ(request.Status(), 200);
        EXPECT_TRUE(request.Error().empty());
        if (c.hasBody) {
            EXPECT_EQ(received.body, R"({"name":"Ærø ✓"})");
            EXPECT_EQ(received.Header("Content-Type"), "application/json");
            EXPECT_EQ(request.Body(), R"({"name":"Ærø ✓"})");
            EXPECT_FALSE(received.HasHeader("Expect"));
        } else {
            EXPECT_EQ(received.body, "");
            EXPECT_FALSE(received.HasHeader("Content-Type"));
            EXPECT_FALSE(received.HasHeader("Content-Length") && received.Header("Content-Length") != "0");
        }
    }
}

TEST_F(HttpRequestTest, ErrorStatusesKeepTheirBodies)
{
    LoopbackServer server;
    server.Route("/status", [](const ReceivedRequest& request) {
        const int status = std::stoi(request.QueryValues("code").at(0));
        return LoopbackReply{.status = status, .body = status == 204 ? "" : "said " + request.query};
    });
    server.Start();
    struct Case {
        int status;
        HttpOutcome outcome;
    };
    for (const Case& c : {Case{200, HttpOutcome::Completed}, Case{204, HttpOutcome::Completed},
                          Case{202, HttpOutcome::Completed}, Case{400, HttpOutcome::ProtocolFailure},
                          Case{404, HttpOutcome::ProtocolFailure}, Case{503, HttpOutcome::ProtocolFailure}}) {
        SCOPED_TRACE(c.status);
        HttpRequest request(server.Url("/status?code=" + std::to_string(c.status)), HttpMethod::Get);
        request.Send();
        Finish(request);
        EXPECT_EQ(request.Outcome(), c.outcome);
        EXPECT_EQ(request.Status(), c.status);
        EXPECT_EQ(request.Body(), c.status == 204 ? "" : "said code=" + std::to_string(c.status));
        EXPECT_TRUE(request.Error().empty());
        const HttpResponse response = request.TakeResponse();
        EXPECT_EQ(response.IsError(), c.status >= 400);
    }
}

TEST_F(HttpRequestTest, ConnectionFailuresCarryAnErrorTextAndNoBody)
{
    LoopbackServer server;
    server.Route("/short", [](const ReceivedRequest&) {
        return LoopbackReply{.body = "only part", .cutShort = true, .cutShortLength = 1000};
    });
    // A body that claims a compression it does not have cannot be decoded: that is no success either.
    server.Route("/undecodable", [](const ReceivedRequest&) {
        return LoopbackReply{.body = "plainly not compressed", .headers = {{"Content-Encoding", "gzip"}}};
    });
    server.Start();
    const std::string closed = "http://127.0.0.1:" + std::to_string(Testing::ClosedLoopbackPort()) + "/echo";
    for (const std::string& url : {closed, server.Url("/short"), server.Url("/undecodable")}) {
        SCOPED_TRACE(url);
        HttpRequest request(url, HttpMethod::Get);
        request.Send();
        Finish(request);
        EXPECT_EQ(request.Outcome(), HttpOutcome::ConnectionFailure);
        EXPECT_FALSE(request.Error().empty());
        EXPECT_TRUE(request.Body().empty());
        EXPECT_TRUE(request.TakeResponse().IsError());
    }
}

TEST_F(HttpRequestTest, FramesKeepRunningWhileManyRequestsAreInFlight)
{
    LoopbackServer server;
    server.Route("/slow",
                 [](const ReceivedRequest& request) { return LoopbackReply{.body = request.query, .delay = 150ms}; });
    server.Start();
    std::vector<HttpRequest> requests;
    for (int i = 0; i < 6; ++i) {
        requests.emplace_back(server.Url("/slow?n=" + std::to_string(i)), HttpMethod::Get);
        requests.back().Send();
    }
    EXPECT_EQ(Http::InFlightCount(), 6u);
    auto longest = std::chrono::steady_clock::duration::zero();
    const int frames = StepUntil([&] {
        for (const HttpRequest& request : requests)
            if (!request.IsDone())
                return false;
        return true;
    });
    // Every frame stepped while the server slept returned at once.
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        StepFrame();
        longest = std::max(longest, std::chrono::steady_clock::now() - start);
    }
    EXPECT_GT(frames, 10);
    EXPECT_LT(longest, 50ms);
    for (std::size_t i = 0; i < requests.size(); ++i)
        EXPECT_EQ(requests[i].Body(), "n=" + std::to_string(i));
    EXPECT_EQ(Http::InFlightCount(), 0u);
}

TEST_F(HttpRequestTest, ARequestDroppedInFlightIsReleased)
{
    LoopbackServer server;
    server.Route("/slow", [](const ReceivedRequest&) { return LoopbackReply{.body = "late", .delay = 200ms}; });
    server.Start();
    {
        HttpRequest request(server.Url("/slow"), HttpMethod::Get);
        request.Send();
        StepFrames(2);
        HttpRequest moved = std::move(request);
        EXPECT_EQ(Http::InFlightCount(), 1u);
        EXPECT_FALSE(request.IsSent());
    }
    EXPECT_EQ(Http::InFlightCount(), 0u);

    // A routine that is cancelled lets its request go too.
    Task<HttpResponse> fetch = Http::Fetch(HttpRequest(server.Url("/slow"), HttpMethod::Get));
    StepFrames(2);
    EXPECT_EQ(Http::InFlightCount(), 1u);
    fetch.Cancel();
    StepFrames(2);
    EXPECT_TRUE(fetch.IsCancelled());
    EXPECT_EQ(Http::InFlightCount(), 0u);
    StepFrames(3);
}

TEST_F(HttpRequestTest, FetchHandsBackTheAnswer)
{
    LoopbackServer server;
    server.Start();
    HttpRequest request(server.Url("/echo"), HttpMethod::Post);
    request.SetBody("ping", "text/plain");
    Task<HttpResponse> fetch = Http::Fetch(std::move(request));
    StepUntil([&fetch] { return fetch.IsDone(); });
    const HttpResponse response = fetch.GetResult();
    EXPECT_EQ(response.outcome, HttpOutcome::Completed);
    EXPECT_EQ(response.body, "ping");
}

TEST_F(HttpRequestTest, ProgressFollowsTheAnnouncedLength)
{
    LoopbackServer server;
    server.Route("/big", [](const ReceivedRequest&) { return LoopbackReply{.body = std::string(200000, 'x')}; });
    server.Start();
    HttpRequest request(server.Url("/big"), HttpMethod::Get);
    EXPECT_EQ(request.Progress(), 0.0f);
    request.Send();
    Finish(request);
    // Counted on the wire: the server may have compressed the body.
    EXPECT_GT(request.ExpectedBytes(), 0);
    EXPECT_EQ(request.BytesReceived(), request.ExpectedBytes());
    EXPECT_EQ(request.Progress(), 1.0f);
    EXPECT_EQ(request.Body().size(), 200000u);
}

TEST_F(HttpRequestTest, PreparingRefusesUnsafeAddressesAndHeaders)
{
    for (const char* url : {"", "ftp://127.0.0.1/file", "file:///etc/passwd", "gopher://host/", "not an address",
                            "http://", "http://host/a\r\nX-Injected: 1", "http://host/\n", "javascript:alert(1)"}) {
        SCOPED_TRACE(url);
        EXPECT_THROW(HttpRequest(url, HttpMethod::Get), std::invalid_argument);
    }
    EXPECT_NO_THROW(HttpRequest("HTTPS://Example.org/Path/?q=1", HttpMethod::Get));

    HttpRequest request("http://127.0.0.1/", HttpMethod::Post);
    EXPECT_THROW(request.SetHeader("X-A", "one\r\nX-Injected: 1"), std::invalid_argument);
    EXPECT_THROW(request.SetHeader("X-A", "one\ntwo"), std::invalid_argument);
    EXPECT_THROW(request.SetHeader("X-A: b", "c"), std::invalid_argument);
    EXPECT_THROW(request.SetHeader("", "c"), std::invalid_argument);
    EXPECT_THROW(request.SetBody("{}", "application/json\r\nX-Injected: 1"), std::invalid_argument);
    EXPECT_THROW(HttpRequest("http://127.0.0.1/", HttpMethod::Get).SetBody("{}", "application/json"), std::logic_error);
    EXPECT_THROW(HttpRequest("http://127.0.0.1/", HttpMethod::Delete).SetBody("{}", "application/json"),
                 std::logic_error);
}

TEST_F(HttpRequestTest, ARequestIsSentOnceAndFixedOnceSent)
{
    LoopbackServer server;
    server.Start();
    HttpRequest request(server.Url("/echo"), HttpMethod::Get);
    request.Send();
    EXPECT_THROW(request.Send(), std::logic_error);
    EXPECT_THROW(request.SetHeader("X-Late", "1"), std::logic_error);
    Finish(request);
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(HttpRequestTest, PercentEncodingLeavesOnlyTheUnreservedCharacters)
{
    EXPECT_EQ(Http::PercentEncode("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(Http::PercentEncode("a b&c=d/e?f#g+h%"), "a%20b%26c%3Dd%2Fe%3Ff%23g%2Bh%25");
    EXPECT_EQ(Http::PercentEncode("é✓"), "%C3%A9%E2%9C%93");
    EXPECT_EQ(Http::PercentEncode(Http::PercentEncode("%")), "%2525");  // encoding twice shows, so do it once
    EXPECT_EQ(Http::PercentEncode(""), "");
}

TEST_F(HttpRequestTest, RedirectsKeepCredentialsOnlyOnTheSameHost)
{
    LoopbackServer server;
    int port = 0;
    server.Route("/same", [](const ReceivedRequest&) {
        return LoopbackReply{.status = 302, .headers = {{"Location", "/echo"}}};
    });
    server.Route("/elsewhere", [&port](const ReceivedRequest&) {
        return LoopbackReply{.status = 307,
                             .headers = {{"Location", "http://localhost:" + std::to_string(port) + "/echo"}}};
    });
    server.Route("/see-other", [](const ReceivedRequest&) {
        return LoopbackReply{.status = 303, .headers = {{"Location", "/echo"}}};
    });
    server.Route("/to-file", [](const ReceivedRequest&) {
        return LoopbackReply{.status = 302, .headers = {{"Location", "file:///etc/passwd"}}};
    });
    server.Route("/loop", [](const ReceivedRequest&) {
        return LoopbackReply{.status = 302, .headers = {{"Location", "/loop"}}};
    });
    server.Start();
    port = server.Port();

    const auto send = [&](const std::string& path, HttpMethod method) {
        HttpRequest request(server.Url(path), method);
        request.SetHeader("Authorization", "Bearer secret-token");
        request.SetHeader("X-Api-Key", "secret-key");
        request.SetHeader("X-Other", "kept");
        if (method != HttpMethod::Get)
            request.SetBody("payload", "text/plain");
        request.Send();
        Finish(request);
        return request;
    };

    HttpRequest same = send("/same", HttpMethod::Get);
    EXPECT_EQ(same.Outcome(), HttpOutcome::Completed);
    EXPECT_EQ(server.LastRequest().Header("Authorization"), "Bearer secret-token");
    EXPECT_EQ(server.LastRequest().Header("X-Api-Key"), "secret-key");

    HttpRequest elsewhere = send("/elsewhere", HttpMethod::Put);
    EXPECT_EQ(elsewhere.Outcome(), HttpOutcome::Completed);
    const ReceivedRequest landed = server.LastRequest();
    EXPECT_EQ(landed.path, "/echo");
    EXPECT_EQ(landed.Header("Host"), "localhost:" + std::to_string(port));
    EXPECT_EQ(landed.method, "PUT");  // a 307 keeps the method and the body
    EXPECT_EQ(landed.body, "payload");
    EXPECT_FALSE(landed.HasHeader("Authorization"));
    EXPECT_FALSE(landed.HasHeader("X-Api-Key"));
    EXPECT_EQ(landed.Header("X-Other"), "kept");

    HttpRequest seeOther = send("/see-other", HttpMethod::Post);
    EXPECT_EQ(server.LastRequest().method, "GET");
    EXPECT_EQ(server.LastRequest().body, "");
    EXPECT_EQ(seeOther.Outcome(), HttpOutcome::Completed);

    for (const char* path : {"/to-file", "/loop"}) {
        SCOPED_TRACE(path);
        HttpRequest refused = send(path, HttpMethod::Get);
        EXPECT_EQ(refused.Outcome(), HttpOutcome::ConnectionFailure);
        EXPECT_FALSE(refused.Error().empty());
    }
}

TEST_F(HttpRequestTest, CertificatesAreCheckedByChainDatesAndHostName)
{
    const TestCertificate current = TestCertificate::Make({"localhost"});
    const TestCertificate expired = TestCertificate::Make({"localhost"}, -30, -1);
    LoopbackServer server(current.certificateFile, current.keyFile);
    server.Start();
    LoopbackServer stale(expired.certificateFile, expired.keyFile);
    stale.Start();

    const auto outcomeOf = [&](const std::string& url) {
        HttpRequest request(url, HttpMethod::Get);
        request.Send();
        Finish(request);
        if (request.Outcome() == HttpOutcome::ConnectionFailure)
            EXPECT_FALSE(request.Error().empty());
        return request.Outcome();
    };

    // Signed by nobody the system trusts.
    EXPECT_EQ(outcomeOf(server.UrlWithHost("localhost", "/echo")), HttpOutcome::ConnectionFailure);

    Http::SetExtraCaFile(current.certificateFile);
    EXPECT_EQ(outcomeOf(server.UrlWithHost("localhost", "/echo")), HttpOutcome::Completed);
    // Issued for another name than the one asked for.
    EXPECT_EQ(outcomeOf(server.UrlWithHost("127.0.0.1", "/echo")), HttpOutcome::ConnectionFailure);

    Http::SetExtraCaFile(expired.certificateFile);
    EXPECT_EQ(outcomeOf(stale.UrlWithHost("localhost", "/echo")), HttpOutcome::ConnectionFailure);
}

}  // namespace
}  // namespace Engine
