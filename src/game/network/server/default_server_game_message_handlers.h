/*
 * Declares the component through which server code pushes notices to one client at a time. As an
 * Engine::Component it can wake on a scene object and find its manager there; as an
 * IServerGameMessageHandlers it can be called by code that knows only the interface. Everything to
 * be sent arrives as arguments, and the manager reference is the only state, so calls do not
 * depend on earlier calls.
 */
#pragma once

#include "engine/scene/component.h"
#include "game/network/server_handlers.h"

#include <functional>

namespace Engine {
// The forward declaration is enough because Server() only names the type behind a pointer. Code
// that calls into the server has to include its real header.
class NetServer;
}  // namespace Engine

namespace Korvane {

// Declared by name only, which keeps the manager's header out of every file that includes this
// one.
class BaseGameNetworkManager;

/// The stock one-way notices. It sends through the network manager on its own object, found when it wakes; without
/// one (or while the server is not running) nothing is sent.
class DefaultServerGameMessageHandlers : public Engine::Component, public IServerGameMessageHandlers {
public:
    // Empty until Awake or SetManager has supplied a manager. The result is a reference to the
    // field, so it shows later changes too.
    const Engine::Ref<BaseGameNetworkManager>& Manager() const { return _manager; }
    // Assigning a manager before the component wakes keeps Awake from searching for one. Assigning
    // an empty one later silences the notices, since sending does not search again.
    void SetManager(Engine::Ref<BaseGameNetworkManager> manager) { _manager = std::move(manager); }

    void SendGameMessage(Engine::ConnectionId connectionId, UITextKeys message) override;
    void SendFormattedGameMessage(Engine::ConnectionId connectionId, UIFormatKeys format,
                                  const std::vector<std::string>& args) override;
    void NotifyRewardExp(Engine::ConnectionId connectionId, RewardGivenType givenType, std::int32_t amount) override;
    void NotifyRewardSoftCurrency(Engine::ConnectionId connectionId, RewardGivenType givenType,
                                  std::int64_t amount) override;
    void NotifyRewardItem(Engine::ConnectionId connectionId, RewardGivenType givenType, std::int32_t dataId,
                          std::int32_t amount) override;
    void NotifyRewardCurrency(Engine::ConnectionId connectionId, RewardGivenType givenType, std::int32_t dataId,
                              std::int32_t amount) override;
    // The storage is named in full on each call because this class does not remember which
    // storages a client has open. Nothing here checks that opened, items and closed calls belong
    // together, so keeping them in step is up to the caller.
    void NotifyStorageItems(Engine::ConnectionId connectionId, StorageType storageType,
                            const std::string& storageOwnerId, const std::vector<CharacterItem>& storageItems) override;
    void NotifyStorageOpened(Engine::ConnectionId connectionId, StorageType storageType,
                             const std::string& storageOwnerId, std::uint32_t objectId, std::int32_t weightLimit,
                             std::int32_t slotLimit) override;
    void NotifyStorageClosed(Engine::ConnectionId connectionId, StorageType storageType,
                             const std::string& storageOwnerId) override;
    // In the party methods id is a party id, in the guild methods a guild id. Both are plain
    // std::int32_t, so the compiler cannot catch one passed for the other.
    void SendSetPartyData(Engine::ConnectionId connectionId, std::int32_t id, bool shareExp, bool shareItem,
                          const std::string& leaderId) override;
    void SendSetPartyLeader(Engine::ConnectionId connectionId, std::int32_t id, const std::string& leaderId) override;
    void SendSetPartySetting(Engine::ConnectionId connectionId, std::int32_t id, bool shareExp,
                             bool shareItem) override;
    void SendClearPartyData(Engine::ConnectionId connectionId, std::int32_t id) override;
    void SendAddPartyMember(Engine::ConnectionId connectionId, std::int32_t id,
                            const SocialCharacterData& member) override;
    void SendUpdatePartyMember(Engine::ConnectionId connectionId, std::int32_t id,
                               const SocialCharacterData& member) override;
    // Members are identified by a string id, while the groups they belong to have integer ids.
    void SendRemovePartyMember(Engine::ConnectionId connectionId, std::int32_t id,
                               const std::string& memberId) override;
    void SendNotifyPartyInvitation(Engine::ConnectionId connectionId, const PartyInvitationData& invitation) override;
    void SendSetGuildData(Engine::ConnectionId connectionId, std::int32_t id, const std::string& guildName,
                          const std::string& leaderId) override;
    void SendSetGuildLeader(Engine::ConnectionId connectionId, std::int32_t id, const std::string& leaderId) override;
    void SendSetGuildMessage(Engine::ConnectionId connectionId, std::int32_t id, const std::string& message) override;
    void SendSetGuildMessage2(Engine::ConnectionId connectionId, std::int32_t id, const std::string& message) override;
    void SendSetGuildOptions(Engine::ConnectionId connectionId, std::int32_t id, const std::string& options) override;
    void SendSetGuildAutoAcceptRequests(Engine::ConnectionId connectionId, std::int32_t id,
                                        bool autoAcceptRequests) override;
    void SendSetGuildScore(Engine::ConnectionId connectionId, std::int32_t id, std::int32_t score) override;
    void SendSetGuildRank(Engine::ConnectionId connectionId, std::int32_t id, std::int32_t rank) override;
    // guildRole is a std::uint8_t here and in SendSetGuildMemberRole, and the two must use the
    // same number for the same role.
    void SendSetGuildRole(Engine::ConnectionId connectionId, std::int32_t id, std::uint8_t guildRole,
                          const GuildRoleData& guildRoleData) override;
    void SendSetGuildMemberRole(Engine::ConnectionId connectionId, std::int32_t id, const std::string& memberId,
                                std::uint8_t guildRole) override;
    void SendClearGuildData(Engine::ConnectionId connectionId, std::int32_t id) override;
    void SendAddGuildMember(Engine::ConnectionId connectionId, std::int32_t id,
                            const SocialCharacterData& member) override;
    void SendUpdateGuildMember(Engine::ConnectionId connectionId, std::int32_t id,
                               const SocialCharacterData& member) override;
    void SendRemoveGuildMember(Engine::ConnectionId connectionId, std::int32_t id,
                               const std::string& memberId) override;
    void SendSetGuildSkillLevel(Engine::ConnectionId connectionId, std::int32_t id, std::int32_t dataId,
                                std::int32_t level) override;
    void SendSetGuildSoftCurrency(Engine::ConnectionId connectionId, std::int32_t id,
                                  std::int64_t softCurrency) override;
    void SendSetGuildLevelExpSkillPoint(Engine::ConnectionId connectionId, std::int32_t id, std::int32_t level,
                                        std::int32_t exp, std::int32_t skillPoint) override;
    void SendNotifyGuildInvitation(Engine::ConnectionId connectionId, const GuildInvitationData& invitation) override;
    // Concerns the user behind the connection and not a party or guild, so it takes no group id.
    void SendSetUserHandle(Engine::ConnectionId connectionId, const UserHandleData& userHandle) override;

protected:
    // Protected because it is a step in the component's life and not part of the handler
    // interface.
    void Awake() override;

private:
    // May return null, so each use has to test the result before sending.
    Engine::NetServer* Server() const;
    // Takes the callback by const reference and does not store it, so lambdas that capture the
    // caller's locals by reference fit here.
    void Send(Engine::ConnectionId connectionId, std::uint16_t messageId,
              const std::function<void(Engine::BinaryWriter&)>& write) const;

    // Set by Awake or SetManager and read through Server(). Empty is a valid state and means that
    // nothing is sent.
    Engine::Ref<BaseGameNetworkManager> _manager;
};

}  // namespace Korvane
