#pragma once

#include "services/rest/rest_client.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace Korvane {

/// The base of every client of the user web service: its base address and the application secret. Three kinds of
/// authorisation: the signed-in player's access token ("Authorization: Bearer"), the application secret
/// ("x-api-key", server roles only) and none. A client role never holds the secret: only ReadAndApplyServerConfig
/// gives it one, so an empty secret sends no header.
///
/// Path parameters are percent-encoded exactly once (ordinary ids pass unchanged), and "." or ".." is refused with
/// an error result that sends nothing, so no parameter can steer a request (and its token) to another endpoint.
class BaseMMORestClient : public RestClient {
public:
    static constexpr std::string_view DefaultApiUrl = "http://localhost:5780";
    /// The secret a server role uses when neither its configuration file nor its environment names one.
    static constexpr std::string_view DefaultAppSecret = "plomby";
    static constexpr std::string_view RefusedPathParameterError = "Refused path parameter";

    std::string apiUrl = std::string(DefaultApiUrl);
    std::string appSecret;

    /// Server roles: the file's non-empty userApiUrl and userAppSecret, then the environment's.
    void ReadAndApplyServerConfig();
    /// Clients: starts reading the client configuration; its non-empty userApiUrl replaces apiUrl when it arrives.
    void ReadAndApplyClientConfig();

    /// The text a path parameter stands for in a URL; nothing for "." and "..".
    static std::optional<std::string> PathParameter(std::string_view value);

protected:
    std::string Url(std::string_view path) const { return GetUrl(apiUrl, path); }
    /// The URL of `prefix` followed by the parameters, each encoded, joined by "/". When one is "." or ".." the URL
    /// holds them as given and `refused` is set: send nothing, answer Refused.
    struct PathTarget {
        std::string url;
        bool refused = false;
    };
    PathTarget Path(std::string_view prefix, std::initializer_list<std::string_view> parameters) const;
    /// The signed-in player's access token, read now.
    static std::string UserToken();
    const std::string& ServerToken() const { return appSecret; }

    /// A failed result for a request that was never sent.
    template <class T = void>
    static Engine::Task<Result<T>> Refused(std::string url, std::string method)
    {
        co_return Result<T>(Result<>(std::move(url), std::move(method), {}, {}, {}, 0, true, false, {},
                                     std::string(RefusedPathParameterError)));
    }

private:
    Engine::Task<> ApplyClientConfig();
};

}  // namespace Korvane
