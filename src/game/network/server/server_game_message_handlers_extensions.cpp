/*
 * Builds larger party and guild notifications out of the single-message calls of a message
 * handler. One group of functions sends to a given connection, up to the full state of a party or
 * guild. The other sends one change to every member who is online, finding each connection through
 * the server's user registry. Values are mostly read from the party or guild at the time of the
 * call, so the data must be updated before its change is announced. Null parties and guilds
 * produce no messages.
 */
#include "game/network/server/server_game_message_handlers_extensions.h"

#include "game/character/character_item.h"
#include "game/character/storage_ids.h"
#include "game/instance/game_instance.h"
#include "game/network/server_handlers.h"
#include "game/rules/guild_data.h"
#include "game/rules/party_data.h"

#include <functional>

namespace Korvane {

namespace server_game_message_handlers_extensions_cpp {

/// Each online member's connection in member order; `skipId` (when not empty) is left out.
void ForEachOnlineMember(const SocialGroupData& group, const std::string& skipId,
                         const std::function<void(Engine::ConnectionId)>& send)
{
    // Without a registered user registry no member can be matched to a connection, so the whole
    // broadcast does nothing.
    const Engine::Ref<IServerUserHandlers>& users = GameInstance::ServerUserHandlers();
    if (!users)
        return;
    for (const SocialCharacterData& member : group.GetMembers()) {
        // The emptiness test makes an empty skipId mean that nobody is left out, even if a
        // member's own id happened to be empty.
        if (!skipId.empty() && member.id == skipId)
            continue;
        // Declared inside the loop so that each lookup starts from NoConnection and cannot inherit
        // the previous member's connection.
        Engine::ConnectionId connectionId = Engine::NoConnection;
        // Members who are offline are passed over without an error and nothing is kept for them;
        // they need the full data when they next connect.
        if (users->TryGetConnectionId(member.id, connectionId))
            send(connectionId);
    }
}

}  // namespace server_game_message_handlers_extensions_cpp

namespace ServerGameMessageHandlersExtensions {

using server_game_message_handlers_extensions_cpp::ForEachOnlineMember;
using Conn = Engine::ConnectionId;

// The inner call has the same name but is the handler's member function, so this does not recurse.
// The null check is repeated in each sender, which lets the SendSetFull functions pass their
// pointer straight through.
void SendSetPartyData(IServerGameMessageHandlers& handlers, Conn connectionId, const std::shared_ptr<PartyData>& party)
{
    if (party)
        handlers.SendSetPartyData(connectionId, party->id, party->shareExp, party->shareItem, party->leaderId);
}

// Carries only the id, name and leader. Messages, rank, score, options and the rest have senders
// of their own, which SendSetFullGuildData combines.
void SendSetGuildData(IServerGameMessageHandlers& handlers, Conn connectionId, const std::shared_ptr<GuildData>& guild)
{
    if (guild)
        handlers.SendSetGuildData(connectionId, guild->id, guild->guildName, guild->leaderId);
}

void SendSetGuildMessage(IServerGameMessageHandlers& handlers, Conn connectionId,
                         const std::shared_ptr<GuildData>& guild)
{
    if (guild)
        handlers.SendSetGuildMessage(connectionId, guild->id, guild->guildMessage);
}

// Sends guildMessage2, a text separate from the one SendSetGuildMessage sends; changing one does
// not require sending the other.
void SendSetGuildMessage2(IServerGameMessageHandlers& handlers, Conn connectionId,
                          const std::shared_ptr<GuildData>& guild)
{
    if (guild)
        handlers.SendSetGuildMessage2(connectionId, guild->id, guild->guildMessage2);
}

void SendSetGuildScore(IServerGameMessageHandlers& handlers, Conn connectionId, const std::shared_ptr<GuildData>& guild)
{
    if (guild)
        handlers.SendSetGuildScore(connectionId, guild->id, guild->score);
}

void SendSetGuildRank(IServerGameMessageHandlers& handlers, Conn connectionId, const std::shared_ptr<GuildData>& guild)
{
    if (guild)
        handlers.SendSetGuildRank(connectionId, guild->id, guild->rank);
}

void SendSetGuildOptions(IServerGameMessageHandlers& handlers, Conn connectionId,
                         const std::shared_ptr<GuildData>& guild)
{
    if (guild)
        handlers.SendSetGuildOptions(connectionId, guild->id, guild->options);
}

void SendSetGuildAutoAcceptRequests(IServerGameMessageHandlers& handlers, Conn connectionId,
                                    const std::shared_ptr<GuildData>& guild)
{
    if (guild)
        handlers.SendSetGuildAutoAcceptRequests(connectionId, guild->id, guild->autoAcceptRequests);
}

void SendSetGuildSoftCurrency(IServerGameMessageHandlers& handlers, Conn connectionId,
                              const std::shared_ptr<GuildData>& guild)
{
    if (guild)
        handlers.SendSetGuildSoftCurrency(connectionId, guild->id, guild->softCurrency);
}

// The three values travel in one message, so a receiver does not get a new level paired with an
// old exp or skill point count.
void SendSetGuildLevelExpSkillPoint(IServerGameMessageHandlers& handlers, Conn connectionId,
                                    const std::shared_ptr<GuildData>& guild)
{
    if (guild)
        handlers.SendSetGuildLevelExpSkillPoint(connectionId, guild->id, guild->level, guild->exp, guild->skillPoint);
}

// Sends one message per member and leaves nobody out, so the list includes the receiver's own
// entry if they are in the party.
void SendAddPartyMembersToOne(IServerGameMessageHandlers& handlers, Conn connectionId,
                              const std::shared_ptr<PartyData>& party)
{
    if (!party)
        return;
    for (const SocialCharacterData& member : party->GetMembers())
        handlers.SendAddPartyMember(connectionId, party->id, member);
}

// Walks the party like SendAddPartyMembersToOne but uses the update message, and resends every
// member whether or not anything changed.
void SendUpdatePartyMembersToOne(IServerGameMessageHandlers& handlers, Conn connectionId,
                                 const std::shared_ptr<PartyData>& party)
{
    if (!party)
        return;
    for (const SocialCharacterData& member : party->GetMembers())
        handlers.SendUpdatePartyMember(connectionId, party->id, member);
}

// The receiver gets the whole roster, one message each. Member roles are not part of it; they come
// from SendSetGuildMemberRolesToOne.
void SendAddGuildMembersToOne(IServerGameMessageHandlers& handlers, Conn connectionId,
                              const std::shared_ptr<GuildData>& guild)
{
    if (!guild)
        return;
    for (const SocialCharacterData& member : guild->GetMembers())
        handlers.SendAddGuildMember(connectionId, guild->id, member);
}

// Repeats the full roster as updates, so the cost grows with the size of the guild even when a
// single member changed.
void SendUpdateGuildMembersToOne(IServerGameMessageHandlers& handlers, Conn connectionId,
                                 const std::shared_ptr<GuildData>& guild)
{
    if (!guild)
        return;
    for (const SocialCharacterData& member : guild->GetMembers())
        handlers.SendUpdateGuildMember(connectionId, guild->id, member);
}

// A role is identified by its position in the list, so the order of GetRoles() is part of what the
// receiver sees.
void SendSetGuildRolesToOne(IServerGameMessageHandlers& handlers, Conn connectionId,
                            const std::shared_ptr<GuildData>& guild)
{
    if (!guild)
        return;
    const std::vector<GuildRoleData>& roles = guild->GetRoles();
    // The index is sent as one byte, so the loop stops after 255. With 300 roles, 0 to 255 are
    // sent; without the bound, role 256 would be cast to 0 and replace the first role.
    for (std::size_t index = 0; index < roles.size() && index <= 255; ++index)
        handlers.SendSetGuildRole(connectionId, guild->id, static_cast<std::uint8_t>(index), roles[index]);
}

// Members for whom the guild reports no role are skipped, so they are not announced with the
// placeholder 0.
void SendSetGuildMemberRolesToOne(IServerGameMessageHandlers& handlers, Conn connectionId,
                                  const std::shared_ptr<GuildData>& guild)
{
    if (!guild)
        return;
    for (const SocialCharacterData& member : guild->GetMembers()) {
        std::uint8_t role = 0;
        if (guild->TryGetMemberRole(member.id, role))
            handlers.SendSetGuildMemberRole(connectionId, guild->id, member.id, role);
    }
}

// Sends one message per entry of the guild's skill level table; a skill without an entry is not
// mentioned.
void SendSetGuildSkillLevelsToOne(IServerGameMessageHandlers& handlers, Conn connectionId,
                                  const std::shared_ptr<GuildData>& guild)
{
    if (!guild)
        return;
    for (const auto& [dataId, level] : guild->GetSkillLevels())
        handlers.SendSetGuildSkillLevel(connectionId, guild->id, dataId, level);
}

// The party itself goes first, so the member messages that follow refer to a party id that has
// already been sent.
void SendSetFullPartyData(IServerGameMessageHandlers& handlers, Conn connectionId,
                          const std::shared_ptr<PartyData>& party)
{
    SendSetPartyData(handlers, connectionId, party);
    SendAddPartyMembersToOne(handlers, connectionId, party);
}

// Order matters in the middle: roles and members are both sent before the member roles, since each
// of those messages names a member and a role index. A change to the guild data that needs a new
// message must be added here too, or newly connected clients will lack it.
void SendSetFullGuildData(IServerGameMessageHandlers& handlers, Conn connectionId,
                          const std::shared_ptr<GuildData>& guild)
{
    SendSetGuildData(handlers, connectionId, guild);
    SendSetGuildMessage(handlers, connectionId, guild);
    SendSetGuildMessage2(handlers, connectionId, guild);
    SendSetGuildRank(handlers, connectionId, guild);
    SendSetGuildScore(handlers, connectionId, guild);
    SendSetGuildOptions(handlers, connectionId, guild);
    SendSetGuildRolesToOne(handlers, connectionId, guild);
    SendAddGuildMembersToOne(handlers, connectionId, guild);
    SendSetGuildMemberRolesToOne(handlers, connectionId, guild);
    SendSetGuildSkillLevelsToOne(handlers, connectionId, guild);
    SendSetGuildSoftCurrency(handlers, connectionId, guild);
    SendSetGuildLevelExpSkillPoint(handlers, connectionId, guild);
    SendSetGuildAutoAcceptRequests(handlers, connectionId, guild);
}

// Sends the leaderId already stored in the party, so the new leader must be set before this call.
// Former and new leader are both told if they are online members.
void SendSetPartyLeaderToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<PartyData>& party)
{
    // Capturing by reference is fine here because ForEachOnlineMember calls the lambda before it
    // returns; it does not keep it.
    if (party)
        ForEachOnlineMember(*party, {}, [&](Conn to) { handlers.SendSetPartyLeader(to, party->id, party->leaderId); });
}

// Both sharing flags are sent even if only one changed, so receivers always get the complete
// setting.
void SendSetPartySettingToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<PartyData>& party)
{
    if (party)
        ForEachOnlineMember(*party, {}, [&](Conn to) {
            handlers.SendSetPartySetting(to, party->id, party->shareExp, party->shareItem);
        });
}

// The new member is left out by id, so it does not matter whether they were added to the party
// before or after this call. They get the roster, themselves included, through
// SendSetFullPartyData.
void SendAddPartyMemberToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<PartyData>& party,
                                 const SocialCharacterData& newMember)
{
    if (party)
        ForEachOnlineMember(*party, newMember.id,
                            [&](Conn to) { handlers.SendAddPartyMember(to, party->id, newMember); });
}

// The removed character is skipped if still listed, so the call works before or after the actual
// removal. It does not tell that character anything; they need a message of their own.
void SendRemovePartyMemberToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<PartyData>& party,
                                    const std::string& characterId)
{
    if (party)
        ForEachOnlineMember(*party, characterId,
                            [&](Conn to) { handlers.SendRemovePartyMember(to, party->id, characterId); });
}

// Goes to all online members and reads leaderId from the guild, so the change of leader must be
// stored first.
void SendSetGuildLeaderToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<GuildData>& guild)
{
    if (guild)
        ForEachOnlineMember(*guild, {}, [&](Conn to) { handlers.SendSetGuildLeader(to, guild->id, guild->leaderId); });
}

// The text is read from the guild, not passed in, so the new message must be stored before calling
// this.
void SendSetGuildMessageToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<GuildData>& guild)
{
    if (guild)
        ForEachOnlineMember(*guild, {},
                            [&](Conn to) { handlers.SendSetGuildMessage(to, guild->id, guild->guildMessage); });
}

void SendSetGuildMessage2ToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<GuildData>& guild)
{
    if (guild)
        ForEachOnlineMember(*guild, {},
                            [&](Conn to) { handlers.SendSetGuildMessage2(to, guild->id, guild->guildMessage2); });
}

void SendSetGuildOptionsToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<GuildData>& guild)
{
    if (guild)
        ForEachOnlineMember(*guild, {}, [&](Conn to) { handlers.SendSetGuildOptions(to, guild->id, guild->options); });
}

// Announces the stored flag to every online member, not only to those who can accept requests.
void SendSetGuildAutoAcceptRequestsToMembers(IServerGameMessageHandlers& handlers,
                                             const std::shared_ptr<GuildData>& guild)
{
    if (guild)
        ForEachOnlineMember(*guild, {}, [&](Conn to) {
            handlers.SendSetGuildAutoAcceptRequests(to, guild->id, guild->autoAcceptRequests);
        });
}

void SendSetGuildScoreToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<GuildData>& guild)
{
    if (guild)
        ForEachOnlineMember(*guild, {}, [&](Conn to) { handlers.SendSetGuildScore(to, guild->id, guild->score); });
}

void SendSetGuildRankToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<GuildData>& guild)
{
    if (guild)
        ForEachOnlineMember(*guild, {}, [&](Conn to) { handlers.SendSetGuildRank(to, guild->id, guild->rank); });
}

// The role data comes from the caller and is not read from the guild, nor stored in it; updating
// the guild's own role list is a separate step.
void SendSetGuildRoleToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<GuildData>& guild,
                               std::uint8_t guildRole, const GuildRoleData& guildRoleData)
{
    if (guild)
        ForEachOnlineMember(*guild, {},
                            [&](Conn to) { handlers.SendSetGuildRole(to, guild->id, guildRole, guildRoleData); });
}

// Nobody is skipped, so the character whose role changed learns of it through the same broadcast
// as the others. The role is taken from the argument, not looked up in the guild.
void SendSetGuildMemberRoleToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<GuildData>& guild,
                                     const std::string& characterId, std::uint8_t guildRole)
{
    if (guild)
        ForEachOnlineMember(*guild, {},
                            [&](Conn to) { handlers.SendSetGuildMemberRole(to, guild->id, characterId, guildRole); });
}

// The newcomer is skipped because this message only extends a roster the others already have; the
// newcomer needs the full guild data instead.
void SendAddGuildMemberToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<GuildData>& guild,
                                 const SocialCharacterData& newMember)
{
    if (guild)
        ForEachOnlineMember(*guild, newMember.id,
                            [&](Conn to) { handlers.SendAddGuildMember(to, guild->id, newMember); });
}

// As with parties, the leaving character is not notified here, whether or not the guild still
// lists them.
void SendRemoveGuildMemberToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<GuildData>& guild,
                                    const std::string& characterId)
{
    if (guild)
        ForEachOnlineMember(*guild, characterId,
                            [&](Conn to) { handlers.SendRemoveGuildMember(to, guild->id, characterId); });
}

// The caller names only the skill, so the guild must already hold the new level. If a skill was
// just raised from 2 to 3, store 3 first, or members will be told 2.
void SendSetGuildSkillLevelToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<GuildData>& guild,
                                     std::int32_t dataId)
{
    if (!guild)
        return;
    // Read once before the loop, so each member receives the same level.
    const std::int32_t level = guild->GetSkillLevel(dataId);
    ForEachOnlineMember(*guild, {}, [&](Conn to) { handlers.SendSetGuildSkillLevel(to, guild->id, dataId, level); });
}

// Sends the resulting balance, not the amount added or spent, so a member who missed an earlier
// change is still correct after this one.
void SendSetGuildSoftCurrencyToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<GuildData>& guild)
{
    if (guild)
        ForEachOnlineMember(*guild, {},
                            [&](Conn to) { handlers.SendSetGuildSoftCurrency(to, guild->id, guild->softCurrency); });
}

// Level, exp and skill points are sent together as absolute values, matching what
// SendSetGuildLevelExpSkillPoint sends to a single connection.
void SendSetGuildLevelExpSkillPointToMembers(IServerGameMessageHandlers& handlers,
                                             const std::shared_ptr<GuildData>& guild)
{
    if (guild)
        ForEachOnlineMember(*guild, {}, [&](Conn to) {
            handlers.SendSetGuildLevelExpSkillPoint(to, guild->id, guild->level, guild->exp, guild->skillPoint);
        });
}

// Does nothing if the character is offline or no user registry is set; the message is neither
// queued nor reported as undelivered, so callers cannot rely on it having arrived.
void SendGameMessageByCharacterId(IServerGameMessageHandlers& handlers, const std::string& characterId,
                                  UITextKeys message)
{
    const Engine::Ref<IServerUserHandlers>& users = GameInstance::ServerUserHandlers();
    Engine::ConnectionId connectionId = Engine::NoConnection;
    if (users && users->TryGetConnectionId(characterId, connectionId))
        handlers.SendGameMessage(connectionId, message);
}

// The caller supplies the connections directly, so there is no online check here. Each one
// receives the complete item list, not a difference, and an empty item list is still sent, which
// lets clients see that the storage is now empty. A connection listed twice is notified twice.
void NotifyStorageItemsToClients(IServerGameMessageHandlers& handlers,
                                 const std::vector<Engine::ConnectionId>& connectionIds, StorageType storageType,
                                 const std::string& storageOwnerId, const std::vector<CharacterItem>& storageItems)
{
    for (Engine::ConnectionId connectionId : connectionIds)
        handlers.NotifyStorageItems(connectionId, storageType, storageOwnerId, storageItems);
}

}  // namespace ServerGameMessageHandlersExtensions

}  // namespace Korvane
