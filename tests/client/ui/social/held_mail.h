/*
 * Records each mail request next to its callback, so that a screen's request stays open until a
 * test answers it. The row macro turns an entry of the request list into a record type, a vector
 * of records and the override that fills it. Records stay in the vector after they are answered,
 * so an index names the same request for the whole test and answers can be given out of order.
 */
#pragma once

#include "engine/scene/component.h"
#include "game/network/client_handlers.h"

#include <utility>
#include <vector>

namespace Korvane::social_test {

/// Keeps every mail request with its callback, so that a test answers them when and in the order it likes.
class HeldMail : public Engine::Component, public IClientMailHandlers {
public:
// Uses just Name and the two record types. The request is stored by value, so a test can still
// read it after the caller's argument is gone, and returning true reports the request as accepted
// before an answer exists.
#define MAIL_TEST_ROW(id, Name, Operation, RequestRecord, ResponseRecord, Act)                                  \
    struct Name##Held {                                                                                         \
        RequestRecord request;                                                                                  \
        Engine::ResponseHandler<ResponseRecord> callback;                                                       \
        void Answer(const ResponseRecord& response, Engine::ResponseCode code = Engine::ResponseCode::Success)  \
        {                                                                                                       \
            Engine::ResponseHandlerData data;                                                                   \
            callback(data, code, response);                                                                     \
        }                                                                                                       \
    };                                                                                                          \
    std::vector<Name##Held> Name;                                                                               \
    bool Request##Name(const RequestRecord& request, Engine::ResponseHandler<ResponseRecord> callback) override \
    {                                                                                                           \
        Name.push_back({request, std::move(callback)});                                                         \
        return true;                                                                                            \
    }
    DRAVEL_MAIL_REQUESTS(MAIL_TEST_ROW)
#undef MAIL_TEST_ROW
};

}  // namespace Korvane::social_test
