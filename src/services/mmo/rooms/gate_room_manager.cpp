/*
 * Carries typed messages between a map server and the gate room. Outgoing records become room
 * values or, for broadcasts, a type byte followed by the serialized record; all of them leave
 * through the base class's Send, whose task is let go. Incoming messages are hooked up in
 * InitRoomData for each joined room and raised as static events, with broadcasts first passing
 * through OnBroadcast to be decoded by their type byte. One reader and one writer serve the whole
 * process, so their contents hold only until the next use.
 */
#include "services/mmo/rooms/gate_room_manager.h"

#include "engine/base/process_reset.h"
#include "game/data/world/map_info.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/records/server_info_records.h"

#include <cstdlib>

namespace Korvane::MMO {

namespace gate_room_manager_cpp {

// Holds no state worth keeping between messages: OnBroadcast assigns a fresh reader over the new
// bytes each time.
Engine::BinaryReader& SharedReader()
{
    static Engine::BinaryReader reader;
    return reader;
}

/// A payload too short for its record reads as a value that does not fit, so the room drops it with one line.
template <class T>
T ReadRecord(Engine::BinaryReader& reader)
{
    T record{};
    try {
        record.Deserialize(reader);
    } catch (const Engine::ReadError& error) {
        throw Engine::RoomValueError(fmt::format("a broadcast record does not read: {}", error.what()));
    }
    return record;
}

// An unset or empty variable leaves the target as it was, so the caller fills in its fallback
// first.
void SetFromEnvironment(std::string& target, const char* name)
{
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0')
        target = value;
}

// The events are static and keep their listeners after every manager is gone, so they are emptied
// here one by one. An event added to the class needs its own line, or its listeners survive the
// reset.
void Reset()
{
    GateRoomManager::OnRecvUpdatePlayer.RemoveAllListeners();
    GateRoomManager::OnRecvRemovePlayer.RemoveAllListeners();
    GateRoomManager::OnRecvKickPlayer.RemoveAllListeners();
    GateRoomManager::OnRecvBroadcast.RemoveAllListeners();
    GateRoomManager::OnRecvPartyMatchMaking.RemoveAllListeners();
    GateRoomManager::OnRecvNotifyUserCurrencyChanged.RemoveAllListeners();
    GateRoomManager::OnRecvNotifyUserBenefitChanged.RemoveAllListeners();
    GateRoomManager::OnRecvUpdatePartyMember.RemoveAllListeners();
    GateRoomManager::OnRecvUpdateParty.RemoveAllListeners();
    GateRoomManager::OnRecvUpdateGuildMember.RemoveAllListeners();
    GateRoomManager::OnRecvUpdateGuild.RemoveAllListeners();
    GateRoomManager::OnRecvChat.RemoveAllListeners();
    GateRoomManager::OnRecvPartyMatchMakingInvitation.RemoveAllListeners();
}

// Constructing this object during static initialization registers Reset; nothing has to call it by
// hand.
const Engine::ProcessReset::Registration registration{"gate room events", &Reset};

}  // namespace gate_room_manager_cpp

// The member names are the wire format shared with FromRoomValue. Renaming one on a single side
// breaks the exchange, while renaming a C++ field does not.
Engine::RoomValue AppRegisterDto::ToRoomValue() const
{
    Engine::RoomValue value = Engine::RoomValue::MakeRecord();
    value.Set("type", static_cast<std::int64_t>(type));
    value.Set("title", title);
    value.Set("description", description);
    value.Set("tag", tag);
    value.Set("mapId", mapId);
    value.Set("publicAddress", publicAddress);
    value.Set("publicPort", publicPort);
    value.Set("channelId", channelId);
    value.Set("players", players);
    value.Set("maxPlayers", maxPlayers);
    value.Set("password", password);
    return value;
}

AppRegisterDto AppRegisterDto::FromRoomValue(const Engine::RoomValue& value)
{
    // The initializers are matched by position, so their order has to follow the field
    // declarations. Several neighbours are texts, and swapping two of them would still compile.
    return AppRegisterDto{static_cast<GameServerType>(value.ByteAt("type")),
                          value.TextAt("title"),
                          value.TextAt("description"),
                          value.TextAt("tag"),
                          value.TextAt("mapId"),
                          value.TextAt("publicAddress"),
                          value.Int32At("publicPort"),
                          value.TextAt("channelId"),
                          value.Int32At("players"),
                          value.Int32At("maxPlayers"),
                          value.TextAt("password")};
}

Engine::RoomValue PlayerUpdateData::ToRoomValue() const
{
    Engine::RoomValue value = Engine::RoomValue::MakeRecord();
    value.Set("userId", userId);
    // Wrapped explicitly so that the bytes travel as one byte-array value, which BytesAt reads
    // back.
    value.Set("data", Engine::RoomValue(data));
    return value;
}

PlayerUpdateData PlayerUpdateData::FromRoomValue(const Engine::RoomValue& value)
{
    return PlayerUpdateData{value.TextAt("userId"), value.BytesAt("data")};
}

Engine::RoomValue MatchMakingConfirmData::ToRoomValue() const
{
    Engine::RoomValue value = Engine::RoomValue::MakeRecord();
    value.Set("partyId", partyId);
    value.Set("settings", settings);
    return value;
}

MatchMakingConfirmData MatchMakingConfirmData::FromRoomValue(const Engine::RoomValue& value)
{
    return MatchMakingConfirmData{value.TextAt("partyId"), value.TextAt("settings")};
}

Engine::RoomValue ChangeUserCurrencyDto::ToRoomValue() const
{
    Engine::RoomValue value = Engine::RoomValue::MakeRecord();
    value.Set("userId", userId);
    // Widened for the room value and read back as a byte, so the field's range of 0 to 255
    // survives the round trip.
    value.Set("currencyType", static_cast<std::int64_t>(currencyType));
    value.Set("changeAmount", changeAmount);
    return value;
}

ChangeUserCurrencyDto ChangeUserCurrencyDto::FromRoomValue(const Engine::RoomValue& value)
{
    return ChangeUserCurrencyDto{value.TextAt("userId"), value.ByteAt("currencyType"), value.Int32At("changeAmount")};
}

Engine::RoomValue ChangeUserBenefitDto::ToRoomValue() const
{
    Engine::RoomValue value = Engine::RoomValue::MakeRecord();
    value.Set("userId", userId);
    value.Set("subId", subId);
    value.Set("isRemove", isRemove);
    return value;
}

ChangeUserBenefitDto ChangeUserBenefitDto::FromRoomValue(const Engine::RoomValue& value)
{
    return ChangeUserBenefitDto{value.TextAt("userId"), value.TextAt("subId"), value.BoolAt("isRemove")};
}

GateRoomManager::GateRoomManager() : GateRoomManager("gate-room", Engine::RoomValue::MakeRecord()) {}

GateRoomManager::GateRoomManager(std::string roomName, Engine::RoomValue options)
    : BaseRoomManager(std::move(roomName), std::move(options))
{}

// Whoever uses the writer calls Reset first and copies the bytes out before handing them on,
// because the next send overwrites them.
Engine::BinaryWriter& GateRoomManager::SharedWriter()
{
    static Engine::BinaryWriter writer;
    return writer;
}

void GateRoomManager::ReadAndApplyServerConfig(const std::optional<std::string>& realtimeServiceAddress,
                                               const std::optional<std::string>& userAppSecret)
{
    // Starting from the defaults means that a call with nothing configured also replaces an
    // address or token set earlier.
    std::string address(DefaultServerAddress);
    std::string token(DefaultAppSecret);
    if (realtimeServiceAddress && !realtimeServiceAddress->empty())
        address = *realtimeServiceAddress;
    if (userAppSecret && !userAppSecret->empty())
        token = *userAppSecret;
    // Applied last so that the environment wins: a configured "host-a" with "host-b" in the
    // variable gives "host-b".
    gate_room_manager_cpp::SetFromEnvironment(address, "realtimeServiceAddress");
    gate_room_manager_cpp::SetFromEnvironment(token, "userAppSecret");
    // Both setters only store their value; a room already joined is unaffected, and the next
    // request uses the new pair.
    SetServerAddress(std::move(address));
    SetToken(std::move(token));
}

// Runs once for each successful join, as the handlers belong to the room and a new room starts
// without them. The base call comes first, so the manager already holds the room when its handlers
// are attached.
void GateRoomManager::InitRoomData(const Engine::Ref<Engine::Room>& room)
{
    BaseRoomManager::InitRoomData(room);
    // Handlers reach this manager only while it lives: the room never keeps it.
    const WeakManager<GateRoomManager> weak(*this);
    // Each handler copies the weak handle and asks it again for every message. A message that
    // arrives after the manager's end is dropped, although the static event may still have
    // listeners.
    room->OnMessage(MSG_UPDATE_PLAYER, [weak](const Engine::RoomValue& value) {
        GateRoomManager* self = weak.Get();
        if (self)
            OnRecvUpdatePlayer.Invoke(*self, value.AsBytes());
    });
    room->OnMessage(MSG_REMOVE_PLAYER, [weak](const Engine::RoomValue& value) {
        GateRoomManager* self = weak.Get();
        if (self)
            OnRecvRemovePlayer.Invoke(*self, value.AsText());
    });
    room->OnMessage(MSG_KICK_PLAYER, [weak](const Engine::RoomValue& value) {
        GateRoomManager* self = weak.Get();
        if (self)
            OnRecvKickPlayer.Invoke(*self, value.AsText());
    });
    // The one message that goes to a method of the manager instead of straight to an event, since
    // its bytes must be decoded to know which event is meant.
    room->OnMessage(MSG_BROADCAST, [weak](const Engine::RoomValue& value) {
        GateRoomManager* self = weak.Get();
        if (self)
            self->OnBroadcast(value.AsBytes());
    });
    room->OnMessage(MSG_PARTY_MATCH_MAKING, [weak](const Engine::RoomValue& value) {
        GateRoomManager* self = weak.Get();
        if (self)
            OnRecvPartyMatchMaking.Invoke(*self, value.AsText());
    });
    room->OnMessage(MSG_NOTIFY_USER_CURRENCY_CHANGED, [weak](const Engine::RoomValue& value) {
        GateRoomManager* self = weak.Get();
        // The local record outlives the Invoke below, so listeners may use the references during
        // the call but must copy what they keep.
        const ChangeUserCurrencyDto dto = ChangeUserCurrencyDto::FromRoomValue(value);
        if (self)
            OnRecvNotifyUserCurrencyChanged.Invoke(*self, dto.userId, dto.currencyType, dto.changeAmount);
    });
    room->OnMessage(MSG_NOTIFY_USER_BENEFIT_CHANGED, [weak](const Engine::RoomValue& value) {
        GateRoomManager* self = weak.Get();
        const ChangeUserBenefitDto dto = ChangeUserBenefitDto::FromRoomValue(value);
        if (self)
            OnRecvNotifyUserBenefitChanged.Invoke(*self, dto.userId, dto.subId, dto.isRemove);
    });
}

// Reads the type byte and raises the matching event with the decoded rest. Bytes starting with 5
// are decoded as a ChatMessage from the second byte on and go to OnRecvChat; bytes starting with 9
// go undecoded to OnRecvBroadcast.
void GateRoomManager::OnBroadcast(const std::vector<std::uint8_t>& bytes)
{
    Engine::BinaryReader& reader = gate_room_manager_cpp::SharedReader();
    reader = Engine::BinaryReader(bytes);
    // Checked before GetByte, so empty bytes are reported as a RoomValueError like an unreadable
    // record.
    if (reader.AtEnd())
        throw Engine::RoomValueError("an empty broadcast");
    const std::uint8_t type = reader.GetByte();
    // The tag carries no data; it only tells the lambda which record type to read, since the
    // event's type does not name it directly.
    auto raise = [&](auto& event, auto tag) {
        using Record = typename decltype(tag)::type;
        // Without listeners the record is not even decoded, so a malformed payload of that type
        // goes unnoticed.
        if (event.ListenerCount() == 0)
            return;
        // The record is complete before any listener runs. A listener that sets off another
        // broadcast can therefore reuse the shared reader without disturbing this one.
        const Record record = gate_room_manager_cpp::ReadRecord<Record>(reader);
        event.Invoke(*this, record);
    };
    switch (type) {
        case BROADCAST_UPDATE_PARTY_MEMBER:
            raise(OnRecvUpdatePartyMember, std::type_identity<UpdateSocialMemberMessage>{});
            return;
        case BROADCAST_UPDATE_PARTY:
            raise(OnRecvUpdateParty, std::type_identity<UpdatePartyMessage>{});
            return;
        case BROADCAST_UPDATE_GUILD_MEMBER:
            raise(OnRecvUpdateGuildMember, std::type_identity<UpdateSocialMemberMessage>{});
            return;
        case BROADCAST_UPDATE_GUILD:
            raise(OnRecvUpdateGuild, std::type_identity<UpdateGuildMessage>{});
            return;
        case BROADCAST_CHAT:
            raise(OnRecvChat, std::type_identity<ChatMessage>{});
            return;
        case BROADCAST_PARTY_MATCH_MAKING_INVITATION:
            raise(OnRecvPartyMatchMakingInvitation, std::type_identity<PartyMatchMakingInvitationMessage>{});
            return;
        default:
            // Listeners get the whole payload, the type byte included, and have to skip it
            // themselves.
            OnRecvBroadcast.Invoke(*this, bytes);
            return;
    }
}

// A snapshot of the manager at the time of the call: the player count is the number of connections
// right then, and a later change shows only in a new registration.
AppRegisterDto GateRoomManager::AppRegisterOf(const BaseGameNetworkManager& manager, const std::string& publicAddress)
{
    AppRegisterDto data;
    data.type = manager.ServerType();
    data.title = manager.ChannelTitle;
    data.description = manager.ChannelDescription;
    data.tag = manager.ChannelTag;
    // The map ID stays empty for other server types, and also for a game server that has no
    // current map yet.
    const bool isGame = data.type == GameServerType::Game || data.type == GameServerType::OfflineGame;
    if (isGame && BaseGameNetworkManager::CurrentMapInfo())
        data.mapId = BaseGameNetworkManager::CurrentMapInfo()->Id();
    data.publicAddress = publicAddress;
    data.publicPort = manager.networkPort;
    data.channelId = manager.ChannelId;
    data.players = static_cast<std::int32_t>(manager.ConnectionIds().size());
    data.maxPlayers = manager.maxConnections;
    data.password = manager.ChannelPassword;
    return data;
}

void GateRoomManager::SendAppRegister(const BaseGameNetworkManager& manager, const std::string& publicAddress)
{
    SendAppRegister(AppRegisterOf(manager, publicAddress));
}

void GateRoomManager::SendAppRegister(const AppRegisterDto& data)
{
    // The room value is built before Send is called, so the caller's record need not outlive this
    // call.
    Send(MSG_APP_REGISTER, data.ToRoomValue()).Forget();
}

void GateRoomManager::SendSetPlayer(const std::string& userId, std::vector<std::uint8_t> bytes)
{
    Send(MSG_UPDATE_PLAYER, PlayerUpdateData{userId, std::move(bytes)}.ToRoomValue()).Forget();
}

void GateRoomManager::SendSetPlayer(const SocialCharacterData& character)
{
    Engine::BinaryWriter& writer = SharedWriter();
    writer.Reset();
    character.Serialize(writer);
    // Copied out of the shared writer, because the send may still be running when the next one
    // resets it. The user ID goes beside the bytes as a member of its own.
    SendSetPlayer(character.userId, std::vector<std::uint8_t>(writer.Data().begin(), writer.Data().end()));
}

void GateRoomManager::SendRemovePlayer(const std::string& userId)
{
    // Sent as a bare text, not a record, matching the AsText that the receiving handler uses.
    Send(MSG_REMOVE_PLAYER, Engine::RoomValue(userId)).Forget();
}

// The first byte has to be a broadcast type, as OnBroadcast reads it on the receiving side. Types
// 1 to 6 are decoded there as the known records, so bytes of one's own need another number to
// arrive at OnRecvBroadcast.
void GateRoomManager::SendBroadcast(std::vector<std::uint8_t> bytes)
{
    SendBytes(MSG_BROADCAST, std::move(bytes)).Forget();
}

void GateRoomManager::SendUpdatePartyMember(const UpdateSocialMemberMessage& message)
{
    // Party and guild member updates share one record type, so this type byte alone tells the
    // receiver which event to raise.
    SendBroadcast(BROADCAST_UPDATE_PARTY_MEMBER, message);
}

void GateRoomManager::SendUpdateParty(const UpdatePartyMessage& message)
{
    SendBroadcast(BROADCAST_UPDATE_PARTY, message);
}

void GateRoomManager::SendUpdateGuildMember(const UpdateSocialMemberMessage& message)
{
    // Passing the party constant here would compile just as well and deliver the change to the
    // party listeners.
    SendBroadcast(BROADCAST_UPDATE_GUILD_MEMBER, message);
}

void GateRoomManager::SendUpdateGuild(const UpdateGuildMessage& message)
{
    SendBroadcast(BROADCAST_UPDATE_GUILD, message);
}

void GateRoomManager::SendChat(const ChatMessage& message)
{
    SendBroadcast(BROADCAST_CHAT, message);
}

void GateRoomManager::SendPartyMatchMakingInvitation(const PartyMatchMakingInvitationMessage& message)
{
    SendBroadcast(BROADCAST_PARTY_MATCH_MAKING_INVITATION, message);
}

// Travels as a message kind of its own with a record value, not as a broadcast; InitRoomData
// attaches no handler for that kind.
void GateRoomManager::SendPartyMatchMakingConfirm(const MatchMakingConfirmData& data)
{
    Send(MSG_PARTY_MATCH_MAKING_CONFIRM, data.ToRoomValue()).Forget();
}

}  // namespace Korvane::MMO
