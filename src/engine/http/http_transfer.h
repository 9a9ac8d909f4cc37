#pragma once

#include "engine/http/http_request.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine::Detail {

/// The state of one request, owned by its HttpRequest and, while in flight, listed by the transfer pump. The
/// transport's handles are kept opaque so that no library header leaks out of the module's sources.
struct HttpTransfer {
    HttpTransfer(std::string url, HttpMethod method) : url(std::move(url)), method(method) {}
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;
    /// Aborts a transfer in flight.
    ~HttpTransfer();

    std::string url;
    HttpMethod method;
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<std::string> body;
    std::string contentType;
    std::string extraCaFile;  ///< Taken when prepared.

    std::int64_t bodyLimit = -1;  ///< Most bytes of the (decoded) answer kept; -1: no bound.
    std::string bodyFile;         ///< The answer goes here rather than into memory; empty: memory.
    std::FILE* file = nullptr;    ///< Open while a hop writes to bodyFile.
    std::int64_t bodyBytes = 0;   ///< Bytes of this hop's answer kept so far.
    std::string sinkError;        ///< Why the answer could not be kept, which ended the transfer.

    bool sent = false;
    bool done = false;
    HttpResponse response;
    std::int64_t received = 0;
    std::int64_t expected = -1;

    // One hop of the transfer; a redirect starts another with these.
    std::string hopUrl;
    HttpMethod hopMethod = HttpMethod::Get;
    bool hopHasBody = false;
    bool hopDropsCredentials = false;
    int redirects = 0;
    std::string hopBody;
    void* easy = nullptr;
    void* headerList = nullptr;
    std::array<char, 256> errorText{};
};

/// Starts the first hop; a transfer that cannot be started is finished as a connection failure.
void StartTransfer(HttpTransfer& transfer);

/// Ends a transfer with a connection failure and frees its handles.
void FailTransfer(HttpTransfer& transfer, std::string error);

/// Frees the handles of a transfer and takes it off the pump; safe on one that holds none.
void ReleaseTransfer(HttpTransfer& transfer) noexcept;

/// True for a header name that must not follow a redirect to another host.
bool IsCredentialHeader(std::string_view name) noexcept;

}  // namespace Engine::Detail
