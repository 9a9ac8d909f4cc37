/*
 * Runs an in-process HTTP or HTTPS server for tests and writes self-signed certificates it can be
 * started with. Routes are gathered first; Start then binds a free port, listens on a separate
 * thread and returns once the server is running. A request becomes a ReceivedRequest, is recorded,
 * matched to a route by exact path and answered from that route's LoopbackReply. A mutex guards
 * the recorded requests, because server threads append while the test reads; the route list has no
 * lock and relies on staying unchanged after Start.
 */
#include "support/http/loopback_server.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace Engine::Testing {

namespace loopback_server_cpp {

// The sizes are compared first because strncasecmp looks at no more than a.size() characters:
// without that, "Host" would equal "Hostile".
bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Undoes form encoding: "a%20b+c" becomes "a b c". A percent sign with fewer than two characters
// after it is kept as it stands.
std::string Decode(std::string_view text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            decoded.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
            i += 2;
        } else if (text[i] == '+') {
            decoded.push_back(' ');
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

}  // namespace loopback_server_cpp

// The first match wins when a header is repeated. A missing header and an empty one both give an
// empty string; HasHeader tells them apart.
std::string ReceivedRequest::Header(std::string_view name) const
{
    for (const auto& [key, value] : headers)
        if (loopback_server_cpp::SameName(key, name))
            return value;
    return {};
}

bool ReceivedRequest::HasHeader(std::string_view name) const
{
    for (const auto& header : headers)
        if (loopback_server_cpp::SameName(header.first, name))
            return true;
    return false;
}

// Splits the raw query before decoding, so an encoded "%26" inside a value does not cut it. For
// "a=1&b&a=x+y", the name "a" gives "1" and "x y", and "b" gives one empty string.
std::vector<std::string> ReceivedRequest::QueryValues(std::string_view name) const
{
    std::vector<std::string> values;
    std::string_view rest = query;
    while (!rest.empty()) {
        const std::size_t end = rest.find('&');
        const std::string_view pair = rest.substr(0, end);
        const std::size_t equals = pair.find('=');
        if (loopback_server_cpp::Decode(pair.substr(0, equals)) == name)
            values.push_back(equals == std::string_view::npos ? std::string()
                                                              : loopback_server_cpp::Decode(pair.substr(equals + 1)));
        // After the last pair `end` is npos, and end + 1 would wrap to 0 and repeat the same text
        // for ever; the empty view ends the loop.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return values;
}

// Defined here so that the header does not need httplib. `http` is a pointer to the base class, so
// it can hold a plain server or an SSLServer.
struct LoopbackServer::Server {
    std::unique_ptr<httplib::Server> http;
    std::thread thread;
    std::vector<std::pair<std::string, LoopbackRoute>> routes;
};

LoopbackServer::LoopbackServer() : _server(std::make_unique<Server>())
{
    _server->http = std::make_unique<httplib::Server>();
    Route("/echo", [](const ReceivedRequest& request) { return LoopbackReply{.body = request.body}; });
}

LoopbackServer::LoopbackServer(const std::string& certificateFile, const std::string& keyFile)
    : _server(std::make_unique<Server>()), _tls(true)
{
    _server->http = std::make_unique<httplib::SSLServer>(certificateFile.c_str(), keyFile.c_str());
    // SSLServer reports an unusable certificate or key through is_valid, not by throwing from its
    // constructor.
    if (!_server->http->is_valid())
        throw std::runtime_error("the loopback server refused its certificate");
    Route("/echo", [](const ReceivedRequest& request) { return LoopbackReply{.body = request.body}; });
}

LoopbackServer::~LoopbackServer()
{
    // The thread exists only once Start has bound a port, so a server that was never started has
    // nothing to stop. The join must come before the members are destroyed, since request handling
    // uses them.
    if (_server->thread.joinable()) {
        _server->http->stop();
        _server->thread.join();
    }
}

void LoopbackServer::Route(const std::string& path, LoopbackRoute route)
{
    if (_server->thread.joinable())
        throw std::logic_error("routes are added before the loopback server starts");
    // Replacing keeps each path in the list once, and lets a test put its own route in place of
    // "/echo".
    for (auto& [existing, handler] : _server->routes)
        if (existing == path) {
            handler = std::move(route);
            return;
        }
    _server->routes.emplace_back(path, std::move(route));
}

void LoopbackServer::Start()
{
    const auto handle = [this](const httplib::Request& request, httplib::Response& response) {
        ReceivedRequest received;
        received.method = request.method;
        received.path = request.path;
        const std::size_t question = request.target.find('?');
        if (question != std::string::npos)
            received.query = request.target.substr(question + 1);
        received.body = request.body;
        for (const auto& [name, value] : request.headers)
            received.headers.emplace_back(name, value);
        // Recorded before the route runs, so a client that has its answer finds its request in the
        // list, and requests without a route are kept too.
        Record(received);
        LoopbackReply reply{.status = 404, .body = "no route"};
        for (const auto& [path, route] : _server->routes)
            if (path == received.path)
                reply = route(received);
        if (reply.delay.count() > 0)
            std::this_thread::sleep_for(reply.delay);
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers)
            response.set_header(name, value);
        if (reply.cutShort) {
            // The provider runs after this handler has returned and `reply` is gone, so it shares
            // ownership of the body. With the body "abc" and a length of 10, the client is
            // promised 10 bytes and gets 3.
            auto body = std::make_shared<std::string>(reply.body);
            response.set_content_provider(reply.cutShortLength, reply.contentType,
                                          [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              if (offset == 0)
                                                  sink.write(body->data(), body->size());
                                              return false;  // drops the connection
                                          });
        } else {
            response.set_content(reply.body, reply.contentType.c_str());
        }
    };
    httplib::Server& http = *_server->http;
    // One request per connection, so that stopping does not wait for idle connections to time out.
    http.set_keep_alive_max_count(1);
    http.Get(".*", handle);
    http.Post(".*", handle);
    http.Put(".*", handle);
    http.Patch(".*", handle);
    http.Delete(".*", handle);
    _port = http.bind_to_any_port("127.0.0.1");
    if (_port <= 0)
        throw std::runtime_error("the loopback server found no port");
    _server->thread = std::thread([&http] { http.listen_after_bind(); });
    // Stopping a server that has not begun to listen does nothing, so a quick test would leave it running.
    while (!http.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string LoopbackServer::Url(std::string_view path) const
{
    // Certificates from TestCertificate::Make carry DNS names, so a client that checks the host
    // name needs UrlWithHost with one of those.
    return UrlWithHost("127.0.0.1", path);
}

std::string LoopbackServer::UrlWithHost(std::string_view host, std::string_view path) const
{
    // The port is 0 until Start has bound one, so build addresses after it.
    return std::string(_tls ? "https://" : "http://") + std::string(host) + ":" + std::to_string(_port) +
           std::string(path);
}

std::vector<ReceivedRequest> LoopbackServer::Requests() const
{
    std::lock_guard lock(_mutex);
    // Returns a copy made under the lock, which the caller can read while further requests arrive.
    return _requests;
}

ReceivedRequest LoopbackServer::LastRequest() const
{
    std::lock_guard lock(_mutex);
    return _requests.empty() ? ReceivedRequest{} : _requests.back();
}

void LoopbackServer::Record(ReceivedRequest request)
{
    std::lock_guard lock(_mutex);
    _requests.push_back(std::move(request));
}

int ClosedLoopbackPort()
{
    const int socketId = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname then writes the chosen port into `address`, in
    // network byte order.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (socketId < 0 || ::bind(socketId, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(socketId, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("no loopback port");
    ::close(socketId);
    return ntohs(address.sin_port);
}

TestCertificate TestCertificate::Make(const std::vector<std::string>& hosts, int fromDays, int toDays)
{
    TestCertificate made;
    std::string pattern = (std::filesystem::temp_directory_path() / "dravel-cert-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("no temporary folder for a certificate");
    // mkdtemp has replaced the X's in place. From here `made` owns the folder, so a later throw
    // still removes it.
    made.folder = pattern;
    made.certificateFile = made.folder + "/certificate.pem";
    made.keyFile = made.folder + "/key.pem";

    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    if (key == nullptr || certificate == nullptr)
        throw std::runtime_error("could not make a test certificate");
    // X.509 versions count from zero: 2 means version 3, which the extensions below need.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Offsets are in seconds from now: -1 day gives -86400, so the certificate is already valid. A
    // negative `toDays` makes an expired one.
    X509_gmtime_adj(X509_getm_notBefore(certificate), static_cast<long>(fromDays) * 86400);
    X509_gmtime_adj(X509_getm_notAfter(certificate), static_cast<long>(toDays) * 86400);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Dravel test"), -1, -1,
                               0);
    // Subject and issuer are the same name, and the certificate's own key signs it below: that
    // makes it self-signed.
    X509_set_issuer_name(certificate, name);
    // The hosts "localhost" and "a.test" give "DNS:localhost,DNS:a.test".
    std::string names;
    for (const std::string& host : hosts)
        names += (names.empty() ? "DNS:" : ",DNS:") + host;
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    const auto addExtension = [&](int id, const std::string& value) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, id, value.c_str());
        if (extension == nullptr)
            throw std::runtime_error("could not make a test certificate extension");
        // The certificate takes a copy, so the extension is still ours to free.
        X509_add_ext(certificate, extension, -1);
        X509_EXTENSION_free(extension);
    };
    addExtension(NID_basic_constraints, "critical,CA:TRUE");
    addExtension(NID_subject_alt_name, names);
    // Signing comes last because the signature covers the fields and extensions set above.
    X509_sign(certificate, key, EVP_sha256());

    FILE* certificateOut = std::fopen(made.certificateFile.c_str(), "wb");
    FILE* keyOut = std::fopen(made.keyFile.c_str(), "wb");
    // The chain stops at the first failure, so nothing is written through a null file. The key is
    // stored without a passphrase, as the HTTPS constructor passes none.
    const bool written = certificateOut != nullptr && keyOut != nullptr &&
                         PEM_write_X509(certificateOut, certificate) == 1 &&
                         PEM_write_PrivateKey(keyOut, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (certificateOut != nullptr)
        std::fclose(certificateOut);
    if (keyOut != nullptr)
        std::fclose(keyOut);
    X509_free(certificate);
    EVP_PKEY_free(key);
    if (!written)
        throw std::runtime_error("could not write a test certificate");
    return made;
}

TestCertificate::~TestCertificate()
{
    // The folder is empty after a move, which leaves the removal to the new owner.
    if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

// A moved-from string has no promised value, so std::exchange empties `folder` explicitly;
// otherwise the old object might delete files the new one still uses.
TestCertificate::TestCertificate(TestCertificate&& other) noexcept
    : folder(std::exchange(other.folder, {})),
      certificateFile(std::move(other.certificateFile)),
      keyFile(std::move(other.keyFile))
{}

}  // namespace Engine::Testing
