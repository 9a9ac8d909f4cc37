#pragma once

#include "engine/net/net_messages.h"

#include <optional>

namespace Engine::Testing {

/// One response kept for a test to look at: give Callback() to the request and wait until `code` is set.
template <class Response>
struct Answer {
    std::optional<Engine::ResponseCode> code;
    Response response;

    Engine::ResponseHandler<Response> Callback()
    {
        return [this](Engine::ResponseHandlerData&, Engine::ResponseCode answered, const Response& value) {
            code = answered;
            response = value;
        };
    }
};

}  // namespace Engine::Testing
