#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/net/net_messages.h"
#include "engine/net/net_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvane {

class IPlayerCharacterData;
class BuildingEntity;
class PartyData;
class GuildData;
struct ChatMessage;
enum class UITextKeys : std::uint16_t;
enum class RewardGivenType : std::uint8_t;

// The server's services that every handler reaches through the game instance. Stock sets are components on the
// network manager's object; a deployment replaces a whole set. Main thread only, except where an implementation
// says its tables are safe from other threads.

/// Who is online on this server: player characters by connection, id, user id and name, and user ids by connection.
/// The characters are live records (on a game server, the player character entities).
class IServerUserHandlers {
public:
    virtual ~IServerUserHandlers() = default;
    /// False for an empty character, one without id, user id or name, or a connection that already holds one.
    virtual bool AddPlayerCharacter(Engine::ConnectionId connectionId,
                                    Engine::Ref<IPlayerCharacterData> playerCharacter) = 0;
    /// Removes the connection's character from every index; false when the connection held none.
    virtual bool RemovePlayerCharacter(Engine::ConnectionId connectionId, std::string& characterId,
                                       std::string& userId) = 0;
    virtual bool TryGetPlayerCharacter(Engine::ConnectionId connectionId,
                                       Engine::Ref<IPlayerCharacterData>& playerCharacter) const = 0;
    virtual bool TryGetPlayerCharacterById(const std::string& characterId,
                                           Engine::Ref<IPlayerCharacterData>& playerCharacter) const = 0;
    /// Names need not be unique: this answers one character of that name.
    virtual bool TryGetPlayerCharacterByName(const std::string& characterName,
                                             Engine::Ref<IPlayerCharacterData>& playerCharacter) const = 0;
    virtual bool TryGetConnectionId(const std::string& characterId, Engine::ConnectionId& connectionId) const = 0;
    /// In the order they were added.
    virtual std::vector<Engine::Ref<IPlayerCharacterData>> GetPlayerCharacters() const = 0;
    virtual bool AddUserId(Engine::ConnectionId connectionId, const std::string& userId) = 0;
    virtual bool RemoveUserId(Engine::ConnectionId connectionId, std::string& userId) = 0;
    virtual void ClearUsersAndPlayerCharacters() = 0;
    virtual void ChangeUserHardCurrency(const std::string& userId, std::int32_t amount) = 0;
    virtual void ChangeUserExp(const std::string& userId, std::int32_t exp) = 0;
    virtual void MuteCharacterByName(const std::string& characterName, std::int32_t minutes) = 0;
    virtual void UnmuteCharacterByName(const std::string& characterName) = 0;
    virtual void BanUserByCharacterName(const std::string& characterName, std::int32_t days) = 0;
    virtual void UnbanUserByCharacterName(const std::string& characterName) = 0;
};

class IServerBuildingHandlers {
public:
    virtual ~IServerBuildingHandlers() = default;
    virtual void AddBuilding(const std::string& id, Engine::Ref<BuildingEntity> building) = 0;
    virtual void RemoveBuilding(const std::string& id) = 0;
    virtual void ClearBuildings() = 0;
};

/// Marks of who is online across servers, and the answers to a client's online queries.
class IServerPlayerHandlers {
public:
    virtual ~IServerPlayerHandlers() = default;
    virtual void MarkOnlinePlayer(const std::string& userId, const std::string& characterId) = 0;
    virtual void ClearOnlinePlayers() = 0;
    virtual void HandleRequestOnlineCharacter(Engine::MessageContext& context) = 0;
    virtual void HandleRequestOnlineUser(Engine::MessageContext& context) = 0;
};

/// One-way notices to one client.
class IServerGameMessageHandlers {
public:
    virtual ~IServerGameMessageHandlers() = default;
    virtual void SendGameMessage(Engine::ConnectionId connectionId, UITextKeys message) = 0;
    virtual void NotifyRewardItem(Engine::ConnectionId connectionId, RewardGivenType givenType, std::int32_t dataId,
                                  std::int32_t amount) = 0;
    virtual void NotifyRewardSoftCurrency(Engine::ConnectionId connectionId, RewardGivenType givenType,
                                          std::int32_t amount) = 0;
};

/// Member lists of one party or guild to one connection; nothing for an empty group.
namespace ServerGameMessageHandlersExtensions {
void SendUpdatePartyMembersToOne(IServerGameMessageHandlers& handlers, Engine::ConnectionId connectionId,
                                 const std::shared_ptr<PartyData>& party);
void SendUpdateGuildMembersToOne(IServerGameMessageHandlers& handlers, Engine::ConnectionId connectionId,
                                 const std::shared_ptr<GuildData>& guild);
}  // namespace ServerGameMessageHandlersExtensions

class IServerStorageHandlers {
public:
    virtual ~IServerStorageHandlers() = default;
    /// Closes every storage that the connection has open.
    virtual Engine::Task<> CloseAllStorages(Engine::ConnectionId connectionId) = 0;
    virtual void ClearStorage() = 0;
};

class IServerPartyHandlers {
public:
    virtual ~IServerPartyHandlers() = default;
    virtual bool TryGetParty(std::int32_t partyId, std::shared_ptr<PartyData>& party) const = 0;
    virtual void ClearParty() = 0;
};

class IServerGuildHandlers {
public:
    virtual ~IServerGuildHandlers() = default;
    virtual bool TryGetGuild(std::int32_t guildId, std::shared_ptr<GuildData>& guild) const = 0;
    virtual void ClearGuild() = 0;
};

/// Delivery of chat by channel, and the GM commands on the local channel.
class IServerChatHandlers {
public:
    virtual ~IServerChatHandlers() = default;
    /// `sender` is the character that sent it: for a client's message the connection's own character, for a
    /// server-sent one the character its sender name found, or empty. Every check of the sender (its GM commands
    /// included) uses it, never a look-up by name: names need not be unique.
    virtual void OnChatMessage(ChatMessage message, Engine::Ref<IPlayerCharacterData> sender) = 0;
    /// With a `clientSender` its user level alone decides (above 0); without one (a server-sent message) the
    /// announcer's name or an online character of that name with a user level above 0 may announce.
    virtual bool CanSendSystemAnnounce(const std::string& senderName,
                                       const Engine::Ref<IPlayerCharacterData>& clientSender) const = 0;
};

class IServerLogHandlers {
public:
    virtual ~IServerLogHandlers() = default;
    virtual void LogEnterGame(const Engine::Ref<IPlayerCharacterData>& playerCharacter) = 0;
    virtual void LogExitGame(const std::string& characterId, const std::string& userId) = 0;
    virtual void LogEnterChat(const ChatMessage& message) = 0;
    // TODO(game/rules): the inventory and storage log entries, with the rules that write them.
};

class IServerMailHandlers {
public:
    virtual ~IServerMailHandlers() = default;
    // TODO(services/mmo): the mail services of the map server, with the mail web-service client.
};

}  // namespace Korvane
