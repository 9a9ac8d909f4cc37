/*
 * Writes the server's one-way notices to a single client, named by its connection id. Simple
 * notices go through Send, which passes the net server a callback that writes the payload. Party
 * and guild updates instead hand the server itself to SocialMessageExtensions, with a message id
 * that says which kind of group they concern. Both paths ask for the server at the moment of
 * sending, so a notice raised while there is none is dropped, not queued. The methods return
 * nothing and change no game state, and reaching a whole group takes one call per recipient.
 */
#include "game/network/server/default_server_game_message_handlers.h"

#include "engine/base/describe.h"
#include "engine/net/net_server.h"
#include "game/character/character_item.h"
#include "game/character/social_messages.h"
#include "game/character/storage_ids.h"
#include "game/character/unlockable_content.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/game_networking_consts.h"
#include "game/network/records/social_message_extensions.h"
#include "game/network/records/wire_record.h"
#include "game/rules/gameplay_rule_types.h"
#include "game/rules/guild_data.h"
#include "game/rules/party_data.h"

namespace Korvane {

// Looks for a manager on the same object only when none was assigned, so one passed to SetManager
// before this runs stays in place. If the lookup finds nothing, _manager stays empty and the send
// methods do nothing.
void DefaultServerGameMessageHandlers::Awake()
{
    if (!_manager)
        _manager = GetComponent<BaseGameNetworkManager>();
}

// Asks the manager afresh on each call instead of caching the pointer, so a server that is started
// or stopped later is noticed by the next send. The result is null when there is no manager or
// when the manager has no server to give.
Engine::NetServer* DefaultServerGameMessageHandlers::Server() const
{
    return _manager ? _manager->Server() : nullptr;
}

// Common path for the notices that write their own payload. The callback can run only if there is
// a server, so it must do nothing but write. Ordered delivery matters for pairs such as storage
// opened and storage closed, which would mislead the client if they arrived the other way round.
void DefaultServerGameMessageHandlers::Send(Engine::ConnectionId connectionId, std::uint16_t messageId,
                                            const std::function<void(Engine::BinaryWriter&)>& write) const
{
    if (Engine::NetServer* server = Server())
        server->SendMessage(connectionId, messageId, 0, Engine::DeliveryMethod::ReliableOrdered, write);
}

void DefaultServerGameMessageHandlers::SendGameMessage(Engine::ConnectionId connectionId, UITextKeys message)
{
    // The record lives on this stack frame and the callback holds it by reference, so the callback
    // is good only for the length of the Send call.
    GameMessage record;
    record.message = message;
    Send(connectionId, GameNetworkingConsts::GameMessage,
         [&record](Engine::BinaryWriter& writer) { record.Serialize(writer); });
}

// Sends a format key with its arguments rather than finished text. The arguments are copied in the
// order given, so the caller has to supply them in the order the format expects.
void DefaultServerGameMessageHandlers::SendFormattedGameMessage(Engine::ConnectionId connectionId, UIFormatKeys format,
                                                                const std::vector<std::string>& args)
{
    FormattedGameMessage record;
    record.format = format;
    record.args = args;
    Send(connectionId, GameNetworkingConsts::FormattedGameMessage,
         [&record](Engine::BinaryWriter& writer) { record.Serialize(writer); });
}

void DefaultServerGameMessageHandlers::NotifyRewardExp(Engine::ConnectionId connectionId, RewardGivenType givenType,
                                                       std::int32_t amount)
{
    // Nothing gained means nothing to tell, so callers can pass a computed reward without testing
    // it first: 25 is sent, 0 and -3 are not. The other reward notices keep the same rule.
    if (amount <= 0)
        return;
    Send(connectionId, GameNetworkingConsts::NotifyRewardExp, [&](Engine::BinaryWriter& writer) {
        // The cast keeps only eight bits, so the values of RewardGivenType must fit in a byte. The
        // receiver has to read the byte first and the packed amount second.
        writer.PutByte(static_cast<std::uint8_t>(givenType));
        writer.PutPackedInt(amount);
    });
}

void DefaultServerGameMessageHandlers::NotifyRewardSoftCurrency(Engine::ConnectionId connectionId,
                                                                RewardGivenType givenType, std::int64_t amount)
{
    if (amount <= 0)
        return;
    Send(connectionId, GameNetworkingConsts::NotifyRewardSoftCurrency, [&](Engine::BinaryWriter& writer) {
        writer.PutByte(static_cast<std::uint8_t>(givenType));
        // This amount is 64-bit, so it goes through the long writer. Squeezing it into the
        // std::int32_t used by the other rewards would lose anything above 2147483647, such as
        // 3000000000.
        Wire::PutPackedLong(writer, amount);
    });
}

// Reports one data id per call, so a reward made of several kinds of item needs several calls.
void DefaultServerGameMessageHandlers::NotifyRewardItem(Engine::ConnectionId connectionId, RewardGivenType givenType,
                                                        std::int32_t dataId, std::int32_t amount)
{
    if (amount <= 0)
        return;
    Send(connectionId, GameNetworkingConsts::NotifyRewardItem, [&](Engine::BinaryWriter& writer) {
        writer.PutByte(static_cast<std::uint8_t>(givenType));
        // The data id goes before the amount. Both are packed ints, so swapping them on one side
        // would still decode but give the wrong item and count.
        writer.PutPackedInt(dataId);
        writer.PutPackedInt(amount);
    });
}

// Uses the same field layout as NotifyRewardItem. Only the message id tells the receiver that
// dataId names a currency and not an item.
void DefaultServerGameMessageHandlers::NotifyRewardCurrency(Engine::ConnectionId connectionId,
                                                            RewardGivenType givenType, std::int32_t dataId,
                                                            std::int32_t amount)
{
    if (amount <= 0)
        return;
    Send(connectionId, GameNetworkingConsts::NotifyRewardCurrency, [&](Engine::BinaryWriter& writer) {
        writer.PutByte(static_cast<std::uint8_t>(givenType));
        writer.PutPackedInt(dataId);
        writer.PutPackedInt(amount);
    });
}

// Sends the list it is given as a whole, not the difference from an earlier one. An empty list
// still goes out, so a client can learn that nothing is left in the storage.
void DefaultServerGameMessageHandlers::NotifyStorageItems(Engine::ConnectionId connectionId, StorageType storageType,
                                                          const std::string& storageOwnerId,
                                                          const std::vector<CharacterItem>& storageItems)
{
    Send(connectionId, GameNetworkingConsts::NotifyStorageItemsUpdated, [&](Engine::BinaryWriter& writer) {
        // The type and the owner id lead the payload in all three storage notices, which lets the
        // client match them to the same storage.
        writer.PutByte(static_cast<std::uint8_t>(storageType));
        Wire::PutString(writer, storageOwnerId);
        writer.PutRecords(storageItems);
    });
}

// Carries only the identity of the storage and its limits. The contents travel separately through
// NotifyStorageItems.
void DefaultServerGameMessageHandlers::NotifyStorageOpened(Engine::ConnectionId connectionId, StorageType storageType,
                                                           const std::string& storageOwnerId, std::uint32_t objectId,
                                                           std::int32_t weightLimit, std::int32_t slotLimit)
{
    Send(connectionId, GameNetworkingConsts::NotifyStorageOpened, [&](Engine::BinaryWriter& writer) {
        writer.PutByte(static_cast<std::uint8_t>(storageType));
        Wire::PutString(writer, storageOwnerId);
        // The unsigned writer fits objectId, a std::uint32_t, while the two limits after it are
        // signed. A reader has to mirror this choice field by field.
        writer.PutPackedUInt(objectId);
        writer.PutPackedInt(weightLimit);
        writer.PutPackedInt(slotLimit);
    });
}

// Needs no object id or limits: the type and owner id are enough to say which storage was closed.
void DefaultServerGameMessageHandlers::NotifyStorageClosed(Engine::ConnectionId connectionId, StorageType storageType,
                                                           const std::string& storageOwnerId)
{
    Send(connectionId, GameNetworkingConsts::NotifyStorageClosed, [&](Engine::BinaryWriter& writer) {
        writer.PutByte(static_cast<std::uint8_t>(storageType));
        Wire::PutString(writer, storageOwnerId);
    });
}

// The invitation writes itself straight from the caller's object, without a copy, so that object
// must stay alive until this call returns.
void DefaultServerGameMessageHandlers::SendNotifyPartyInvitation(Engine::ConnectionId connectionId,
                                                                 const PartyInvitationData& invitation)
{
    Send(connectionId, GameNetworkingConsts::NotifyPartyInvitation,
         [&invitation](Engine::BinaryWriter& writer) { invitation.Serialize(writer); });
}

// Follows the same path as the party invitation but under its own message id, which is what tells
// the receiver to read the payload as GuildInvitationData.
void DefaultServerGameMessageHandlers::SendNotifyGuildInvitation(Engine::ConnectionId connectionId,
                                                                 const GuildInvitationData& invitation)
{
    Send(connectionId, GameNetworkingConsts::NotifyGuildInvitation,
         [&invitation](Engine::BinaryWriter& writer) { invitation.Serialize(writer); });
}

// UserHandleData decides its own layout, so a new field there needs a matching reader but no
// change here.
void DefaultServerGameMessageHandlers::SendSetUserHandle(Engine::ConnectionId connectionId,
                                                         const UserHandleData& userHandle)
{
    Send(connectionId, GameNetworkingConsts::SetUserHandle,
         [&userHandle](Engine::BinaryWriter& writer) { userHandle.Serialize(writer); });
}

// The party and guild updates go on the social channel through the update senders.

void DefaultServerGameMessageHandlers::SendSetPartyData(Engine::ConnectionId connectionId, std::int32_t id,
                                                        bool shareExp, bool shareItem, const std::string& leaderId)
{
    // There is no callback on this path: the extension gets the server, the connection and the
    // message id, and does the sending. UpdateParty is shared by the calls for creating, leader,
    // settings and termination, so the function chosen is what tells these changes apart.
    if (Engine::NetServer* server = Server())
        SocialMessageExtensions::SendCreateParty(*server, connectionId, GameNetworkingConsts::UpdateParty, id, shareExp,
                                                 shareItem, leaderId);
}

// Passes just the party id and the new leader's id. The sharing flags have their own update in
// SendSetPartySetting.
void DefaultServerGameMessageHandlers::SendSetPartyLeader(Engine::ConnectionId connectionId, std::int32_t id,
                                                          const std::string& leaderId)
{
    if (Engine::NetServer* server = Server())
        SocialMessageExtensions::SendChangePartyLeader(*server, connectionId, GameNetworkingConsts::UpdateParty, id,
                                                       leaderId);
}

// Both flags travel together, so a caller that changes one must also pass the current value of the
// other. They are neighbouring bools, and the compiler will not notice if they are swapped.
void DefaultServerGameMessageHandlers::SendSetPartySetting(Engine::ConnectionId connectionId, std::int32_t id,
                                                           bool shareExp, bool shareItem)
{
    if (Engine::NetServer* server = Server())
        SocialMessageExtensions::SendPartySetting(*server, connectionId, GameNetworkingConsts::UpdateParty, id,
                                                  shareExp, shareItem);
}

// Tells one client that the party is over for it. The party data kept by the server is not touched
// here.
void DefaultServerGameMessageHandlers::SendClearPartyData(Engine::ConnectionId connectionId, std::int32_t id)
{
    if (Engine::NetServer* server = Server())
        SocialMessageExtensions::SendPartyTerminate(*server, connectionId, GameNetworkingConsts::UpdateParty, id);
}

// Member changes use UpdatePartyMember, not UpdateParty. The extension function is the same one
// that guilds use, so the message id is the only argument that says the member belongs to a party.
void DefaultServerGameMessageHandlers::SendAddPartyMember(Engine::ConnectionId connectionId, std::int32_t id,
                                                          const SocialCharacterData& member)
{
    if (Engine::NetServer* server = Server())
        SocialMessageExtensions::SendAddSocialMember(*server, connectionId, GameNetworkingConsts::UpdatePartyMember, id,
                                                     member);
}

// Takes the whole SocialCharacterData record again, as adding does, so the caller does not have to
// work out which fields changed.
void DefaultServerGameMessageHandlers::SendUpdatePartyMember(Engine::ConnectionId connectionId, std::int32_t id,
                                                             const SocialCharacterData& member)
{
    if (Engine::NetServer* server = Server())
        SocialMessageExtensions::SendUpdateSocialMember(*server, connectionId, GameNetworkingConsts::UpdatePartyMember,
                                                        id, member);
}

// Removal passes just the member's id, unlike adding and updating, which pass the full record.
void DefaultServerGameMessageHandlers::SendRemovePartyMember(Engine::ConnectionId connectionId, std::int32_t id,
                                                             const std::string& memberId)
{
    if (Engine::NetServer* server = Server())
        SocialMessageExtensions::SendRemoveSocialMember(*server, connectionId, GameNetworkingConsts::UpdatePartyMember,
                                                        id, memberId);
}

// Passes only the name and the leader. Messages, options, score, rank, roles, skills and currency
// each have a method of their own, so giving a client the full picture of a guild takes further
// calls.
void DefaultServerGameMessageHandlers::SendSetGuildData(Engine::ConnectionId connectionId, std::int32_t id,
                                                        const std::string& guildName, const std::string& leaderId)
{
    if (Engine::NetServer* server = Server())
        SocialMessageExtensions::SendCreateGuild(*server, connectionId, GameNetworkingConsts::UpdateGuild, id,
                                                 guildName, leaderId);
}

void DefaultServerGameMessageHandlers::SendSetGuildLeader(Engine::ConnectionId connectionId, std::int32_t id,
                                                          const std::string& leaderId)
{
    if (Engine::NetServer* server = Server())
        SocialMessageExtensions::SendChangeGuildLeader(*server, connectionId, GameNetworkingConsts::UpdateGuild, id,
                                                       leaderId);
}

void DefaultServerGameMessageHandlers::SendSetGuildMessage(Engine::ConnectionId connectionId, std::int32_t id,
                                                           const std::string& message)
{
    if (Engine::NetServer* server = Server())
        SocialMessageExtensions::SendSetGuildMessage(*server, connectionId, GameNetworkingConsts::UpdateGuild, id,
                                                     message);
}

// Differs from SendSetGuildMessage only in the extension function it calls. The parameters are
// identical, so a mix-up between the two texts would compile without complaint.
void DefaultServerGameMessageHandlers::SendSetGuildMessage2(Engine::ConnectionId connectionId, std::int32_t id,
                                                            const std::string& message)
{
    if (Engine::NetServer* server = Server())
        SocialMessageExtensions::SendSetGuildMessage2(*server, connectionId, GameNetworkingConsts::UpdateGuild, id,
                                                      message);
}

// The options are one string that is passed on unread, so its format is a matter between the code
// that fills it and the code that reads it.
void DefaultServerGameMessageHandlers::SendSetGuildOptions(Engine::ConnectionId connectionId, std::int32_t id,
                                                           const std::string& options)
{
    if (Engine::NetServer* server = Server())
        SocialMessageExtensions::SendSetGuildOptions(*server, connectionId, GameNetworkingConsts::UpdateGuild, id,
                                                     options);
}

void DefaultServerGameMessageHandlers::SendSetGuildAutoAcceptRequests(Engine::ConnectionId connectionId,
                                                                      std::int32_t id, bool autoAcceptRequests)
{
    if (Engine::NetServer* server = Server())
        SocialMessageExtensions::SendSetGuildAutoAcceptRequests(
            *server, connectionId, GameNetworkingConsts::UpdateGuild, id, autoAcceptRequests);
}

void DefaultServerGameMessageHandlers::SendSetGuildScore(Engine::ConnectionId connectionId, std::int32_t id,
                                                         std::int32_t score)
{
    if (Engine::NetServer* server = Server())
        SocialMessageExtensions::SendSetGuildScore(*server, connectionId, GameNetworkingConsts::UpdateGuild, id, score);
}

// Takes the same parameter types as SendSetGuildScore, and the two values are sent separately: a
// score change that also moves the rank needs both calls.
void DefaultServerGameMessageHandlers::SendSetGuildRank(Engine::ConnectionId connectionId, std::int32_t id,
                                                        std::int32_t rank)
{
    if (Engine::NetServer* server = Server())
        SocialMessageExtensions::SendSetGuildRank(*server, connectionId, GameNetworkingConsts::UpdateGuild, id, rank);
}

// Describes the role itself: guildRole is its number and guildRoleData its content. Which member
// holds it is sent by SendSetGuildMemberRole.
void DefaultServerGameMessageHandlers::SendSetGuildRole(Engine::ConnectionId connectionId, std::int32_t id,
                                                        std::uint8_t guildRole, const GuildRoleData& guildRoleData)
{
    if (Engine::NetServer* server = Server())
        SocialMessageExtensions::SendSetGuildRole(*server, connectionId, GameNetworkingConsts::UpdateGuild, id,
                                                  guildRole, guildRoleData);
}

// Goes out under UpdateGuild although it concerns a single member. UpdateGuildMember is used here
// for adding, updating and removing members.
void DefaultServerGameMessageHandlers::SendSetGuildMemberRole(Engine::ConnectionId connectionId, std::int32_t id,
                                                              const std::string& memberId, std::uint8_t guildRole)
{
    if (Engine::NetServer* server = Server())
        SocialMessageExtensions::SendSetGuildMemberRole(*server, connectionId, GameNetworkingConsts::UpdateGuild, id,
                                                        memberId, guildRole);
}

// The guild counterpart of SendClearPartyData: it passes only the id, and the entry in the
// server's guild store stays until RemoveGuild or ClearGuild is called there.
void DefaultServerGameMessageHandlers::SendClearGuildData(Engine::ConnectionId connectionId, std::int32_t id)
{
    if (Engine::NetServer* server = Server())
        SocialMessageExtensions::SendGuildTerminate(*server, connectionId, GameNetworkingConsts::UpdateGuild, id);
}

// Shares its extension function with SendAddPartyMember. Passing UpdatePartyMember here would
// still compile, but the member would go out under the party's message id.
void DefaultServerGameMessageHandlers::SendAddGuildMember(Engine::ConnectionId connectionId, std::int32_t id,
                                                          const SocialCharacterData& member)
{
    if (Engine::NetServer* server = Server())
        SocialMessageExtensions::SendAddSocialMember(*server, connectionId, GameNetworkingConsts::UpdateGuildMember, id,
                                                     member);
}

void DefaultServerGameMessageHandlers::SendUpdateGuildMember(Engine::ConnectionId connectionId, std::int32_t id,
                                                             const SocialCharacterData& member)
{
    if (Engine::NetServer* server = Server())
        SocialMessageExtensions::SendUpdateSocialMember(*server, connectionId, GameNetworkingConsts::UpdateGuildMember,
                                                        id, member);
}

void DefaultServerGameMessageHandlers::SendRemoveGuildMember(Engine::ConnectionId connectionId, std::int32_t id,
                                                             const std::string& memberId)
{
    if (Engine::NetServer* server = Server())
        SocialMessageExtensions::SendRemoveSocialMember(*server, connectionId, GameNetworkingConsts::UpdateGuildMember,
                                                        id, memberId);
}

// The guild id, the skill's data id and the level are all std::int32_t in a row, so their order
// has to be checked by eye.
void DefaultServerGameMessageHandlers::SendSetGuildSkillLevel(Engine::ConnectionId connectionId, std::int32_t id,
                                                              std::int32_t dataId, std::int32_t level)
{
    if (Engine::NetServer* server = Server())
        SocialMessageExtensions::SendSetGuildSkillLevel(*server, connectionId, GameNetworkingConsts::UpdateGuild, id,
                                                        dataId, level);
}

// The balance stays 64-bit all the way to the extension, like the amount in
// NotifyRewardSoftCurrency.
void DefaultServerGameMessageHandlers::SendSetGuildSoftCurrency(Engine::ConnectionId connectionId, std::int32_t id,
                                                                std::int64_t softCurrency)
{
    if (Engine::NetServer* server = Server())
        SocialMessageExtensions::SendSetGuildSoftCurrency(*server, connectionId, GameNetworkingConsts::UpdateGuild, id,
                                                          softCurrency);
}

// Level, exp and skill points go out in one call, so the client is not left with a new level
// beside old exp. The guild store announces a gain of guild exp with these same three values.
void DefaultServerGameMessageHandlers::SendSetGuildLevelExpSkillPoint(Engine::ConnectionId connectionId,
                                                                      std::int32_t id, std::int32_t level,
                                                                      std::int32_t exp, std::int32_t skillPoint)
{
    if (Engine::NetServer* server = Server())
        SocialMessageExtensions::SendSetGuildLevelExpSkillPoint(
            *server, connectionId, GameNetworkingConsts::UpdateGuild, id, level, exp, skillPoint);
}

}  // namespace Korvane

// Names Engine::Component as the base of the described class. The handler interface, its second
// base, is not listed.
DESCRIBE(Korvane::DefaultServerGameMessageHandlers, Engine::Component);
