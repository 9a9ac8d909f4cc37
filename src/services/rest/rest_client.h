#pragma once

#include "engine/base/json.h"
#include "engine/base/object_io.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"
#include "services/rest/rest_result.h"

#include <tsl/ordered_map.h>

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {
class HttpRequest;
}

namespace Korvane {

namespace RestQuery {
using Scalar = std::variant<std::string, std::int64_t>;
/// std::monostate is an absent value: its entry is left out.
using Value = std::variant<std::monostate, std::string, std::int64_t, std::vector<Scalar>>;
}  // namespace RestQuery

namespace RestForms {
template <class T>
struct NullableTrait : std::false_type {};
template <class T>
struct NullableTrait<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct NullableTrait<std::unique_ptr<T>> : std::true_type {};
template <class T>
struct NullableTrait<std::optional<T>> : std::true_type {};
template <class T>
struct NullableTrait<T*> : std::true_type {};
/// A form held by reference, which may be absent.
template <class T>
inline constexpr bool IsNullable = NullableTrait<std::remove_cvref_t<T>>::value;
/// Anything but a token text or ready content is a form.
template <class T>
inline constexpr bool IsForm =
    !std::is_convertible_v<T, std::string> && !std::is_same_v<std::remove_cvref_t<T>, RestRecords::RequestContent>;
}  // namespace RestForms

/// The HTTP layer under every web-service client: URL and query helpers, the JSON body, the User-Agent and
/// authorization headers, and the GET, DELETE, POST, PUT and PATCH operations. Everything is class-wide; a derived
/// client component uses the operations as its own.
///
/// Every operation starts its request inside the call and returns a pending result that completes on the main loop.
/// HTTP and network errors complete normally, with the result's flags set; only a request that cannot be prepared
/// (a refused URL or header, a body that cannot be written) fails the task. No time-out, no retry, no cookies.
/// Typed operations read the answer into a described record (Result<T>); bodies are written and read with the
/// record's own member names, absent members left out and JSON nulls skipped. Main thread only.
class RestClient : public Engine::Component {
public:
    using RequestContent = RestRecords::RequestContent;
    using AuthHeaderSettings = RestRecords::AuthHeaderSettings;
    using IResult = RestRecords::IResult;
    template <class T = void>
    using Result = RestRecords::Result<T>;
    using QueryMap = tsl::ordered_map<std::string, RestQuery::Value>;
    using QueryPairs = std::vector<std::pair<std::string, std::string>>;

    static inline const std::string JsonContentType = "application/json";
    /// Writing every request body, reading every typed answer and error body.
    static inline RestRecords::JsonSettings& JsonSettings = RestRecords::currentJsonSettings;
    static inline const AuthHeaderSettings BearerAuthHeaderSettings{"Authorization", "Bearer "};
    static inline const AuthHeaderSettings ApiKeyAuthHeaderSettings{"x-api-key", ""};

    /// Requests that start while it is set are not counted; every request clears it when it ends.
    static bool DoNotCountNextRequest;
    static std::int32_t PostLoadCount() noexcept { return s_postLoadCount; }
    static std::int32_t PatchLoadCount() noexcept { return s_patchLoadCount; }
    static std::int32_t PutLoadCount() noexcept { return s_putLoadCount; }
    static std::int32_t DeleteLoadCount() noexcept { return s_deleteLoadCount; }
    static std::int32_t GetLoadCount() noexcept { return s_getLoadCount; }
    /// Counted requests in flight, for the loading indicator.
    static std::int32_t LoadCount() noexcept
    {
        return s_postLoadCount + s_patchLoadCount + s_putLoadCount + s_deleteLoadCount + s_getLoadCount;
    }

    /// `apiUrl` and `action` with exactly one "/" between them (one "/" is taken off each side).
    static std::string GetUrl(std::string_view apiUrl, std::string_view action);
    /// "?k=v&..." in insertion order, keys and values percent-encoded; empty keys and absent values are left out,
    /// a sequence repeats its key. Empty when nothing is written.
    static std::string GetQueryString(const QueryMap& queries);
    /// The same for text pairs, which also leaves out empty values.
    static std::string GetQueryString(const QueryPairs& parameters);

    /// "{}" as JSON content.
    static RequestContent GetJsonContent();
    /// The record as JSON content; a null pointer or empty optional gives "{}".
    template <class TForm>
    static RequestContent GetJsonContent(const TForm& data)
    {
        if constexpr (RestForms::IsNullable<TForm>) {
            if (!data)
                return GetJsonContent();
            return GetJsonContent(*data);
        } else {
            Engine::WriteContext context(Engine::ReadMode::Lenient);
            return RequestContent{JsonContentType,
                                  Engine::Json::Write(Engine::WriteOf(data, context), JsonSettings.style)};
        }
    }

    /// "{0}/{1} (Engine {2}; {3})": the application's name and version, the engine's version and the platform.
    static std::string UserAgent();
    /// Gives a request being prepared its User-Agent header.
    static void SetUserAgent(Engine::HttpRequest& request);

    /// The text of a failed result: "Network Error", else the body's "error", "Error", "message" or "Message"
    /// member, "Unknow Error" when it has none, or the status's reason when the body is no JSON object.
    static std::string GetNetworkErrorMessage(const IResult& result);
    /// The reason text of a status code ("Not Found"); "Unknow Error" for codes outside 400 to 599.
    static std::string GetNetworkErrorMessage(std::int64_t responseCode);

    // GET and DELETE: url, then the query map, then the token, then the header settings. An empty token sends no
    // authorization header. TResponse = void completes with the plain result.
    template <class TResponse = void>
    static Engine::Task<Result<TResponse>> Get(std::string url, QueryMap queries = {},
                                               std::string authorizationToken = {},
                                               AuthHeaderSettings authHeaderSettings = BearerAuthHeaderSettings)
    {
        return Typed<TResponse>(
            StartGet(url + GetQueryString(queries), std::move(authorizationToken), std::move(authHeaderSettings)));
    }
    template <class TResponse = void>
    static Engine::Task<Result<TResponse>> Get(std::string url, std::string authorizationToken,
                                               AuthHeaderSettings authHeaderSettings = BearerAuthHeaderSettings)
    {
        return Typed<TResponse>(StartGet(std::move(url), std::move(authorizationToken), std::move(authHeaderSettings)));
    }
    template <class TResponse = void>
    static Engine::Task<Result<TResponse>> Delete(std::string url, QueryMap queries = {},
                                                  std::string authorizationToken = {},
                                                  AuthHeaderSettings authHeaderSettings = BearerAuthHeaderSettings)
    {
        return Typed<TResponse>(
            StartDelete(url + GetQueryString(queries), std::move(authorizationToken), std::move(authHeaderSettings)));
    }
    template <class TResponse = void>
    static Engine::Task<Result<TResponse>> Delete(std::string url, std::string authorizationToken,
                                                  AuthHeaderSettings authHeaderSettings = BearerAuthHeaderSettings)
    {
        return Typed<TResponse>(
            StartDelete(std::move(url), std::move(authorizationToken), std::move(authHeaderSettings)));
    }

    // POST, PUT and PATCH: url, then the form (its JSON is the body) or ready content, then the token, then the
    // header settings. Without a form the body is "{}". A form that cannot be written fails the task unsent.
    template <class TResponse = void, class TForm>
        requires RestForms::IsForm<TForm>
    static Engine::Task<Result<TResponse>> Post(std::string url, TForm data, std::string authorizationToken = {},
                                                AuthHeaderSettings authHeaderSettings = BearerAuthHeaderSettings)
    {
        return WithForm<TResponse>(static_cast<Core>(&Post), std::move(url), data, std::move(authorizationToken),
                                   std::move(authHeaderSettings));
    }
    template <class TResponse = void>
    static Engine::Task<Result<TResponse>> Post(std::string url, std::string authorizationToken,
                                                AuthHeaderSettings authHeaderSettings = BearerAuthHeaderSettings)
    {
        return Typed<TResponse>(
            Post(std::move(url), GetJsonContent(), std::move(authorizationToken), std::move(authHeaderSettings)));
    }
    static Engine::Task<Result<>> Post(std::string url, RequestContent content, std::string authorizationToken,
                                       AuthHeaderSettings authHeaderSettings);

    template <class TResponse = void, class TForm>
        requires RestForms::IsForm<TForm>
    static Engine::Task<Result<TResponse>> Put(std::string url, TForm data, std::string authorizationToken = {},
                                               AuthHeaderSettings authHeaderSettings = BearerAuthHeaderSettings)
    {
        return WithForm<TResponse>(static_cast<Core>(&Put), std::move(url), data, std::move(authorizationToken),
                                   std::move(authHeaderSettings));
    }
    template <class TResponse = void>
    static Engine::Task<Result<TResponse>> Put(std::string url, std::string authorizationToken,
                                               AuthHeaderSettings authHeaderSettings = BearerAuthHeaderSettings)
    {
        return Typed<TResponse>(
            Put(std::move(url), GetJsonContent(), std::move(authorizationToken), std::move(authHeaderSettings)));
    }
    static Engine::Task<Result<>> Put(std::string url, RequestContent content, std::string authorizationToken,
                                      AuthHeaderSettings authHeaderSettings);

    template <class TResponse = void, class TForm>
        requires RestForms::IsForm<TForm>
    static Engine::Task<Result<TResponse>> Patch(std::string url, TForm data, std::string authorizationToken = {},
                                                 AuthHeaderSettings authHeaderSettings = BearerAuthHeaderSettings)
    {
        return WithForm<TResponse>(static_cast<Core>(&Patch), std::move(url), data, std::move(authorizationToken),
                                   std::move(authHeaderSettings));
    }
    template <class TResponse = void>
    static Engine::Task<Result<TResponse>> Patch(std::string url, std::string authorizationToken,
                                                 AuthHeaderSettings authHeaderSettings = BearerAuthHeaderSettings)
    {
        return Typed<TResponse>(
            Patch(std::move(url), GetJsonContent(), std::move(authorizationToken), std::move(authHeaderSettings)));
    }
    static Engine::Task<Result<>> Patch(std::string url, RequestContent content, std::string authorizationToken,
                                        AuthHeaderSettings authHeaderSettings);

private:
    static Engine::Task<Result<>> StartGet(std::string url, std::string authorizationToken,
                                           AuthHeaderSettings authHeaderSettings);
    static Engine::Task<Result<>> StartDelete(std::string url, std::string authorizationToken,
                                              AuthHeaderSettings authHeaderSettings);
    /// A task that ends with `error` at once: how a form that cannot be written fails the call.
    static Engine::Task<Result<>> Failed(std::exception_ptr error);

    template <class TResponse>
    static Engine::Task<Result<TResponse>> Typed(Engine::Task<Result<>> plain)
    {
        if constexpr (std::is_void_v<TResponse>)
            return plain;
        else
            return ReadTyped<TResponse>(std::move(plain));
    }
    template <class TResponse>
    static Engine::Task<Result<TResponse>> ReadTyped(Engine::Task<Result<>> plain)
    {
        const Result<> result = co_await std::move(plain);
        co_return Result<TResponse>(result);
    }

    using Core = Engine::Task<Result<>> (*)(std::string, RequestContent, std::string, AuthHeaderSettings);
    template <class TResponse, class TForm>
    static Engine::Task<Result<TResponse>> WithForm(Core core, std::string url, const TForm& data,
                                                    std::string authorizationToken,
                                                    AuthHeaderSettings authHeaderSettings)
    {
        RequestContent content;
        try {
            content = GetJsonContent(data);
        } catch (...) {
            return Typed<TResponse>(Failed(std::current_exception()));
        }
        return Typed<TResponse>(
            core(std::move(url), std::move(content), std::move(authorizationToken), std::move(authHeaderSettings)));
    }

    static std::int32_t s_postLoadCount;
    static std::int32_t s_patchLoadCount;
    static std::int32_t s_putLoadCount;
    static std::int32_t s_deleteLoadCount;
    static std::int32_t s_getLoadCount;
    static std::uint32_t s_debugIdCounter;
    /// 1, 2, ... up to the largest 32-bit value, then 1 again; never 0.
    static std::uint32_t GetNextDebugId() noexcept;

    friend struct RestClientCounters;
};

/// Tests applied to results by the web-service clients.
namespace RestClientResultExtensions {
/// True when IsHttpError or IsNetworkError is set.
inline bool IsError(const RestClient::IResult& result)
{
    return RestRecords::IsError(result);
}
}  // namespace RestClientResultExtensions

}  // namespace Korvane
