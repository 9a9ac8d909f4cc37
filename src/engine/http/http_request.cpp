/*
 * Checks and prepares a single web request, then hands it to the transfer layer and reads its
 * progress and answer back. The state lives in a heap-allocated transfer that the request owns,
 * and the getters read it directly while the frame loop fills it in. Headers, body and limits can
 * be set only before Send, which marks the transfer as sent and starts it. A moved-from request
 * has no transfer: its getters give neutral values, while preparing or sending it throws.
 */
#include "engine/http/http_request.h"

#include "engine/base/wait.h"
#include "engine/http/http_transfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace Engine {

namespace http_request_cpp {

// The cast to unsigned keeps UTF-8 bytes of 0x80 and above from turning negative and passing for
// control characters where char is signed.
bool HasControlCharacter(std::string_view text) noexcept
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

// The letters, digits and marks HTTP allows in a header name; a space or a colon would end the
// name early and is refused.
bool IsTokenCharacter(char c) noexcept
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool HasLineBreakOrNul(std::string_view text) noexcept
{
    // The length of 3 is needed, since a view built from the bare literal would stop at its NUL
    // and not look for that byte.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Folds ASCII letters only, so the result does not depend on the locale: "X-Id" equals "x-id".
bool SameName(std::string_view a, std::string_view b) noexcept
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

/// Throws std::invalid_argument unless `url` is a well-formed http or https address with a host.
void CheckUrl(std::string_view url)
{
    if (url.empty())
        throw std::invalid_argument("a web request needs an address");
    // Also refuses an embedded NUL, which would make the parser below see only the part of the
    // address before it.
    if (HasControlCharacter(url))
        throw std::invalid_argument("a web address must not hold line breaks or control characters");
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
    if (!parsed)
        throw std::bad_alloc();
    const std::string text(url);
    // With no flags set the parser does not guess a scheme, so "example/page" is refused here.
    if (curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        throw std::invalid_argument("not a web address: " + text);
    char* scheme = nullptr;
    char* host = nullptr;
    const bool hasScheme = curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK;
    const bool hasHost = curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host;
    // The scheme is copied and the host reduced to a flag before both strings are freed, so the
    // throws below leak nothing.
    const std::string schemeText = hasScheme && scheme ? scheme : "";
    curl_free(scheme);
    curl_free(host);
    if (schemeText != "http" && schemeText != "https")
        throw std::invalid_argument("only http and https addresses are requested: " + text);
    if (!hasHost)
        throw std::invalid_argument("a web address needs a host: " + text);
}

}  // namespace http_request_cpp

std::string_view HttpMethodName(HttpMethod method) noexcept
{
    switch (method) {
        case HttpMethod::Get:
            return "GET";
        case HttpMethod::Delete:
            return "DELETE";
        case HttpMethod::Post:
            return "POST";
        case HttpMethod::Put:
            return "PUT";
        case HttpMethod::Patch:
            return "PATCH";
    }
    // Reached only by a value outside the enumeration, for instance one made by a cast.
    return "GET";
}

HttpRequest::HttpRequest(std::string_view url, HttpMethod method)
{
    http_request_cpp::CheckUrl(url);
    // Built only after the check, so a request that exists has an address that passed it.
    _transfer = std::make_unique<Detail::HttpTransfer>(std::string(url), method);
}

// Defined here because the header only declares the transfer type, and its owner needs the full
// type to destroy it.
HttpRequest::~HttpRequest() = default;
// A move passes on the pointer and leaves the transfer at its address, so a request can be moved
// while in flight.
HttpRequest::HttpRequest(HttpRequest&& other) noexcept = default;
// Assigning over a request destroys the transfer it held, which aborts it if it is still running.
HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept = default;

namespace http_request_cpp {

// The gate for every setter: once sent, the transport may be reading these fields, so they must no
// longer change.
Detail::HttpTransfer& Preparing(const std::unique_ptr<Detail::HttpTransfer>& transfer)
{
    if (!transfer)
        throw std::logic_error("a moved-from web request cannot be prepared");
    if (transfer->sent)
        throw std::logic_error("a web request cannot be changed once sent");
    return *transfer;
}

// Gives the getters something to return by reference when there is no transfer.
const std::string& EmptyText() noexcept
{
    static const std::string empty;
    return empty;
}

}  // namespace http_request_cpp

const std::string& HttpRequest::Url() const noexcept
{
    return _transfer ? _transfer->url : http_request_cpp::EmptyText();
}

HttpMethod HttpRequest::Method() const noexcept
{
    return _transfer ? _transfer->method : HttpMethod::Get;
}

void HttpRequest::SetHeader(std::string_view name, std::string_view value)
{
    Detail::HttpTransfer& transfer = http_request_cpp::Preparing(_transfer);
    if (name.empty() || !std::all_of(name.begin(), name.end(), http_request_cpp::IsTokenCharacter))
        throw std::invalid_argument("not a header name: " + std::string(name));
    if (http_request_cpp::HasLineBreakOrNul(value))
        throw std::invalid_argument("the value of header " + std::string(name) + " holds a line break");
    // Replacing keeps the place and the spelling of the first name: setting "X-Id" and then "x-id"
    // leaves one entry, "X-Id", with the second value.
    for (auto& [existing, existingValue] : transfer.headers)
        if (http_request_cpp::SameName(existing, name)) {
            existingValue = std::string(value);
            return;
        }
    transfer.headers.emplace_back(std::string(name), std::string(value));
}

void HttpRequest::SetBody(std::string body, std::string_view contentType)
{
    Detail::HttpTransfer& transfer = http_request_cpp::Preparing(_transfer);
    // All checks come before the first assignment, so a refused call leaves an earlier body and
    // content type in place.
    if (transfer.method == HttpMethod::Get || transfer.method == HttpMethod::Delete)
        throw std::logic_error(std::string(HttpMethodName(transfer.method)) + " requests carry no body");
    if (http_request_cpp::HasLineBreakOrNul(contentType))
        throw std::invalid_argument("a content type must not hold a line break");
    transfer.body = std::move(body);
    transfer.contentType = std::string(contentType);
}

void HttpRequest::SetBodyLimit(std::int64_t maxBytes)
{
    // A negative limit becomes 0, which accepts only an empty answer; it does not lift the limit.
    http_request_cpp::Preparing(_transfer).bodyLimit = std::max<std::int64_t>(maxBytes, 0);
}

void HttpRequest::SetBodyFile(std::string file)
{
    http_request_cpp::Preparing(_transfer).bodyFile = std::move(file);
}

void HttpRequest::Send()
{
    if (!_transfer)
        throw std::logic_error("a moved-from web request cannot be sent");
    if (_transfer->sent)
        throw std::logic_error("a web request is sent once");
    // Set before starting, so a transfer that fails to start still counts as sent and cannot be
    // sent again.
    _transfer->sent = true;
    // Copied once per request, so a later change of the file does not affect this request or its
    // redirects.
    _transfer->extraCaFile = Http::ExtraCaFile();
    Detail::StartTransfer(*_transfer);
}

bool HttpRequest::IsSent() const noexcept
{
    return _transfer && _transfer->sent;
}

bool HttpRequest::IsDone() const noexcept
{
    return _transfer && _transfer->done;
}

HttpOutcome HttpRequest::Outcome() const noexcept
{
    return _transfer ? _transfer->response.outcome : HttpOutcome::Pending;
}

std::int64_t HttpRequest::Status() const noexcept
{
    return _transfer ? _transfer->response.status : 0;
}

const std::string& HttpRequest::Body() const noexcept
{
    return _transfer ? _transfer->response.body : http_request_cpp::EmptyText();
}

const std::string& HttpRequest::Error() const noexcept
{
    return _transfer ? _transfer->response.error : http_request_cpp::EmptyText();
}

// Outcome, status and error stay readable here after the call; a second call gives the same values
// with an empty body. Before the request is done the outcome is still Pending.
HttpResponse HttpRequest::TakeResponse()
{
    if (!_transfer)
        return {};
    HttpResponse response = _transfer->response;
    response.body = std::move(_transfer->response.body);
    _transfer->response.body.clear();
    return response;
}

std::int64_t HttpRequest::BytesReceived() const noexcept
{
    return _transfer ? _transfer->received : 0;
}

std::int64_t HttpRequest::ExpectedBytes() const noexcept
{
    return _transfer ? _transfer->expected : -1;
}

float HttpRequest::Progress() const noexcept
{
    if (!_transfer)
        return 0;
    // Done counts as 1 for a failed request too, so this must not be read as success.
    if (_transfer->done)
        return 1;
    if (_transfer->expected <= 0)
        return 0;
    // With 512 of 2048 bytes received this gives 0.25; the clamp holds it at 1 if more arrives
    // than was announced.
    const double part = static_cast<double>(_transfer->received) / static_cast<double>(_transfer->expected);
    return static_cast<float>(std::clamp(part, 0.0, 1.0));
}

namespace Http {

Task<HttpResponse> Fetch(HttpRequest request)
{
    // A parameter lives as long as the routine's frame; a local goes as soon as the routine ends or is cancelled.
    HttpRequest owned = std::move(request);
    // A request sent by the caller is only awaited, since a second Send would throw.
    if (!owned.IsSent())
        owned.Send();
    co_await Wait::Until([&owned] { return owned.IsDone(); });
    co_return owned.TakeResponse();
}

std::string PercentEncode(std::string_view text)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        // Works on bytes, not characters: a space, 0x20, becomes "%20", and a two-byte UTF-8
        // character such as C3 A9 becomes "%C3%A9". The unsigned cast keeps the shift below from
        // giving a negative index.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            encoded.push_back(digits[byte >> 4]);
            encoded.push_back(digits[byte & 0x0f]);
        }
    }
    return encoded;
}

}  // namespace Http

}  // namespace Engine
