/*
 * Builds the plain result of a request and finds a readable error text for it. An HTTP error that
 * arrives without a text gets one in the constructor, taken from the JSON body if possible and
 * otherwise from the status code. The error test and the log entry for unreadable answers work on
 * the same stored values.
 */
#include "services/rest/rest_result.h"

#include "engine/base/log.h"
#include "services/rest/rest_client.h"

namespace Korvane {

namespace RestRecords {

Result<void>::Result(std::string url, std::string method, RestRecords::RequestContent requestContent,
                     std::string authorizationToken, RestRecords::AuthHeaderSettings authHeaderSettings,
                     std::int64_t responseCode, bool isHttpError, bool isNetworkError, std::string stringContent,
                     std::string error)
    : _url(std::move(url)),
      _method(std::move(method)),
      _requestContent(std::move(requestContent)),
      _authorizationToken(std::move(authorizationToken)),
      _authHeaderSettings(std::move(authHeaderSettings)),
      _responseCode(responseCode),
      _isHttpError(isHttpError),
      _isNetworkError(isNetworkError),
      _stringContent(std::move(stringContent)),
      _error(std::move(error))
{
    // Done in the body, after all members are initialized, because GetNetworkErrorMessage reads
    // the flags, content and status back through *this. Network errors keep the text they were
    // given, even an empty one.
    if (_isHttpError && _error.empty())
        _error = RestClient::GetNetworkErrorMessage(*this);
}

void Result<void>::LogUnreadableContent(const std::string& reason) const
{
    // The request body may hold passwords or tokens: it is never logged.
    Engine::Log::Error("RestClient", "Can't deserialize content: {}, from {} ({}), content: {} ({}), {}",
                       _stringContent, _url, _method, "", _requestContent.Type.value_or(""), reason);
}

bool IsError(const IResult& result)
{
    return result.IsHttpError() || result.IsNetworkError();
}

}  // namespace RestRecords

std::string RestClient::GetNetworkErrorMessage(const IResult& result)
{
    // Tested first, since Run leaves the body of a network error empty and there is nothing to
    // parse.
    if (result.IsNetworkError())
        return "Network Error";
    Engine::Value body;
    try {
        body = Engine::Json::Parse(result.StringContent(), JsonSettings.maxDepth);
    } catch (const Engine::JsonError&) {
        // A body that is not valid JSON, such as an HTML error page, falls back to the reason text
        // of the status.
        return GetNetworkErrorMessage(result.ResponseCode());
    }
    if (!body.IsObject())
        return GetNetworkErrorMessage(result.ResponseCode());
    // The order of names decides, not the order in the body: {"message":"x","error":"y"} gives
    // "y".
    for (const char* name : {"error", "Error", "message", "Message"}) {
        const Engine::Value* member = body.Find(name);
        if (member == nullptr)
            continue;
        // A null member ends the search instead of passing to the next name:
        // {"error":null,"message":"x"} with status 404 gives "Not Found".
        if (member->IsNull())
            return GetNetworkErrorMessage(result.ResponseCode());
        // Values other than strings are returned as their JSON text, so {"error":12} gives "12".
        return member->IsString() ? std::string(*member->TryString()) : Engine::Json::Write(*member);
    }
    return "Unknow Error";
}

std::string RestClient::GetNetworkErrorMessage(std::int64_t responseCode)
{
    switch (responseCode) {
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 402:
            return "Payment Required";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 406:
            return "Not Acceptable";
        case 407:
            return "Proxy Authentication Required";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 410:
            return "Gone";
        case 411:
            return "Length Required";
        case 412:
            return "Precondition Failed";
        case 413:
            return "Request Entity Too Large";
        case 414:
            return "Request-url Too Long";
        case 415:
            return "Unsupported Media Type";
        case 416:
            return "Requested Range Not Satisfiable";
        case 417:
            return "Expectation Failed";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        case 505:
            return "HTTP Version Not Supported";
        default:
            break;
    }
    // Covers the 4xx codes above those named in the switch; 422, for example, gives "Client
    // Error". The range below does the same for 5xx codes from 506.
    if (responseCode >= 418 && responseCode <= 499)
        return "Client Error";
    if (responseCode >= 506 && responseCode <= 599)
        return "Server Error";
    // Codes outside both error ranges end here, such as 0 or 200.
    return "Unknow Error";
}

}  // namespace Korvane
