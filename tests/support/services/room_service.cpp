#include "support/services/room_service.h"

#include "engine/net/room_state.h"
#include "engine/net/room_wire.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <fmt/core.h>

#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <thread>

namespace Engine::Testing {

namespace room_service_cpp {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ws = beast::websocket;
using tcp = asio::ip::tcp;

constexpr const char* GateRoom = "gate-room";
constexpr const char* PartyRoom = "party-match-making-room";
constexpr const char* NotificationRoom = "user-notification";

struct Member;

struct ServiceRoom {
    std::string id;
    std::string name;
    std::shared_ptr<RoomStateNode> state;
    std::vector<std::shared_ptr<Member>> members;
};

struct Member : std::enable_shared_from_this<Member> {
    explicit Member(tcp::socket socket) : socket(std::move(socket)) {}

    ws::stream<beast::tcp_stream> socket;
    beast::flat_buffer buffer;
    std::deque<std::vector<std::uint8_t>> queue;
    bool writing = false;
    bool closing = false;
    bool gone = false;
    std::optional<ws::close_code> closeAfterQueue;
    std::string sessionId;
    std::string userId;
    std::string characterId;
    std::shared_ptr<ServiceRoom> room;
};

std::shared_ptr<const RoomSchema> PartySchema()
{
    auto schema = std::make_shared<RoomSchema>();
    schema->types = {
        {{0, "players", RoomFieldType::Map, 1},
         {1, "leaderId", RoomFieldType::String, 0},
         {2, "settings", RoomFieldType::String, 0}},
        {{0, "id", RoomFieldType::String, 0},
         {1, "userId", RoomFieldType::String, 0},
         {2, "data", RoomFieldType::String, 0},
         {3, "isReady", RoomFieldType::Boolean, 0}},
    };
    return schema;
}

std::shared_ptr<const RoomSchema> EmptySchema()
{
    auto schema = std::make_shared<RoomSchema>();
    schema->types.emplace_back();
    return schema;
}

}  // namespace room_service_cpp

struct RoomService::State : std::enable_shared_from_this<RoomService::State> {
    using Member = room_service_cpp::Member;
    using ServiceRoom = room_service_cpp::ServiceRoom;

    Settings settings;
    room_service_cpp::asio::io_context io;
    std::unique_ptr<room_service_cpp::tcp::acceptor> acceptor;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::vector<std::shared_ptr<ServiceRoom>> rooms;
    std::vector<RoomServiceReceived> received;
    std::map<std::string, int> joins;
    std::vector<std::weak_ptr<Member>> links;  ///< Every accepted link, joined or not, to close them all at the end.
    std::mt19937 random{20270101};

    std::string NewId(std::size_t length)
    {
        static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::string id;
        for (std::size_t i = 0; i < length; ++i)
            id.push_back(letters[std::uniform_int_distribution<int>(0, 61)(random)]);
        return id;
    }

    void Accept()
    {
        acceptor->async_accept(
            [self = shared_from_this()](boost::system::error_code ec, room_service_cpp::tcp::socket socket) {
                if (ec)
                    return;
                auto member = std::make_shared<Member>(std::move(socket));
                {
                    std::lock_guard lock(self->mutex);
                    std::erase_if(self->links, [](const auto& weak) { return weak.expired(); });
                    self->links.push_back(member);
                }
                member->socket.binary(true);
                member->socket.read_message_max(1 << 20);
                member->socket.async_accept([self, member](boost::system::error_code error) {
                    if (!error)
                        self->Read(member);
                });
                self->Accept();
            });
    }

    void Read(const std::shared_ptr<Member>& member)
    {
        member->socket.async_read(
            member->buffer, [self = shared_from_this(), member](boost::system::error_code ec, std::size_t) {
                if (ec)
                    return self->Gone(member);
                auto data = member->buffer.cdata();
                std::vector<std::uint8_t> frame(static_cast<const std::uint8_t*>(data.data()),
                                                static_cast<const std::uint8_t*>(data.data()) + data.size());
                member->buffer.consume(data.size());
                {
                    std::lock_guard lock(self->mutex);
                    self->OnFrame(member, frame);
                }
                if (!member->gone)
                    self->Read(member);
            });
    }

    void Send(const std::shared_ptr<Member>& member, std::vector<std::uint8_t> frame)
    {
        if (member->gone || member->closing)
            return;
        member->queue.push_back(std::move(frame));
        WriteNext(member);
    }

    void Close(const std::shared_ptr<Member>& member, room_service_cpp::ws::close_code code)
    {
        if (member->gone || member->closing)
            return;
        member->closeAfterQueue = code;
        WriteNext(member);
    }

    void WriteNext(const std::shared_ptr<Member>& member)
    {
        if (member->writing || member->gone)
            return;
        if (member->queue.empty()) {
            if (member->closeAfterQueue && !member->closing) {
                member->closing = true;
                member->socket.async_close(*member->closeAfterQueue, [member](boost::system::error_code) {});
            }
            return;
        }
        member->writing = true;
        member->socket.async_write(room_service_cpp::asio::buffer(member->queue.front()),
                                   [self = shared_from_this(), member](boost::system::error_code ec, std::size_t) {
                                       member->writing = false;
                                       member->queue.pop_front();
                                       if (ec)
                                           return;
                                       std::lock_guard lock(self->mutex);
                                       self->WriteNext(member);
                                   });
    }

    void Refuse(const std::shared_ptr<Member>& member, int code, std::string text)
    {
        Send(member, RoomWire::Write(RoomWire::ServiceFrame(RoomWire::Refused{code, std::move(text)})));
        Close(member, room_service_cpp::ws::close_code::normal);
    }

    void Broadcast(ServiceRoom& room, const std::vector<std::uint8_t>& frame, const Member* except = nullptr)
    {
        for (const auto& other : room.members)
            if (other.get() != except)
                Send(other, frame);
    }

    void SendState(ServiceRoom& room, std::vector<RoomStateChange> changes)
    {
        Broadcast(room, RoomWire::WritePatch(*room.state, RoomWire::Patch{std::move(changes)}));
    }

    static RoomStateChange SetText(std::uint8_t field, std::string text)
    {
        RoomStateChange change;
        change.field = field;
        change.value.text = std::move(text);
        return change;
    }

    std::shared_ptr<ServiceRoom> NewRoom(const std::string& name)
    {
        auto room = std::make_shared<ServiceRoom>();
        room->id = NewId(9);
        room->name = name;
        room->state = std::make_shared<RoomStateNode>(
            name == room_service_cpp::PartyRoom ? room_service_cpp::PartySchema() : room_service_cpp::EmptySchema(), 0);
        rooms.push_back(room);
        return room;
    }

    void OnFrame(const std::shared_ptr<Member>& member, const std::vector<std::uint8_t>& bytes)
    {
        RoomWire::ClientFrame frame;
        try {
            frame = RoomWire::ReadClientFrame(bytes);
        } catch (const std::exception&) {
            return;  // a frame that does not read is dropped
        }
        if (!member->room) {
            if (const auto* join = std::get_if<RoomWire::JoinRequest>(&frame))
                OnJoin(member, *join);
            return;
        }
        if (const auto* send = std::get_if<RoomWire::SendMessage>(&frame)) {
            received.push_back({member->room->name, member->room->id, member->sessionId, send->type, send->value});
            OnMessage(member, *send);
        } else if (const auto* leave = std::get_if<RoomWire::LeaveRequest>(&frame)) {
            auto room = member->room;
            RemoveMember(member);
            Close(member, leave->consented ? room_service_cpp::ws::close_code::normal
                                           : static_cast<room_service_cpp::ws::close_code>(4000));
        }
    }

    void OnJoin(const std::shared_ptr<Member>& member, const RoomWire::JoinRequest& join)
    {
        const std::string name = join.mode == RoomWire::JoinMode::JoinById ? std::string() : join.target;
        std::shared_ptr<ServiceRoom> room;
        if (join.mode == RoomWire::JoinMode::JoinById) {
            for (const auto& candidate : rooms)
                if (candidate->id == join.target)
                    room = candidate;
            if (!room)
                return Refuse(member, RoomServiceCode::NoSuchRoom, fmt::format("room \"{}\" not found", join.target));
        } else if (name != room_service_cpp::GateRoom && name != room_service_cpp::PartyRoom &&
                   name != room_service_cpp::NotificationRoom) {
            return Refuse(member, RoomServiceCode::UnknownRoomName, fmt::format("no handler for \"{}\"", name));
        }
        const std::string& roomName = room ? room->name : name;
        const std::string token = join.token.value_or(std::string());
        if (roomName == room_service_cpp::GateRoom) {
            if (token != settings.appSecret)
                return Refuse(member, RoomServiceCode::TokenRefused, "the application secret is refused");
        } else {
            auto user = settings.userOfToken ? settings.userOfToken(token)
                                             : (token.empty() ? std::nullopt : std::optional<std::string>(token));
            if (!user)
                return Refuse(member, RoomServiceCode::TokenRefused, "the access token is refused");
            member->userId = *user;
        }
        if (!room && join.mode == RoomWire::JoinMode::JoinOrCreate)
            for (const auto& candidate : rooms)
                if (candidate->name == roomName)
                    room = candidate;
        if (!room)
            room = NewRoom(roomName);
        member->sessionId = NewId(9);
        member->room = room;
        ++joins[roomName];
        std::vector<RoomStateChange> changes;
        if (roomName == room_service_cpp::PartyRoom) {
            const RoomValue* id = join.options.Find("id");
            const RoomValue* data = join.options.Find("data");
            member->characterId = id && id->GetKind() == RoomValue::Kind::Text ? id->AsText() : std::string();
            RoomStateChange put;
            put.op = RoomStateChange::Op::Put;
            put.field = 0;
            put.key = member->sessionId;
            put.item = std::make_shared<RoomStateNode>(room->state->SharedSchema(), 1);
            put.item->SetText("id", member->characterId);
            put.item->SetText("userId", member->userId);
            put.item->SetText("data", data && data->GetKind() == RoomValue::Kind::Text ? data->AsText() : "");
            changes.push_back(put);
            if (room->members.empty())
                changes.push_back(SetText(1, member->characterId));
        }
        if (!changes.empty())
            SendState(*room, changes);
        room->members.push_back(member);
        Send(member, RoomWire::Write(RoomWire::ServiceFrame(
                         RoomWire::Joined{room->id, room->name, member->sessionId, room->state})));
    }

    bool IsLeader(const Member& member) const { return member.room->state->Text("leaderId") == member.characterId; }

    void OnMessage(const std::shared_ptr<Member>& member, const RoomWire::SendMessage& send)
    {
        ServiceRoom& room = *member->room;
        if (room.name == room_service_cpp::GateRoom) {
            if (send.type == RoomMessageType(4) && send.value.GetKind() == RoomValue::Kind::Bytes)
                Broadcast(room, RoomWire::Write(RoomWire::ServiceFrame(RoomWire::ServiceMessage{4, send.value})),
                          member.get());
            return;
        }
        if (room.name != room_service_cpp::PartyRoom || send.type.IsText())
            return;
        try {
            switch (send.type.Number()) {
                case 0:  // kick
                    if (IsLeader(*member))
                        for (const auto& other : std::vector(room.members))
                            if (other->characterId == send.value.TextAt("id") && other != member) {
                                RemoveMember(other);
                                Close(other, static_cast<room_service_cpp::ws::close_code>(RoomServiceCode::Kicked));
                            }
                    break;
                case 1:  // change leader
                    if (IsLeader(*member))
                        SendState(room, {SetText(1, send.value.TextAt("id"))});
                    break;
                case 2:  // change setting
                    if (IsLeader(*member))
                        SendState(room, {SetText(2, send.value.TextAt("settings"))});
                    break;
                case 3: {  // chat
                    RoomValue chat = RoomValue::MakeRecord();
                    chat.Set("sender", member->characterId);
                    chat.Set("message", send.value.TextAt("message"));
                    Broadcast(room, RoomWire::Write(RoomWire::ServiceFrame(RoomWire::ServiceMessage{3, chat})));
                    break;
                }
                case 4: {  // ready
                    const auto& players = room.state->Map("players");
                    const auto found = players.find(member->sessionId);
                    if (found == players.end())
                        break;
                    RoomStateChange change;
                    change.path = {{0, member->sessionId}};
                    change.field = 3;
                    change.value.flag = !found->second->Flag("isReady");
                    SendState(room, {change});
                    break;
                }
                case 5:  // start
                    if (IsLeader(*member)) {
                        RoomValue start = RoomValue::MakeRecord();
                        start.Set("id", room.id);
                        start.Set("settings", room.state->Text("settings"));
                        Broadcast(room, RoomWire::Write(RoomWire::ServiceFrame(RoomWire::ServiceMessage{5, start})));
                    }
                    break;
                default:
                    break;
            }
        } catch (const RoomValueError&) {
            // A request whose value does not read is ignored, as the service would.
        }
    }

    void RemoveMember(const std::shared_ptr<Member>& member)
    {
        auto room = member->room;
        if (!room)
            return;
        member->room.reset();
        std::erase(room->members, member);
        if (room->name == room_service_cpp::PartyRoom && room->state->Map("players").contains(member->sessionId)) {
            std::vector<RoomStateChange> changes;
            RoomStateChange remove;
            remove.op = RoomStateChange::Op::Remove;
            remove.field = 0;
            remove.key = member->sessionId;
            changes.push_back(remove);
            if (room->state->Text("leaderId") == member->characterId && !room->members.empty())
                changes.push_back(SetText(1, room->members.front()->characterId));
            SendState(*room, changes);
        }
        if (room->members.empty())
            std::erase(rooms, room);
    }

    void Gone(const std::shared_ptr<Member>& member)
    {
        std::lock_guard lock(mutex);
        member->gone = true;
        RemoveMember(member);
    }

    template <class F>
    void Post(F&& work)
    {
        room_service_cpp::asio::post(io, [self = shared_from_this(), work = std::forward<F>(work)]() mutable {
            std::lock_guard lock(self->mutex);
            work(*self);
        });
    }
};

RoomService::RoomService() : RoomService(Settings{}) {}

RoomService::RoomService(Settings settings) : _state(std::make_shared<State>())
{
    _state->settings = std::move(settings);
}

RoomService::~RoomService()
{
    if (!_state->thread.joinable())
        return;
    auto state = _state;
    room_service_cpp::asio::post(state->io, [state] {
        boost::system::error_code ignored;
        state->acceptor->close(ignored);
        std::lock_guard lock(state->mutex);
        for (const auto& weak : state->links)
            if (const auto member = weak.lock())
                room_service_cpp::beast::get_lowest_layer(member->socket).socket().close(ignored);
        for (const auto& room : state->rooms) {
            for (const auto& member : room->members)
                member->room.reset();
            room->members.clear();
        }
        state->rooms.clear();
        state->io.stop();
    });
    state->thread.join();
    // The aborted operations' handlers hold the state: run them here so that it is freed.
    state->io.restart();
    state->io.poll();
}

void RoomService::Start()
{
    using room_service_cpp::tcp;
    tcp::endpoint endpoint(room_service_cpp::asio::ip::make_address("127.0.0.1"), 0);
    _state->acceptor = std::make_unique<tcp::acceptor>(_state->io, endpoint);
    _state->port = _state->acceptor->local_endpoint().port();
    _state->Accept();
    _state->thread = std::thread([state = _state] { state->io.run(); });
}

int RoomService::Port() const
{
    return _state->port;
}

std::string RoomService::Address() const
{
    return fmt::format("127.0.0.1:{}", _state->port);
}

void RoomService::CutLinks(const std::string& roomName, const std::string& sessionId)
{
    _state->Post([roomName, sessionId](State& state) {
        for (const auto& room : std::vector(state.rooms))
            if (room->name == roomName)
                for (const auto& member : std::vector(room->members)) {
                    if (!sessionId.empty() && member->sessionId != sessionId)
                        continue;
                    boost::system::error_code ignored;
                    room_service_cpp::beast::get_lowest_layer(member->socket).socket().close(ignored);
                    member->gone = true;
                    state.RemoveMember(member);
                }
    });
}

void RoomService::SendToMembers(const std::string& roomName, RoomMessageType type, RoomValue value,
                                const std::string& userId)
{
    auto frame = RoomWire::Write(RoomWire::ServiceFrame(RoomWire::ServiceMessage{std::move(type), std::move(value)}));
    _state->Post([roomName, userId, frame = std::move(frame)](State& state) {
        for (const auto& room : state.rooms)
            if (room->name == roomName)
                for (const auto& member : room->members)
                    if (userId.empty() || member->userId == userId)
                        state.Send(member, frame);
    });
}

void RoomService::SendRawToMembers(const std::string& roomName, std::vector<std::uint8_t> frame)
{
    _state->Post([roomName, frame = std::move(frame)](State& state) {
        for (const auto& room : state.rooms)
            if (room->name == roomName)
                for (const auto& member : room->members)
                    state.Send(member, frame);
    });
}

std::vector<RoomServiceReceived> RoomService::Received() const
{
    std::lock_guard lock(_state->mutex);
    return _state->received;
}

std::size_t RoomService::MemberCount(const std::string& roomName) const
{
    std::lock_guard lock(_state->mutex);
    std::size_t count = 0;
    for (const auto& room : _state->rooms)
        if (room->name == roomName)
            count += room->members.size();
    return count;
}

std::vector<std::string> RoomService::RoomIds(const std::string& roomName) const
{
    std::lock_guard lock(_state->mutex);
    std::vector<std::string> ids;
    for (const auto& room : _state->rooms)
        if (room->name == roomName)
            ids.push_back(room->id);
    return ids;
}

int RoomService::JoinCount(const std::string& roomName) const
{
    std::lock_guard lock(_state->mutex);
    const auto found = _state->joins.find(roomName);
    return found == _state->joins.end() ? 0 : found->second;
}

}  // namespace Engine::Testing
