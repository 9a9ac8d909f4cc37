#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/net/net_messages.h"
#include "engine/net/net_types.h"
#include "game/network/server_log_handlers.h"

#include <tsl/ordered_map.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvane {

class IPlayerCharacterData;
class IBuildingSaveData;
class IActivatableEntity;
class PartyData;
class Mail;
class GuildData;
struct CharacterItem;
struct StorageId;
struct ChatMessage;
struct GuildInvitationData;
struct GuildRoleData;
struct PartyInvitationData;
struct SocialCharacterData;
struct UserHandleData;
enum class StorageType : std::uint8_t;
enum class UITextKeys : std::uint16_t;
enum class UIFormatKeys : std::uint16_t;
enum class RewardGivenType : std::uint8_t;

/// Every storage of a world and its items, in the order the storages were first filled.
using StorageItemsMap = tsl::ordered_map<StorageId, std::vector<CharacterItem>>;

// The server's services that every handler reaches through the game instance. Stock sets are components on the
// network manager's object; a deployment replaces a whole set. Main thread only, except where an implementation
// says its tables are safe from other threads.

/// Who is online on this server: player characters by connection, id, user id and name, and user ids by connection.
/// The characters are live records (on a game server, the player character entities); the registry owns neither them
/// nor the connections. A connection may hold a user id without a character (the lobby).
class IServerUserHandlers {
public:
    virtual ~IServerUserHandlers() = default;
    virtual std::size_t PlayerCharactersCount() const = 0;
    /// In the order they were added.
    virtual std::vector<Engine::Ref<IPlayerCharacterData>> GetPlayerCharacters() const = 0;
    virtual bool TryGetPlayerCharacter(Engine::ConnectionId connectionId,
                                       Engine::Ref<IPlayerCharacterData>& playerCharacter) const = 0;
    /// 0 and false for a blank id.
    virtual bool TryGetConnectionId(const std::string& characterId, Engine::ConnectionId& connectionId) const = 0;
    virtual bool TryGetPlayerCharacterById(const std::string& characterId,
                                           Engine::Ref<IPlayerCharacterData>& playerCharacter) const = 0;
    /// Several connections may share a user id: this answers the first one registered.
    virtual bool TryGetPlayerCharacterByUserId(const std::string& userId,
                                               Engine::Ref<IPlayerCharacterData>& playerCharacter) const = 0;
    /// Names need not be unique: this answers one character of that name.
    virtual bool TryGetPlayerCharacterByName(const std::string& characterName,
                                             Engine::Ref<IPlayerCharacterData>& playerCharacter) const = 0;
    /// False for an empty character, one without id, user id or name, or a connection that already holds one.
    virtual bool AddPlayerCharacter(Engine::ConnectionId connectionId,
                                    Engine::Ref<IPlayerCharacterData> playerCharacter) = 0;
    /// Removes the connection's character from every index that still points at it; false when it held none.
    virtual bool RemovePlayerCharacter(Engine::ConnectionId connectionId, std::string& characterId,
                                       std::string& userId) = 0;
    virtual void ClearUsersAndPlayerCharacters() = 0;
    virtual std::size_t UserIdsCount() const = 0;
    virtual std::vector<std::string> GetUserIds() const = 0;
    virtual bool TryGetUserId(Engine::ConnectionId connectionId, std::string& userId) const = 0;
    /// False, and no change, when the connection has a user id already.
    virtual bool AddUserId(Engine::ConnectionId connectionId, const std::string& userId) = 0;
    virtual bool RemoveUserId(Engine::ConnectionId connectionId, std::string& userId) = 0;
    virtual void BanUserByCharacterName(const std::string& characterName, std::int32_t days) = 0;
    virtual void UnbanUserByCharacterName(const std::string& characterName) = 0;
    virtual void MuteCharacterByName(const std::string& characterName, std::int32_t minutes) = 0;
    virtual void UnmuteCharacterByName(const std::string& characterName) = 0;
    /// Plain additions to the online character of that user, with no lower bound: the caller checks a decrease.
    virtual void ChangeUserSoftCurrency(const std::string& userId, std::int64_t amount) = 0;
    virtual void ChangeUserHardCurrency(const std::string& userId, std::int64_t amount) = 0;
    virtual void ChangeUserExp(const std::string& userId, std::int32_t exp) = 0;
};

/// Every building of the running world by building id. On a server the building is its own save record.
class IServerBuildingHandlers {
public:
    virtual ~IServerBuildingHandlers() = default;
    virtual std::size_t BuildingsCount() const = 0;
    virtual std::vector<Engine::Ref<IBuildingSaveData>> GetBuildings() const = 0;
    virtual bool TryGetBuilding(const std::string& id, Engine::Ref<IBuildingSaveData>& building) const = 0;
    /// False, and no change, when the id is taken.
    virtual bool AddBuilding(const std::string& id, Engine::Ref<IBuildingSaveData> building) = 0;
    virtual bool RemoveBuilding(const std::string& id) = 0;
    virtual void ClearBuildings() = 0;
    /// Buildings of kind `entityId` that the character made.
    virtual std::int32_t CountPlayerBuildings(const std::string& characterId, std::int32_t entityId) const = 0;
};

/// Marks of who is online across servers, and the answers to a client's online queries.
class IServerPlayerHandlers {
public:
    virtual ~IServerPlayerHandlers() = default;
    virtual void MarkOnlinePlayer(const std::string& userId, const std::string& characterId) = 0;
    virtual void ClearOnlinePlayers() = 0;
    virtual void HandleRequestOnlineCharacter(Engine::MessageContext& context) = 0;
    virtual void HandleRequestOnlineUser(Engine::MessageContext& context) = 0;
    /// Brings a dead player character back where the current map says (its own place without a map). An entity is
    /// warped there and respawned; a plain record only has its map and position set. `option` is the client's choice.
    virtual void Respawn(std::int32_t option, IPlayerCharacterData& playerCharacter) = 0;
};

/// One-way notices to one client. Each sends one message to one connection; a closed connection is the layer's
/// affair. Reward notices of an amount of 0 or less are not sent.
class IServerGameMessageHandlers {
public:
    virtual ~IServerGameMessageHandlers() = default;
    virtual void SendGameMessage(Engine::ConnectionId connectionId, UITextKeys message) = 0;
    virtual void SendFormattedGameMessage(Engine::ConnectionId connectionId, UIFormatKeys format,
                                          const std::vector<std::string>& args) = 0;
    virtual void NotifyRewardExp(Engine::ConnectionId connectionId, RewardGivenType givenType, std::int32_t amount) = 0;
    virtual void NotifyRewardSoftCurrency(Engine::ConnectionId connectionId, RewardGivenType givenType,
                                          std::int64_t amount) = 0;
    virtual void NotifyRewardItem(Engine::ConnectionId connectionId, RewardGivenType givenType, std::int32_t dataId,
                                  std::int32_t amount) = 0;
    virtual void NotifyRewardCurrency(Engine::ConnectionId connectionId, RewardGivenType givenType, std::int32_t dataId,
                                      std::int32_t amount) = 0;
    virtual void NotifyStorageItems(Engine::ConnectionId connectionId, StorageType storageType,
                                    const std::string& storageOwnerId,
                                    const std::vector<CharacterItem>& storageItems) = 0;
    virtual void NotifyStorageOpened(Engine::ConnectionId connectionId, StorageType storageType,
                                     const std::string& storageOwnerId, std::uint32_t objectId,
                                     std::int32_t weightLimit, std::int32_t slotLimit) = 0;
    virtual void NotifyStorageClosed(Engine::ConnectionId connectionId, StorageType storageType,
                                     const std::string& storageOwnerId) = 0;
    virtual void SendSetPartyData(Engine::ConnectionId connectionId, std::int32_t id, bool shareExp, bool shareItem,
                                  const std::string& leaderId) = 0;
    virtual void SendSetPartyLeader(Engine::ConnectionId connectionId, std::int32_t id,
                                    const std::string& leaderId) = 0;
    virtual void SendSetPartySetting(Engine::ConnectionId connectionId, std::int32_t id, bool shareExp,
                                     bool shareItem) = 0;
    virtual void SendClearPartyData(Engine::ConnectionId connectionId, std::int32_t id) = 0;
    virtual void SendAddPartyMember(Engine::ConnectionId connectionId, std::int32_t id,
                                    const SocialCharacterData& member) = 0;
    virtual void SendUpdatePartyMember(Engine::ConnectionId connectionId, std::int32_t id,
                                       const SocialCharacterData& member) = 0;
    virtual void SendRemovePartyMember(Engine::ConnectionId connectionId, std::int32_t id,
                                       const std::string& memberId) = 0;
    virtual void SendNotifyPartyInvitation(Engine::ConnectionId connectionId,
                                           const PartyInvitationData& invitation) = 0;
    virtual void SendSetGuildData(Engine::ConnectionId connectionId, std::int32_t id, const std::string& guildName,
                                  const std::string& leaderId) = 0;
    virtual void SendSetGuildLeader(Engine::ConnectionId connectionId, std::int32_t id,
                                    const std::string& leaderId) = 0;
    virtual void SendSetGuildMessage(Engine::ConnectionId connectionId, std::int32_t id,
                                     const std::string& message) = 0;
    virtual void SendSetGuildMessage2(Engine::ConnectionId connectionId, std::int32_t id,
                                      const std::string& message) = 0;
    virtual void SendSetGuildOptions(Engine::ConnectionId connectionId, std::int32_t id,
                                     const std::string& options) = 0;
    virtual void SendSetGuildAutoAcceptRequests(Engine::ConnectionId connectionId, std::int32_t id,
                                                bool autoAcceptRequests) = 0;
    virtual void SendSetGuildScore(Engine::ConnectionId connectionId, std::int32_t id, std::int32_t score) = 0;
    virtual void SendSetGuildRank(Engine::ConnectionId connectionId, std::int32_t id, std::int32_t rank) = 0;
    virtual void SendSetGuildRole(Engine::ConnectionId connectionId, std::int32_t id, std::uint8_t guildRole,
                                  const GuildRoleData& guildRoleData) = 0;
    virtual void SendSetGuildMemberRole(Engine::ConnectionId connectionId, std::int32_t id, const std::string& memberId,
                                        std::uint8_t guildRole) = 0;
    virtual void SendClearGuildData(Engine::ConnectionId connectionId, std::int32_t id) = 0;
    virtual void SendAddGuildMember(Engine::ConnectionId connectionId, std::int32_t id,
                                    const SocialCharacterData& member) = 0;
    virtual void SendUpdateGuildMember(Engine::ConnectionId connectionId, std::int32_t id,
                                       const SocialCharacterData& member) = 0;
    virtual void SendRemoveGuildMember(Engine::ConnectionId connectionId, std::int32_t id,
                                       const std::string& memberId) = 0;
    virtual void SendSetGuildSkillLevel(Engine::ConnectionId connectionId, std::int32_t id, std::int32_t dataId,
                                        std::int32_t level) = 0;
    virtual void SendSetGuildSoftCurrency(Engine::ConnectionId connectionId, std::int32_t id,
                                          std::int64_t softCurrency) = 0;
    virtual void SendSetGuildLevelExpSkillPoint(Engine::ConnectionId connectionId, std::int32_t id, std::int32_t level,
                                                std::int32_t exp, std::int32_t skillPoint) = 0;
    virtual void SendNotifyGuildInvitation(Engine::ConnectionId connectionId,
                                           const GuildInvitationData& invitation) = 0;
    virtual void SendSetUserHandle(Engine::ConnectionId connectionId, const UserHandleData& userHandle) = 0;
};

/// One conversion inside a storage: `amount` of item `dataId` become `convertedAmount` of `convertedDataId`.
struct StorageConvertItemsEntry {
    std::int32_t dataId = 0;
    std::int32_t amount = 0;
    std::int32_t convertedDataId = 0;
    std::int32_t convertedAmount = 0;
};

/// The contents of every storage and which connections have which storage open. A storage entity is the world
/// object a building storage was opened through (its building record names the storage); it is not owned.
class IServerStorageHandlers {
public:
    virtual ~IServerStorageHandlers() = default;
    /// The service's own map of every storage; callers may change it in place.
    virtual StorageItemsMap& GetAllStorageItems() = 0;
    /// Opens the storage for the connection when the access rule allows, else sends the refusal as a game message.
    virtual void OpenStorage(Engine::ConnectionId connectionId, IPlayerCharacterData& playerCharacter,
                             Engine::Ref<IActivatableEntity> storageEntity, const StorageId& storageId) = 0;
    virtual void CloseStorage(Engine::ConnectionId connectionId, const StorageId& storageId) = 0;
    /// Closes every storage that the connection has open.
    virtual Engine::Task<> CloseAllStorages(Engine::ConnectionId connectionId) = 0;
    /// Converts inside the storage and answers the products that did not fit (their inputs are used up).
    virtual Engine::Task<std::vector<CharacterItem>> ConvertStorageItems(
        StorageId storageId, std::vector<StorageConvertItemsEntry> convertItems) = 0;
    /// The storage's items; a storage not known yet starts empty.
    virtual std::vector<CharacterItem> GetStorageItems(const StorageId& storageId) = 0;
    /// Replaces a storage's items whole.
    virtual void SetStorageItems(const StorageId& storageId, std::vector<CharacterItem> items) = 0;
    virtual bool IsStorageEntityOpen(const Engine::Ref<IActivatableEntity>& storageEntity) const = 0;
    virtual std::vector<CharacterItem> GetStorageEntityItems(const Engine::Ref<IActivatableEntity>& storageEntity) = 0;
    virtual bool CanAccessStorage(const IPlayerCharacterData& playerCharacter,
                                  const Engine::Ref<IActivatableEntity>& storageEntity, const StorageId& storageId,
                                  UITextKeys& uiTextKeys) const = 0;
    virtual void ClearStorage() = 0;
    /// Sends the storage's items to every connection that has it open.
    virtual void NotifyStorageItemsUpdated(StorageType storageType, const std::string& storageOwnerId) = 0;
};

/// The parties of the world and the pending invitations. An invitation expires by itself after the social
/// settings' time-out; renewing it restarts that time-out.
class IServerPartyHandlers {
public:
    virtual ~IServerPartyHandlers() = default;
    virtual std::size_t PartiesCount() const = 0;
    virtual std::vector<std::shared_ptr<PartyData>> GetParties() const = 0;
    virtual bool TryGetParty(std::int32_t partyId, std::shared_ptr<PartyData>& party) const = 0;
    virtual bool ContainsParty(std::int32_t partyId) const = 0;
    /// An empty record is ignored.
    virtual void SetParty(std::int32_t partyId, std::shared_ptr<PartyData> party) = 0;
    virtual void RemoveParty(std::int32_t partyId) = 0;
    virtual bool HasPartyInvitation(std::int32_t partyId, const std::string& characterId) const = 0;
    virtual void AppendPartyInvitation(std::int32_t partyId, const std::string& characterId) = 0;
    virtual void RemovePartyInvitation(std::int32_t partyId, const std::string& characterId) = 0;
    virtual void ClearParty() = 0;
};

/// The guilds of the world, the pending invitations (as for parties) and guild experience.
class IServerGuildHandlers {
public:
    virtual ~IServerGuildHandlers() = default;
    virtual std::size_t GuildsCount() const = 0;
    virtual std::vector<std::shared_ptr<GuildData>> GetGuilds() const = 0;
    virtual bool TryGetGuild(std::int32_t guildId, std::shared_ptr<GuildData>& guild) const = 0;
    virtual bool ContainsGuild(std::int32_t guildId) const = 0;
    /// An empty record is ignored.
    virtual void SetGuild(std::int32_t guildId, std::shared_ptr<GuildData> guild) = 0;
    virtual void RemoveGuild(std::int32_t guildId) = 0;
    virtual bool HasGuildInvitation(std::int32_t guildId, const std::string& characterId) const = 0;
    virtual void AppendGuildInvitation(std::int32_t guildId, const std::string& characterId) = 0;
    virtual void RemoveGuildInvitation(std::int32_t guildId, const std::string& characterId) = 0;
    virtual void ClearGuild() = 0;
    /// Through a member; tells every online member the guild's level, exp and skill points.
    virtual void IncreaseGuildExp(const IPlayerCharacterData& playerCharacter, std::int32_t exp) = 0;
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

/// Mail sent by server code to a user; answers whether it was sent.
class IServerMailHandlers {
public:
    virtual ~IServerMailHandlers() = default;
    virtual Engine::Task<bool> SendMail(Mail mail) = 0;
};

}  // namespace Korvane
