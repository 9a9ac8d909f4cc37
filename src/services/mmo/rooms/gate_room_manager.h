#pragma once

#include "engine/base/binary.h"
#include "game/character/social_messages.h"
#include "services/mmo/rooms/base_room_manager.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Korvane {
class BaseGameNetworkManager;
enum class GameServerType : std::uint8_t;
}  // namespace Korvane

namespace Korvane::MMO {

/// A map server's registration with the room service.
struct AppRegisterDto {
    GameServerType type{};
    std::string title;
    std::string description;
    std::string tag;
    std::string mapId;
    std::string publicAddress;
    std::int32_t publicPort = 0;
    std::string channelId;
    std::int32_t players = 0;
    std::int32_t maxPlayers = 0;
    std::string password;

    Engine::RoomValue ToRoomValue() const;
    static AppRegisterDto FromRoomValue(const Engine::RoomValue& value);
};

struct PlayerUpdateData {
    std::string userId;
    std::vector<std::uint8_t> data;

    Engine::RoomValue ToRoomValue() const;
    static PlayerUpdateData FromRoomValue(const Engine::RoomValue& value);
};

struct MatchMakingConfirmData {
    std::string partyId;
    std::string settings;

    Engine::RoomValue ToRoomValue() const;
    static MatchMakingConfirmData FromRoomValue(const Engine::RoomValue& value);
};

struct ChangeUserCurrencyDto {
    std::string userId;
    std::uint8_t currencyType = 0;
    std::int32_t changeAmount = 0;

    Engine::RoomValue ToRoomValue() const;
    static ChangeUserCurrencyDto FromRoomValue(const Engine::RoomValue& value);
};

struct ChangeUserBenefitDto {
    std::string userId;
    std::string subId;
    bool isRemove = false;

    Engine::RoomValue ToRoomValue() const;
    static ChangeUserBenefitDto FromRoomValue(const Engine::RoomValue& value);
};

/// The meeting point of all map servers on the room service: registration, who is online where, and the updates
/// that concern players on other map servers. Incoming messages are raised as static events shared by every manager
/// of the process (subscriptions outlive a manager and its reconnections); a message without a subscriber is dropped.
/// Every send returns at once and reports nothing; while not connected it is logged and lost.
class GateRoomManager : public BaseRoomManager<UntypedRoomState> {
public:
    static constexpr std::uint8_t MSG_APP_REGISTER = 0;
    static constexpr std::uint8_t MSG_KICK_PLAYER = 1;
    static constexpr std::uint8_t MSG_UPDATE_PLAYER = 2;
    static constexpr std::uint8_t MSG_REMOVE_PLAYER = 3;
    static constexpr std::uint8_t MSG_BROADCAST = 4;
    static constexpr std::uint8_t MSG_PARTY_MATCH_MAKING = 5;
    static constexpr std::uint8_t MSG_PARTY_MATCH_MAKING_CONFIRM = 6;
    static constexpr std::uint8_t MSG_NOTIFY_USER_CURRENCY_CHANGED = 7;
    static constexpr std::uint8_t MSG_NOTIFY_USER_BENEFIT_CHANGED = 8;

    static constexpr std::uint8_t BROADCAST_UPDATE_PARTY_MEMBER = 1;
    static constexpr std::uint8_t BROADCAST_UPDATE_PARTY = 2;
    static constexpr std::uint8_t BROADCAST_UPDATE_GUILD_MEMBER = 3;
    static constexpr std::uint8_t BROADCAST_UPDATE_GUILD = 4;
    static constexpr std::uint8_t BROADCAST_CHAT = 5;
    static constexpr std::uint8_t BROADCAST_PARTY_MATCH_MAKING_INVITATION = 6;

    /// The application secret that the gate room expects when nothing configures another.
    static constexpr std::string_view DefaultAppSecret = "plomby";

    GateRoomManager();
    GateRoomManager(std::string roomName, Engine::RoomValue options);

    using BytesDelegate = Engine::Event<GateRoomManager&, const std::vector<std::uint8_t>&>;
    using UserIdDelegate = Engine::Event<GateRoomManager&, const std::string&>;
    using PartyIdDelegate = Engine::Event<GateRoomManager&, const std::string&>;
    using NotifyCurrencyDelegate = Engine::Event<GateRoomManager&, const std::string&, std::uint8_t, std::int32_t>;
    using NotifySubscriptionDelegate = Engine::Event<GateRoomManager&, const std::string&, const std::string&, bool>;

    static inline BytesDelegate OnRecvUpdatePlayer;
    static inline UserIdDelegate OnRecvRemovePlayer;
    static inline UserIdDelegate OnRecvKickPlayer;
    static inline BytesDelegate OnRecvBroadcast;
    static inline PartyIdDelegate OnRecvPartyMatchMaking;
    static inline NotifyCurrencyDelegate OnRecvNotifyUserCurrencyChanged;
    static inline NotifySubscriptionDelegate OnRecvNotifyUserBenefitChanged;
    static inline Engine::Event<GateRoomManager&, const UpdateSocialMemberMessage&> OnRecvUpdatePartyMember;
    static inline Engine::Event<GateRoomManager&, const UpdatePartyMessage&> OnRecvUpdateParty;
    static inline Engine::Event<GateRoomManager&, const UpdateSocialMemberMessage&> OnRecvUpdateGuildMember;
    static inline Engine::Event<GateRoomManager&, const UpdateGuildMessage&> OnRecvUpdateGuild;
    static inline Engine::Event<GateRoomManager&, const ChatMessage&> OnRecvChat;
    static inline Engine::Event<GateRoomManager&, const PartyMatchMakingInvitationMessage&>
        OnRecvPartyMatchMakingInvitation;

    /// The address and the token: the defaults, then the server configuration's values where set and not empty,
    /// then the environment variables "realtimeServiceAddress" and "userAppSecret" where set and not empty.
    void ReadAndApplyServerConfig(const std::optional<std::string>& realtimeServiceAddress,
                                  const std::optional<std::string>& userAppSecret);

    /// The registration of a map server from its network manager and the public address it is reached at.
    static AppRegisterDto AppRegisterOf(const BaseGameNetworkManager& manager, const std::string& publicAddress);
    void SendAppRegister(const BaseGameNetworkManager& manager, const std::string& publicAddress);
    void SendAppRegister(const AppRegisterDto& data);
    void SendSetPlayer(const std::string& userId, std::vector<std::uint8_t> bytes);
    void SendSetPlayer(const SocialCharacterData& character);
    void SendRemovePlayer(const std::string& userId);
    void SendBroadcast(std::vector<std::uint8_t> bytes);
    /// The broadcast type byte followed by the record's game-protocol form.
    template <class T>
    void SendBroadcast(std::uint8_t type, const T& record)
    {
        Engine::BinaryWriter& writer = SharedWriter();
        writer.Reset();
        writer.PutByte(type);
        record.Serialize(writer);
        SendBroadcast(std::vector<std::uint8_t>(writer.Data().begin(), writer.Data().end()));
    }
    void SendUpdatePartyMember(const UpdateSocialMemberMessage& message);
    void SendUpdateParty(const UpdatePartyMessage& message);
    void SendUpdateGuildMember(const UpdateSocialMemberMessage& message);
    void SendUpdateGuild(const UpdateGuildMessage& message);
    void SendChat(const ChatMessage& message);
    void SendPartyMatchMakingInvitation(const PartyMatchMakingInvitationMessage& message);
    void SendPartyMatchMakingConfirm(const MatchMakingConfirmData& data);

    /// The writer and reader that every send and receipt of the process reuses.
    static Engine::BinaryWriter& SharedWriter();

protected:
    void InitRoomData(const Engine::Ref<Engine::Room>& room) override;
    std::string ManagerName() const override { return "GateRoomManager"; }

private:
    void OnBroadcast(const std::vector<std::uint8_t>& bytes);
};

}  // namespace Korvane::MMO
