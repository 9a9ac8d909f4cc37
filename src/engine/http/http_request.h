#pragma once

#include "engine/base/task.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

enum class HttpMethod : std::uint8_t { Get, Delete, Post, Put, Patch };

/// "GET", "DELETE", "POST", "PUT" or "PATCH".
std::string_view HttpMethodName(HttpMethod method) noexcept;

/// How a request ended. Anything that keeps a whole answer from arriving (no connection, a refused certificate, an
/// answer cut short, a body that could not be decoded or stored, a failure while sending) is a connection failure.
enum class HttpOutcome : std::uint8_t {
    Pending,            ///< Not sent yet, or in flight.
    Completed,          ///< An answer with a status below 400.
    ProtocolFailure,    ///< An answer with a status of 400 or above; its body is kept.
    ConnectionFailure,  ///< No usable answer: an error text, no body.
};

/// What a finished request hands back.
struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::Pending;
    std::int64_t status = 0;  ///< 0 when no answer arrived.
    std::string body;         ///< The whole answer; empty after a connection failure.
    std::string error;        ///< The transport's error text after a connection failure, else empty.

    bool IsError() const noexcept
    {
        return outcome == HttpOutcome::ProtocolFailure || outcome == HttpOutcome::ConnectionFailure;
    }
};

namespace Detail {
struct HttpTransfer;
}

/// One HTTP or HTTPS request. Prepare it, Send it, then poll IsDone once per frame (or await Http::Fetch); the
/// transfers of every request advance once per frame on the main loop and never block it. The whole answer is
/// kept in memory, unless it is bounded or sent to a file (SetBodyLimit, SetBodyFile). There is no time-out, retry or
/// cookie of its own; certificates are checked by chain, dates and host name. Redirects are followed for http and https
/// only, and "Authorization" and "x-api-key" are dropped when one leads to another host (scheme, host or port).
///
/// Owns its transfer: destroying the request (or its owner) aborts it and frees everything. Main thread only;
/// move-only. Pitfall: Send copies nothing back into the caller; read the outcome from this object once IsDone.
class HttpRequest {
public:
    /// Throws std::invalid_argument for a URL that does not parse, has no host, is not http or https, or holds a
    /// control character (CR and LF included).
    HttpRequest(std::string_view url, HttpMethod method);
    ~HttpRequest();
    HttpRequest(HttpRequest&& other) noexcept;
    HttpRequest& operator=(HttpRequest&& other) noexcept;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& Url() const noexcept;
    HttpMethod Method() const noexcept;

    /// Sets or replaces (by name, case ignored) a request header. Throws std::invalid_argument for a name that is
    /// not an HTTP token or a value holding CR, LF or NUL; std::logic_error once sent.
    void SetHeader(std::string_view name, std::string_view value);
    /// The UTF-8 body, sent unchanged, with its "Content-Type". POST, PUT and PATCH only: throws std::logic_error
    /// for GET and DELETE or once sent, std::invalid_argument for a content type holding CR, LF or NUL.
    void SetBody(std::string body, std::string_view contentType);

    /// Bounds the answer's body to `maxBytes` (as decoded): a longer one ends the request as a connection failure
    /// that says so, before more is kept. Throws std::logic_error once sent.
    void SetBodyLimit(std::int64_t maxBytes);
    /// Writes the answer's body to `file` (created or emptied, then flushed and synced once the answer is whole)
    /// rather than keeping it: the response's body stays empty. After a failure the file holds what came, or nothing;
    /// removing it is the caller's. Throws std::logic_error once sent.
    void SetBodyFile(std::string file);

    /// Starts the transfer; the first steps run inside the call. A transfer that cannot be started ends at once
    /// as a connection failure. Throws std::logic_error when sent already or moved from.
    void Send();

    bool IsSent() const noexcept;
    bool IsDone() const noexcept;

    /// Pending until done.
    HttpOutcome Outcome() const noexcept;
    std::int64_t Status() const noexcept;
    const std::string& Body() const noexcept;
    const std::string& Error() const noexcept;
    /// Moves the answer out (the body is left empty here).
    HttpResponse TakeResponse();

    /// Download progress: bytes of the answer's body so far as they come over the wire (before decompression), and
    /// its announced length in the same bytes (-1 while unknown).
    std::int64_t BytesReceived() const noexcept;
    std::int64_t ExpectedBytes() const noexcept;
    /// 0 to 1; 0 while the length is unknown, 1 once done.
    float Progress() const noexcept;

private:
    std::unique_ptr<Detail::HttpTransfer> _transfer;
};

namespace Http {

/// Sends the request (unless sent already), waits for it frame by frame and hands back its answer. The request is
/// released when the routine ends, also when it is cancelled.
Task<HttpResponse> Fetch(HttpRequest request);

/// Percent-encodes every byte but the unreserved characters of RFC 3986 (A-Z a-z 0-9 - . _ ~), with uppercase
/// digits: for one query name or value, encoded exactly once.
std::string PercentEncode(std::string_view text);

/// A PEM file of certificate authorities trusted beside the system's roots, for requests prepared from now on
/// (empty: none). It adds trust only; nothing turns the certificate checks off.
void SetExtraCaFile(std::string path);
const std::string& ExtraCaFile() noexcept;

/// Requests sent and not finished.
std::size_t InFlightCount() noexcept;

}  // namespace Http

}  // namespace Engine
