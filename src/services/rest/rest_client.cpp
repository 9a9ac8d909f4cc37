/*
 * Carries out the HTTP operations behind the web-service clients. StartGet, StartDelete, Post, Put
 * and Patch all hand their arguments to one coroutine, Run, which counts the request, sets headers
 * and body, sends it, waits for it and turns the outcome into a plain Result. The load counters
 * and the counting flag are class-wide state shared by all requests. The remaining functions build
 * URLs, query strings and the User-Agent text.
 */
#include "services/rest/rest_client.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/base/wait.h"
#include "engine/http/http_request.h"

#include <fmt/format.h>

#include <stdexcept>

DESCRIBE(Korvane::RestClient, Engine::Component);

namespace Korvane {

bool RestClient::DoNotCountNextRequest = false;
std::int32_t RestClient::s_postLoadCount = 0;
std::int32_t RestClient::s_patchLoadCount = 0;
std::int32_t RestClient::s_putLoadCount = 0;
std::int32_t RestClient::s_deleteLoadCount = 0;
std::int32_t RestClient::s_getLoadCount = 0;
std::uint32_t RestClient::s_debugIdCounter = 0;

// Reaches the private counters of RestClient as its friend, so that the helpers in this source
// file can count without the counters becoming public.
struct RestClientCounters {
    static std::int32_t& Of(Engine::HttpMethod method)
    {
        switch (method) {
            case Engine::HttpMethod::Get:
                return RestClient::s_getLoadCount;
            case Engine::HttpMethod::Delete:
                return RestClient::s_deleteLoadCount;
            case Engine::HttpMethod::Post:
                return RestClient::s_postLoadCount;
            case Engine::HttpMethod::Put:
                return RestClient::s_putLoadCount;
            case Engine::HttpMethod::Patch:
                return RestClient::s_patchLoadCount;
        }
        // Reached only by a value that matches no case; it is counted as a GET, so the function
        // still returns a valid reference.
        return RestClient::s_getLoadCount;
    }

    // Must run while no counted request is alive: a CountedRequest destroyed afterwards would take
    // its counter from 0 to -1.
    static void Reset()
    {
        RestClient::DoNotCountNextRequest = false;
        RestClient::s_postLoadCount = 0;
        RestClient::s_patchLoadCount = 0;
        RestClient::s_putLoadCount = 0;
        RestClient::s_deleteLoadCount = 0;
        RestClient::s_getLoadCount = 0;
        RestClient::s_debugIdCounter = 0;
        // JsonSettings is a reference, so this assignment overwrites
        // RestRecords::currentJsonSettings itself with default settings.
        RestClient::JsonSettings = RestRecords::JsonSettings();
    }
};

namespace rest_client_cpp {

// Constructing this object at namespace scope is what registers Reset; no other code here calls
// it.
const Engine::ProcessReset::Registration registration{"REST client counters", &RestClientCounters::Reset};

/// Holds a request in the load counters from its start to its end, however it ends, and clears the flag then.
class CountedRequest {
public:
    // The flag is read once, here, and the decision kept, because the flag may change before the
    // request ends.
    explicit CountedRequest(Engine::HttpMethod method)
        : _counter(RestClientCounters::Of(method)), _counted(!RestClient::DoNotCountNextRequest)
    {
        if (_counted)
            ++_counter;
    }
    // A copy would run the destructor a second time and decrement a counter that was incremented
    // once.
    CountedRequest(const CountedRequest&) = delete;
    CountedRequest& operator=(const CountedRequest&) = delete;
    ~CountedRequest()
    {
        // Undoes only an increment that this object made, so a request that started uncounted
        // leaves the counter alone.
        if (_counted)
            --_counter;
        RestClient::DoNotCountNextRequest = false;
    }

private:
    // Refers to one of the static counters, which outlive the request.
    std::int32_t& _counter;
    bool _counted;
};

#if defined(__ANDROID__)
// Android has to be tested by name, or it would fall through to the last branch and be reported as
// Linux.
constexpr const char* platformName = "Android";
#elif defined(__APPLE__)
constexpr const char* platformName = "macOS";
#elif defined(_WIN32)
constexpr const char* platformName = "Windows";
#else
constexpr const char* platformName = "Linux";
#endif

constexpr const char* applicationName = "dravel";
// The build has to define DRAVEL_VERSION as a string literal.
constexpr const char* version = DRAVEL_VERSION;

/// The one request of every operation: sends it in the call, checks it once per frame, and builds the result.
Engine::Task<RestClient::Result<>> Run(Engine::HttpMethod method, std::string url,
                                       std::optional<RestClient::RequestContent> content,
                                       std::string authorizationToken,
                                       RestClient::AuthHeaderSettings authHeaderSettings)
{
    // Lives in the coroutine frame, so the request stays counted across the wait below and is
    // released on a normal end, an exception or a cancellation alike.
    const CountedRequest counted(method);
    Engine::HttpRequest request(url, method);
    RestClient::SetUserAgent(request);
    // The prefix goes straight before the token: for the token "abc", the bearer settings give
    // "Authorization: Bearer abc" and the API key settings give "x-api-key: abc".
    if (!authorizationToken.empty())
        request.SetHeader(authHeaderSettings.Header, authHeaderSettings.Prefix + authorizationToken);
    // GET and DELETE pass no content and skip this block. Content without body text throws before
    // Send and outside the try, so the task fails instead of completing with an error result.
    if (content) {
        if (!content->Data)
            throw std::invalid_argument("the request content has no body text");
        request.SetBody(*content->Data, content->Type.value_or(""));
    }
    std::string sendingError;
    try {
        request.Send();
        // The lambda may hold the request by reference because the request lives in the coroutine
        // frame, which outlasts the wait.
        co_await Engine::Wait::Until([&request] { return request.IsDone(); });
    } catch (const Engine::Cancelled&) {
        // Cancellation leaves the coroutine as an exception, so no result is built for it.
        throw;
    } catch (const std::exception& error) {
        Engine::Log::Error("RestClient", "{} {} could not be sent: {}", Engine::HttpMethodName(method), url,
                           error.what());
        // Kept for the result below, which is still built: a failed send completes the task as a
        // network error.
        sendingError = error.what();
    }
    // A request that a failure left unfinished brought no answer: a network error, never a success.
    const Engine::HttpOutcome outcome = request.Outcome();
    const bool unfinished = outcome == Engine::HttpOutcome::Pending;
    const bool isNetworkError = unfinished || outcome == Engine::HttpOutcome::ConnectionFailure;
    const bool isHttpError = outcome == Engine::HttpOutcome::ProtocolFailure;
    // The body of an HTTP error is kept, since the result's error text is taken from it.
    std::string body = isNetworkError ? std::string() : request.Body();
    // An unfinished request reports the exception's text and a failed connection the request's
    // own. An HTTP error stays empty here, which makes the Result constructor work out the text.
    std::string error = unfinished ? sendingError : isNetworkError ? request.Error() : std::string();
    const std::int64_t status = request.Status();
    co_return RestClient::Result<>(std::move(url), std::string(Engine::HttpMethodName(method)),
                                   content.value_or(RestClient::RequestContent{}), std::move(authorizationToken),
                                   std::move(authHeaderSettings), status, isHttpError, isNetworkError, std::move(body),
                                   std::move(error));
}

}  // namespace rest_client_cpp

// The increment wraps from 4294967295 to 0, which is well defined for an unsigned type, and 0 is
// then replaced by 1.
std::uint32_t RestClient::GetNextDebugId() noexcept
{
    ++s_debugIdCounter;
    if (s_debugIdCounter == 0)
        s_debugIdCounter = 1;
    return s_debugIdCounter;
}

// Examples: "api/" and "/users" give "api/users", an empty action gives "api/", and "api//" keeps
// one of its slashes and gives "api//users".
std::string RestClient::GetUrl(std::string_view apiUrl, std::string_view action)
{
    if (!apiUrl.empty() && apiUrl.back() == '/')
        apiUrl.remove_suffix(1);
    if (!action.empty() && action.front() == '/')
        action.remove_prefix(1);
    return fmt::format("{}/{}", apiUrl, action);
}

namespace rest_client_cpp {

// A Scalar holds either a string or an integer, so once the string test fails the integer can be
// taken without another check.
std::string TextOf(const RestQuery::Scalar& value)
{
    if (const std::string* text = std::get_if<std::string>(&value))
        return *text;
    return std::to_string(std::get<std::int64_t>(value));
}

// The separator depends on whether the query is still empty, so callers start from an empty
// string. Adding page=2 and then q=x gives "?page=2&q=x".
void AppendPair(std::string& query, std::string_view key, std::string_view value)
{
    query += query.empty() ? '?' : '&';
    query += Engine::Http::PercentEncode(key);
    query += '=';
    query += Engine::Http::PercentEncode(value);
}

}  // namespace rest_client_cpp

std::string RestClient::GetQueryString(const QueryMap& queries)
{
    std::string query;
    for (const auto& [key, value] : queries) {
        // Absent values are dropped here, so past the sequence branch the value can only be a
        // string or an integer.
        if (key.empty() || std::holds_alternative<std::monostate>(value))
            continue;
        if (const auto* sequence = std::get_if<std::vector<RestQuery::Scalar>>(&value)) {
            // One separator opens the group and the loop puts "&" between its elements: the key
            // "ids" with 1 and 2 gives "?ids=1&ids=2".
            query += query.empty() ? '?' : '&';
            for (std::size_t i = 0; i < sequence->size(); ++i) {
                if (i > 0)
                    query += '&';
                query += Engine::Http::PercentEncode(key) + "=" +
                         Engine::Http::PercentEncode(rest_client_cpp::TextOf((*sequence)[i]));
            }
            continue;
        }
        const RestQuery::Scalar scalar = std::holds_alternative<std::string>(value)
                                             ? RestQuery::Scalar(std::get<std::string>(value))
                                             : RestQuery::Scalar(std::get<std::int64_t>(value));
        rest_client_cpp::AppendPair(query, key, rest_client_cpp::TextOf(scalar));
    }
    return query;
}

// An empty text drops the whole pair here, while the map overload writes it as "k=".
std::string RestClient::GetQueryString(const QueryPairs& parameters)
{
    std::string query;
    for (const auto& [key, value] : parameters)
        if (!key.empty() && !value.empty())
            rest_client_cpp::AppendPair(query, key, value);
    return query;
}

RestClient::RequestContent RestClient::GetJsonContent()
{
    return RequestContent{JsonContentType, "{}"};
}

std::string RestClient::UserAgent()
{
    return fmt::format("{}/{} (Engine {}; {})", rest_client_cpp::applicationName, rest_client_cpp::version,
                       rest_client_cpp::version, rest_client_cpp::platformName);
}

void RestClient::SetUserAgent(Engine::HttpRequest& request)
{
    request.SetHeader("User-Agent", UserAgent());
}

// The strings are moved into the coroutine's own parameters, so the caller's arguments need not
// outlive the call.
Engine::Task<RestClient::Result<>> RestClient::StartGet(std::string url, std::string authorizationToken,
                                                        AuthHeaderSettings authHeaderSettings)
{
    return rest_client_cpp::Run(Engine::HttpMethod::Get, std::move(url), std::nullopt, std::move(authorizationToken),
                                std::move(authHeaderSettings));
}

Engine::Task<RestClient::Result<>> RestClient::StartDelete(std::string url, std::string authorizationToken,
                                                           AuthHeaderSettings authHeaderSettings)
{
    return rest_client_cpp::Run(Engine::HttpMethod::Delete, std::move(url), std::nullopt, std::move(authorizationToken),
                                std::move(authHeaderSettings));
}

// The form overload of Post passes this function to WithForm as its Core pointer, so its signature
// has to match that type, as do those of Put and Patch.
Engine::Task<RestClient::Result<>> RestClient::Post(std::string url, RequestContent content,
                                                    std::string authorizationToken,
                                                    AuthHeaderSettings authHeaderSettings)
{
    return rest_client_cpp::Run(Engine::HttpMethod::Post, std::move(url), std::move(content),
                                std::move(authorizationToken), std::move(authHeaderSettings));
}

Engine::Task<RestClient::Result<>> RestClient::Put(std::string url, RequestContent content,
                                                   std::string authorizationToken,
                                                   AuthHeaderSettings authHeaderSettings)
{
    return rest_client_cpp::Run(Engine::HttpMethod::Put, std::move(url), std::move(content),
                                std::move(authorizationToken), std::move(authHeaderSettings));
}

Engine::Task<RestClient::Result<>> RestClient::Patch(std::string url, RequestContent content,
                                                     std::string authorizationToken,
                                                     AuthHeaderSettings authHeaderSettings)
{
    return rest_client_cpp::Run(Engine::HttpMethod::Patch, std::move(url), std::move(content),
                                std::move(authorizationToken), std::move(authHeaderSettings));
}

// WithForm passes the caught exception, which must not be null.
Engine::Task<RestClient::Result<>> RestClient::Failed(std::exception_ptr error)
{
    std::rethrow_exception(error);
    // Never reached, but co_return is what makes this function a coroutine. Without it the
    // exception would be thrown out of the call itself instead of ending the returned task.
    co_return RestClient::Result<>("", "", {}, "", {}, 0, false, false, "", "");
}

}  // namespace Korvane
