#pragma once

#include "engine/base/binary.h"
#include "engine/net/net_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class Transport;

/// What a message handler gets. The reader starts after the message id and views bytes that live
/// only for the call; copy what must outlive it. Can be built by hand to feed a handler directly.
struct MessageContext {
    ConnectionId connectionId = ServerConnectionId;
    Transport* transport = nullptr;  ///< The receiving end; not owned, null when built by hand.
    BinaryReader& reader;
};

using MessageHandler = std::function<void(MessageContext&)>;
using PayloadWriter = std::function<void(BinaryWriter&)>;

enum class ResponseCode : std::uint8_t {
    Success = 0,
    Timeout = 1,
    Error = 2,
    Unimplemented = 3,
    Exception = 4,
};

/// About one request, for its handler: who asked, which request, and a reader over the request's own
/// bytes positioned after the record, for extra data. The bytes are shared, so the handler may keep
/// the data and read later. Default-built data (ids 0, no bytes) stands for a local call.
struct RequestHandlerData {
    std::uint16_t requestType = 0;
    ConnectionId connectionId = 0;
    std::uint32_t requestId = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    BinaryReader reader;
};

/// About one response, for its callbacks; the reader is positioned after the record.
struct ResponseHandlerData {
    std::uint16_t requestType = 0;
    ConnectionId connectionId = 0;
    std::uint32_t requestId = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    BinaryReader reader;
};

/// A record that writes and reads no bytes.
struct EmptyMessage {
    void Serialize(BinaryWriter&) const {}
    void Deserialize(BinaryReader&) {}
};

namespace net_detail {
struct ResponderState;
void Answer(const std::shared_ptr<ResponderState>& state, ResponseCode code, const PayloadWriter& write);
}  // namespace net_detail

/// Answers one request. Only the first answer counts; later ones, and answers to a connection that
/// has gone, do nothing. Copyable: keep it to answer later.
template <class Response>
class RequestResponder {
public:
    explicit RequestResponder(std::shared_ptr<net_detail::ResponderState> state) : _state(std::move(state)) {}

    void operator()(ResponseCode code, const Response& response) const
    {
        net_detail::Answer(_state, code, [&](BinaryWriter& writer) { response.Serialize(writer); });
    }
    void operator()(ResponseCode code, const Response& response, const PayloadWriter& extra) const
    {
        net_detail::Answer(_state, code, [&](BinaryWriter& writer) {
            response.Serialize(writer);
            if (extra)
                extra(writer);
        });
    }

private:
    std::shared_ptr<net_detail::ResponderState> _state;
};

/// What an awaited request gives: the code, the response record (default-filled unless the answer
/// carried one), and the handler data with a reader after the record.
template <class Response>
struct RequestResult {
    ResponseCode code = ResponseCode::Timeout;
    Response response{};
    ResponseHandlerData data;
};

template <class Request, class Response>
using RequestHandler = std::function<void(RequestHandlerData&, const Request&, RequestResponder<Response>)>;
template <class Response>
using ResponseHandler = std::function<void(ResponseHandlerData&, ResponseCode, const Response&)>;

}  // namespace Engine
