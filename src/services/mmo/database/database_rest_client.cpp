/*
 * Turns each database operation into one HTTP POST and its answer into a typed result. A generated
 * `...Async` method calls `Send`, which writes the request as JSON, then `SendRequest`, which
 * awaits `Post` and reads the body as the operation's record. Failures of the exchange come back
 * as `IsError` and `Error` in the result, while a request that cannot be written throws from the
 * awaited task. `Awake` fills the address and secret that `Post` uses, so it has to run before the
 * first request if configured values are to count.
 */
#include "services/mmo/database/database_rest_client.h"

#include "game/character/building_save_data.h"
#include "game/character/mail.h"
#include "game/character/player_character_data.h"
#include "game/rules/guild_data.h"
#include "game/rules/party_data.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "services/mmo/config/config_manager.h"

#include <cstdlib>
#include <exception>
#include <utility>

DESCRIBE(Korvane::DatabaseRestClient, Korvane::RestClient, FIELDS(apiUrl, appSecret));

namespace Korvane {

namespace database_rest_client {

constexpr std::string_view LogTag = "DatabaseRestClient";

const char* TrueFalse(bool value)
{
    return value ? "True" : "False";
}

void ApplyValue(std::string& setting, const std::optional<std::string>& value)
{
    // Absent and empty are treated alike: with a setting of "a", both nullopt and "" leave "a",
    // and "b" replaces it.
    if (value && !value->empty())
        setting = *value;
}

std::optional<std::string> Environment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    // Copied at once, because the buffer behind `getenv` belongs to the environment and a later
    // change to it may invalidate the pointer.
    return std::string(value);
}

DatabaseServiceSettings FromServerConfig()
{
    const MMO::ServerConfig config = MMO::ConfigManager::ReadServerConfig(false);
    return DatabaseServiceSettings{config.dbApiUrl, config.dbAppSecret};
}

/// An operation whose body could not be written fails its routine with that error.
template <class TResp>
Engine::Task<DatabaseApiResult<TResp>> Rethrow(std::exception_ptr error)
{
    std::rethrow_exception(error);
    // Never reached, but the `co_return` makes this function a coroutine. Without it the exception
    // would leave the call itself instead of being kept in the task for whoever awaits it.
    co_return DatabaseApiResult<TResp>{};
}

/// The request record that DeleteAllReservedStorage sends: no members at all.
struct EmptyRecord {};

}  // namespace database_rest_client

}  // namespace Korvane

DESCRIBE_RECORD(Korvane::database_rest_client::EmptyRecord);

namespace Korvane {

DatabaseServiceSettings (*DatabaseRestClient::ServerConfigReader)() = &database_rest_client::FromServerConfig;

void DatabaseRestClient::Awake()
{
    RestClient::Awake();
    ReadAndApplyServerConfig();
}

void DatabaseRestClient::ReadAndApplyServerConfig()
{
    if (ServerConfigReader != nullptr)
        ApplySettings(ServerConfigReader());
    // Applied last so that the environment wins. If the configuration gives an address and the
    // environment only a secret, the address stays and the secret is replaced.
    ApplySettings({database_rest_client::Environment("dbApiUrl"), database_rest_client::Environment("dbAppSecret")});
}

void DatabaseRestClient::ApplySettings(const DatabaseServiceSettings& settings)
{
    database_rest_client::ApplyValue(apiUrl, settings.dbApiUrl);
    database_rest_client::ApplyValue(appSecret, settings.dbAppSecret);
}

Engine::Task<DatabaseRestClient::Exchange> DatabaseRestClient::Post(RequestContent content, std::string path,
                                                                    std::string functionName)
{
    const Result<> result =
        co_await RestClient::Post(GetUrl(apiUrl, path), std::move(content), appSecret, BearerAuthHeaderSettings);
    Exchange exchange;
    // An HTTP error still counts as having a body, since the service did answer; only a network
    // error leaves nothing to read.
    exchange.hasBody = !result.IsNetworkError();
    exchange.body = result.StringContent();
    if (RestClientResultExtensions::IsError(result)) {
        Engine::Log::Error(database_rest_client::LogTag, "Cannot {} status: {}, HTTP error: {}, network error: {}",
                           functionName, result.ResponseCode(), database_rest_client::TrueFalse(result.IsHttpError()),
                           database_rest_client::TrueFalse(result.IsNetworkError()));
        exchange.isError = true;
        exchange.error = result.Error();
    }
    co_return exchange;
}

template <class TResp>
Engine::Task<DatabaseApiResult<TResp>> DatabaseRestClient::SendRequest(RequestContent content, std::string path,
                                                                       std::string functionName)
{
    // `functionName` is copied here rather than moved because the unreadable-answer message below
    // needs it again.
    const Exchange exchange = co_await Post(std::move(content), std::move(path), functionName);
    DatabaseApiResult<TResp> result;
    result.IsError = exchange.isError;
    result.Error = exchange.error;
    // Operations without a response record skip the body altogether, so its content cannot turn
    // their success into a failure.
    if constexpr (!std::is_void_v<TResp>) {
        if (exchange.hasBody) {
            // The body of an error answer is read too, so a record sent along with the error
            // reaches the caller. If that body cannot be read, the original error is kept and
            // `Response` stays at its defaults.
            const std::optional<std::string> unreadable = DatabaseAnswers::Read(exchange.body, result.Response);
            // A success whose answer cannot be read is a failure: an empty record would pass for the service's word.
            if (unreadable && !exchange.isError) {
                Engine::Log::Error(database_rest_client::LogTag, "Cannot {}: the answer cannot be read: {}",
                                   functionName, *unreadable);
                result.IsError = true;
                result.Error = "The answer cannot be read: " + *unreadable;
            }
        }
    }
    co_return result;
}

// Deliberately not a coroutine: `request` refers to a parameter of the generated method, which is
// gone once that method returns its task. The JSON is therefore written here, before any
// suspension, and only owned strings and content go on to `SendRequest`.
template <class TRequest, class TResp>
Engine::Task<DatabaseApiResult<TResp>> DatabaseRestClient::Send(const TRequest& request, std::string_view path,
                                                                std::string functionName)
{
    RequestContent content;
    try {
        content = GetJsonContent(request);
    } catch (...) {
        return database_rest_client::Rethrow<TResp>(std::current_exception());
    }
    return SendRequest<TResp>(std::move(content), std::string(path), std::move(functionName));
}

// For a Name of `GetUserLevel` this defines `GetUserLevelAsync`, and the adjacent literals join
// into "GetUserLevelAsync", the name that the log messages show.
#define KORVANE_DATABASE_DEFINITION(Name, Path, Request, Response)                             \
    Engine::Task<DatabaseApiResult<Response>> DatabaseRestClient::Name##Async(Request request) \
    {                                                                                          \
        return Send<Request, Response>(request, DatabaseApiPath::Name, #Name "Async");         \
    }
#define KORVANE_DATABASE_DEFINITION_NO_ARGUMENT(Name, Path)                                             \
    Engine::Task<DatabaseApiResult<>> DatabaseRestClient::Name##Async()                                 \
    {                                                                                                   \
        return Send<database_rest_client::EmptyRecord, void>({}, DatabaseApiPath::Name, #Name "Async"); \
    }
KORVANE_DATABASE_OPERATIONS(KORVANE_DATABASE_DEFINITION, KORVANE_DATABASE_DEFINITION_NO_ARGUMENT)
#undef KORVANE_DATABASE_DEFINITION
#undef KORVANE_DATABASE_DEFINITION_NO_ARGUMENT

}  // namespace Korvane
