/*
 * Declares free functions that send party and guild state, a game message and storage items to
 * clients, all through the IServerGameMessageHandlers that the caller passes in. One layer takes a
 * connection id and tells that connection one part of a group, another sends it a group's members,
 * roles or skill levels, and the two full senders combine such parts. The remaining group
 * functions take no connection id, because the group itself decides who is told. Where the group
 * is the sole source of the values, the caller stores a change in the record first and sends
 * afterwards.
 */
#pragma once

#include "engine/net/net_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvane {

// Names alone are enough here, since the signatures use these types through references and shared
// pointers. A source file that calls the handlers or reads a group has to include the full
// definitions.
class IServerGameMessageHandlers;
class PartyData;
class GuildData;
// CharacterItem appears only as the element type of a vector taken by reference, which needs no
// complete type in this header; a caller that fills such a vector does need it.
struct CharacterItem;
struct GuildRoleData;
struct SocialCharacterData;
// Naming the underlying type lets both enums be passed by value without their enumerators. It has
// to stay equal to the one in the definition, or a source that sees both declarations will not
// compile.
enum class StorageType : std::uint8_t;
enum class UITextKeys : std::uint16_t;

/// Party and guild changes told to one connection or to every online member, over the one-connection senders. An
/// absent group sends nothing. "To members" reads the member list once and skips members that have no connection
/// in the game instance's online registry.
namespace ServerGameMessageHandlersExtensions {

// The group comes as a const reference to a shared pointer, so the call itself adds no owner, and
// an empty pointer is a valid argument here and in the functions below.
void SendSetPartyData(IServerGameMessageHandlers& handlers, Engine::ConnectionId connectionId,
                      const std::shared_ptr<PartyData>& party);
void SendSetGuildData(IServerGameMessageHandlers& handlers, Engine::ConnectionId connectionId,
                      const std::shared_ptr<GuildData>& guild);
void SendSetGuildMessage(IServerGameMessageHandlers& handlers, Engine::ConnectionId connectionId,
                         const std::shared_ptr<GuildData>& guild);
// Separate from SendSetGuildMessage, so a change to one of the two messages can be told without
// repeating the other.
void SendSetGuildMessage2(IServerGameMessageHandlers& handlers, Engine::ConnectionId connectionId,
                          const std::shared_ptr<GuildData>& guild);
void SendSetGuildScore(IServerGameMessageHandlers& handlers, Engine::ConnectionId connectionId,
                       const std::shared_ptr<GuildData>& guild);
void SendSetGuildRank(IServerGameMessageHandlers& handlers, Engine::ConnectionId connectionId,
                      const std::shared_ptr<GuildData>& guild);
void SendSetGuildOptions(IServerGameMessageHandlers& handlers, Engine::ConnectionId connectionId,
                         const std::shared_ptr<GuildData>& guild);
void SendSetGuildAutoAcceptRequests(IServerGameMessageHandlers& handlers, Engine::ConnectionId connectionId,
                                    const std::shared_ptr<GuildData>& guild);
void SendSetGuildSoftCurrency(IServerGameMessageHandlers& handlers, Engine::ConnectionId connectionId,
                              const std::shared_ptr<GuildData>& guild);
void SendSetGuildLevelExpSkillPoint(IServerGameMessageHandlers& handlers, Engine::ConnectionId connectionId,
                                    const std::shared_ptr<GuildData>& guild);

// Here the members are the content and the given connection is the only recipient. The functions
// ending in ToMembers turn this round and use the members as recipients.
void SendAddPartyMembersToOne(IServerGameMessageHandlers& handlers, Engine::ConnectionId connectionId,
                              const std::shared_ptr<PartyData>& party);
void SendUpdatePartyMembersToOne(IServerGameMessageHandlers& handlers, Engine::ConnectionId connectionId,
                                 const std::shared_ptr<PartyData>& party);
void SendAddGuildMembersToOne(IServerGameMessageHandlers& handlers, Engine::ConnectionId connectionId,
                              const std::shared_ptr<GuildData>& guild);
void SendUpdateGuildMembersToOne(IServerGameMessageHandlers& handlers, Engine::ConnectionId connectionId,
                                 const std::shared_ptr<GuildData>& guild);
void SendSetGuildRolesToOne(IServerGameMessageHandlers& handlers, Engine::ConnectionId connectionId,
                            const std::shared_ptr<GuildData>& guild);
/// Members without a stored role are skipped.
void SendSetGuildMemberRolesToOne(IServerGameMessageHandlers& handlers, Engine::ConnectionId connectionId,
                                  const std::shared_ptr<GuildData>& guild);
void SendSetGuildSkillLevelsToOne(IServerGameMessageHandlers& handlers, Engine::ConnectionId connectionId,
                                  const std::shared_ptr<GuildData>& guild);

/// The group's data first, then its members.
void SendSetFullPartyData(IServerGameMessageHandlers& handlers, Engine::ConnectionId connectionId,
                          const std::shared_ptr<PartyData>& party);
void SendSetFullGuildData(IServerGameMessageHandlers& handlers, Engine::ConnectionId connectionId,
                          const std::shared_ptr<GuildData>& guild);

// The party is the only argument that can carry the new leader, so the leader has to be changed in
// the record before this call.
void SendSetPartyLeaderToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<PartyData>& party);
void SendSetPartySettingToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<PartyData>& party);
/// Not to the new member itself: it gets the whole party instead.
void SendAddPartyMemberToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<PartyData>& party,
                                 const SocialCharacterData& newMember);
// Recipients come from the member list as it stands at the call, so whether the leaving character
// is among them depends on whether it is taken off the list before or after.
void SendRemovePartyMemberToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<PartyData>& party,
                                    const std::string& characterId);
void SendSetGuildLeaderToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<GuildData>& guild);
void SendSetGuildMessageToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<GuildData>& guild);
void SendSetGuildMessage2ToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<GuildData>& guild);
void SendSetGuildOptionsToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<GuildData>& guild);
void SendSetGuildAutoAcceptRequestsToMembers(IServerGameMessageHandlers& handlers,
                                             const std::shared_ptr<GuildData>& guild);
void SendSetGuildScoreToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<GuildData>& guild);
void SendSetGuildRankToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<GuildData>& guild);
// Role index and role data are arguments of their own. The caller should pass the same values it
// stored in the guild, or online members would hold something else than a client that later gets
// the roles from the record.
void SendSetGuildRoleToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<GuildData>& guild,
                               std::uint8_t guildRole, const GuildRoleData& guildRoleData);
void SendSetGuildMemberRoleToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<GuildData>& guild,
                                     const std::string& characterId, std::uint8_t guildRole);
void SendAddGuildMemberToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<GuildData>& guild,
                                 const SocialCharacterData& newMember);
void SendRemoveGuildMemberToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<GuildData>& guild,
                                    const std::string& characterId);
// The data id names the skill, but no level is passed, so the raised level must already be in the
// guild record.
void SendSetGuildSkillLevelToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<GuildData>& guild,
                                     std::int32_t dataId);
void SendSetGuildSoftCurrencyToMembers(IServerGameMessageHandlers& handlers, const std::shared_ptr<GuildData>& guild);
void SendSetGuildLevelExpSkillPointToMembers(IServerGameMessageHandlers& handlers,
                                             const std::shared_ptr<GuildData>& guild);

// Addressed by character id, unlike the senders that take a connection id. Nothing is returned, so
// the caller cannot learn from the call whether the message reached anyone.
void SendGameMessageByCharacterId(IServerGameMessageHandlers& handlers, const std::string& characterId,
                                  UITextKeys message);
// The recipients are an explicit list, independent of any party or guild. Storage type and owner
// id go together to tell which storage the items belong to.
void NotifyStorageItemsToClients(IServerGameMessageHandlers& handlers,
                                 const std::vector<Engine::ConnectionId>& connectionIds, StorageType storageType,
                                 const std::string& storageOwnerId, const std::vector<CharacterItem>& storageItems);

}  // namespace ServerGameMessageHandlersExtensions

}  // namespace Korvane
