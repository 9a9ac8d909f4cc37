#pragma once

#include "engine/base/codec.h"
#include "engine/base/json.h"
#include "engine/base/object_io.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Korvane::RestRecords {

/// The content type and text of a request body. Both absent for a request that carries none.
struct RequestContent {
    std::optional<std::string> Type;
    std::optional<std::string> Data;
};

/// The header that carries an authorization token, and the text put directly before the token.
struct AuthHeaderSettings {
    std::string Header;
    std::string Prefix;
};

/// How request bodies are written and answer and error bodies read. Fixed, since the text reaches the web services:
/// member names exactly as the record declares them, absent members left out when writing and JSON nulls skipped
/// when reading. The rest may be changed by anyone: the text form (compact) and how deep an answer may nest.
struct JsonSettings {
    Engine::Json::Style style = Engine::Json::Style::Compact;
    std::size_t maxDepth = Engine::Json::DefaultMaxDepth;
};
/// The one in force; RestClient::JsonSettings names it.
inline JsonSettings currentJsonSettings{};

/// A read-only view of a finished request.
class IResult {
public:
    virtual ~IResult() = default;
    virtual std::int64_t ResponseCode() const = 0;
    virtual bool IsHttpError() const = 0;
    virtual bool IsNetworkError() const = 0;
    virtual const std::string& StringContent() const = 0;
    virtual const std::string& Error() const = 0;
};

/// What a request sent and how it ended; built once and never changed. An HTTP error with no error text gets one
/// from its body or status while it is built. Result<T> also reads the body into a T.
template <class T = void>
class Result;

template <>
class Result<void> : public IResult {
public:
    Result(std::string url, std::string method, RestRecords::RequestContent requestContent,
           std::string authorizationToken, RestRecords::AuthHeaderSettings authHeaderSettings,
           std::int64_t responseCode, bool isHttpError, bool isNetworkError, std::string stringContent,
           std::string error);

    const std::string& Url() const noexcept { return _url; }
    const std::string& Method() const noexcept { return _method; }
    const RestRecords::RequestContent& RequestContent() const noexcept { return _requestContent; }
    const std::string& AuthorizationToken() const noexcept { return _authorizationToken; }
    const RestRecords::AuthHeaderSettings& AuthHeaderSettings() const noexcept { return _authHeaderSettings; }

    std::int64_t ResponseCode() const override { return _responseCode; }
    bool IsHttpError() const override { return _isHttpError; }
    bool IsNetworkError() const override { return _isNetworkError; }
    const std::string& StringContent() const override { return _stringContent; }
    const std::string& Error() const override { return _error; }

protected:
    /// The hook that reads the body; nothing here. A typed result runs its own once, from its constructor, after
    /// every field is set.
    virtual void UpdateContent(const std::string& stringContent) { static_cast<void>(stringContent); }
    /// The line logged when the body cannot be read into a record. It never holds the request body.
    void LogUnreadableContent(const std::string& reason) const;

private:
    std::string _url;
    std::string _method;
    RestRecords::RequestContent _requestContent;
    std::string _authorizationToken;
    RestRecords::AuthHeaderSettings _authHeaderSettings;
    std::int64_t _responseCode;
    bool _isHttpError;
    bool _isNetworkError;
    std::string _stringContent;
    std::string _error;
};

/// A result whose body is read as one JSON record of type T (a described record) while it is built. After a network
/// error, or when the body cannot be read, Content is a default T; an unreadable body is logged once. An HTTP
/// error's body is read like any other: test IsError, not Content.
template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};

template <class T>
class Result : public Result<void> {
public:
    /// Takes over the ten values of `plain`, its error text included.
    explicit Result(const Result<void>& plain) : Result<void>(plain) { UpdateContent(StringContent()); }
    Result(std::string url, std::string method, RestRecords::RequestContent requestContent,
           std::string authorizationToken, RestRecords::AuthHeaderSettings authHeaderSettings,
           std::int64_t responseCode, bool isHttpError, bool isNetworkError, std::string stringContent,
           std::string error)
        : Result<void>(std::move(url), std::move(method), std::move(requestContent), std::move(authorizationToken),
                       std::move(authHeaderSettings), responseCode, isHttpError, isNetworkError,
                       std::move(stringContent), std::move(error))
    {
        UpdateContent(StringContent());
    }

    /// The decoded answer; a default T when HasContent is false.
    const T& Content() const noexcept { return _content; }
    /// False when no body was decoded (a network error, an empty or unreadable body): a caller that needs the
    /// answer treats that as a failed call, even when IsError is false.
    bool HasContent() const noexcept { return _hasContent; }

protected:
    void UpdateContent(const std::string& stringContent) override
    {
        // Nothing came, or an error came with nothing to read.
        if (IsNetworkError() || (IsHttpError() && stringContent.empty()))
            return;
        try {
            const Engine::Value record = Engine::Json::Parse(stringContent, currentJsonSettings.maxDepth);
            Engine::ReadContext context(Engine::ReadMode::Lenient);
            T read{};
            if constexpr (IsList<T>::value)
                Engine::CodecFor<T>().Read(&read, record, context);  // an answer that is a JSON array
            else
                Engine::ReadInto(read, record, context);
            _content = std::move(read);
            _hasContent = true;
        } catch (const std::exception& error) {
            LogUnreadableContent(error.what());
        }
    }

private:
    T _content{};
    bool _hasContent = false;
};

/// True when the server answered with an error status or no usable answer arrived.
bool IsError(const IResult& result);

}  // namespace Korvane::RestRecords
