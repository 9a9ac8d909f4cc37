#pragma once

#include "services/mmo/database/database_client.h"
#include "services/rest/rest_client.h"

#include "engine/base/json.h"
#include "engine/base/object_io.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace Korvane {

namespace DatabaseAnswers {
/// Reads an answer body as the operation's record, over a fresh one: member names without regard to case, missing
/// members at their defaults, unknown ones skipped. Returns why it cannot be read (and leaves `response` as it was).
template <class TResp>
std::optional<std::string> Read(const std::string& body, TResp& response)
{
    try {
        const Engine::Value record = Engine::Json::Parse(body, RestClient::JsonSettings.maxDepth);
        Engine::ReadContext context(Engine::ReadMode::Lenient);
        TResp read{};
        Engine::ReadInto(read, record, context);
        response = std::move(read);
        return std::nullopt;
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
}
}  // namespace DatabaseAnswers

/// The database service's address and secret as the server configuration gives them. An absent or empty value
/// leaves the component's own.
struct DatabaseServiceSettings {
    std::optional<std::string> dbApiUrl;
    std::optional<std::string> dbAppSecret;
};

/// The server roles' client of the database web service: every operation is an HTTP POST of its request record to
/// `apiUrl` joined with the operation's path, with `appSecret` as the bearer token. The secret is a setting: the
/// server configuration and then the environment ("dbApiUrl", "dbAppSecret") override the authored values when the
/// component wakes, an empty value never does. It is never logged; a client role must not carry it. Both fields are
/// read anew by every request. An answer with a success status that cannot be read as the operation's record is a
/// failure, not an empty success; one that lacks some keys is read with their defaults.
class DatabaseRestClient : public RestClient, public IDatabaseClient {
public:
    std::string apiUrl = "http://localhost:5757/";
    std::string appSecret = "plomby";

    /// Where the server configuration is read from: "./Config/serverConfig.json" of a server role unless a test
    /// installs another; none installed reads an empty configuration.
    static DatabaseServiceSettings (*ServerConfigReader)();

    void Awake() override;

    /// Applies the server configuration, then the environment, to both settings.
    void ReadAndApplyServerConfig();
    /// Applies one set of values: each present, non-empty value replaces the setting.
    void ApplySettings(const DatabaseServiceSettings& settings);

#define KORVANE_DATABASE_OVERRIDE(Name, Path, Request, Response) \
    KORVANE_DATABASE_OPERATION_DECLARATION(Name, Path, Request, Response, override)
#define KORVANE_DATABASE_OVERRIDE_NO_ARGUMENT(Name, Path) KORVANE_DATABASE_NO_ARGUMENT_DECLARATION(Name, Path, override)
    KORVANE_DATABASE_OPERATIONS(KORVANE_DATABASE_OVERRIDE, KORVANE_DATABASE_OVERRIDE_NO_ARGUMENT)
#undef KORVANE_DATABASE_OVERRIDE
#undef KORVANE_DATABASE_OVERRIDE_NO_ARGUMENT

private:
    /// The answer of one request, already logged when it failed.
    struct Exchange {
        bool isError = false;
        std::optional<std::string> error;
        std::string body;
        bool hasBody = false;  ///< False after a network error.
    };

    /// Posts the body and waits for the answer.
    Engine::Task<Exchange> Post(RequestContent content, std::string path, std::string functionName);
    template <class TResp>
    Engine::Task<DatabaseApiResult<TResp>> SendRequest(RequestContent content, std::string path,
                                                       std::string functionName);
    template <class TRequest, class TResp>
    Engine::Task<DatabaseApiResult<TResp>> Send(const TRequest& request, std::string_view path,
                                                std::string functionName);
};

}  // namespace Korvane
