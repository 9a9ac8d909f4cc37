#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine::Testing {

/// A request as the loopback server received it.
struct ReceivedRequest {
    std::string method;
    std::string path;   ///< Without the query.
    std::string query;  ///< The raw query text after "?", as sent (still encoded).
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;

    /// The value of a header (name compared without case), or empty.
    std::string Header(std::string_view name) const;
    bool HasHeader(std::string_view name) const;
    /// The decoded values of a query parameter, in order.
    std::vector<std::string> QueryValues(std::string_view name) const;
};

/// What a route answers.
struct LoopbackReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::milliseconds delay{0};  ///< Waited on the server's thread before answering.
    /// Announces `cutShortLength` bytes, sends the body, then drops the connection.
    bool cutShort = false;
    std::size_t cutShortLength = 0;
};

using LoopbackRoute = std::function<LoopbackReply(const ReceivedRequest&)>;

/// A real HTTP (or HTTPS) server on 127.0.0.1 at a free port, answering on its own threads, for tests of the web
/// client. Every request is recorded. Add routes before Start; the server stops when destroyed.
class LoopbackServer {
public:
    /// Plain HTTP.
    LoopbackServer();
    /// HTTPS with a PEM certificate and key.
    LoopbackServer(const std::string& certificateFile, const std::string& keyFile);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    /// Answers every method on `path` (exact match). "/echo" is there from the start: 200 with the request body.
    void Route(const std::string& path, LoopbackRoute route);
    void Start();

    int Port() const { return _port; }
    /// "http://127.0.0.1:<port>" (or https) followed by `path`.
    std::string Url(std::string_view path) const;
    /// The same with another host name for this server, e.g. "localhost".
    std::string UrlWithHost(std::string_view host, std::string_view path) const;

    std::vector<ReceivedRequest> Requests() const;
    ReceivedRequest LastRequest() const;

private:
    struct Server;
    void Record(ReceivedRequest request);

    std::unique_ptr<Server> _server;
    int _port = 0;
    bool _tls = false;
    mutable std::mutex _mutex;
    std::vector<ReceivedRequest> _requests;
};

/// A port on 127.0.0.1 that nothing listens on (bound, then closed).
int ClosedLoopbackPort();

/// A self-signed certificate with its key, written as PEM files in a fresh temporary folder that is removed with it.
struct TestCertificate {
    std::string folder;
    std::string certificateFile;
    std::string keyFile;

    /// Issued for the DNS names `hosts`, valid from `fromDays` to `toDays` days from now.
    static TestCertificate Make(const std::vector<std::string>& hosts, int fromDays = -1, int toDays = 30);
    ~TestCertificate();
    TestCertificate(TestCertificate&&) noexcept;
    TestCertificate& operator=(TestCertificate&&) = delete;
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

private:
    TestCertificate() = default;
};

}  // namespace Engine::Testing
