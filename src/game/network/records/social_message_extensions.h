/*
 * Declares, for each kind of party or guild change, one function that returns a filled record and
 * two that send it, so the same change can travel from server to client or from client to server.
 * The type of the first argument picks between the two senders. The server overload also takes a
 * connection id and reaches that connection alone, so telling a whole group means one call per
 * member. Group ids are plain integers, and neither the builders nor the senders can tell a party
 * id from a guild id.
 */
#pragma once

#include "engine/net/net_types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
// Both classes appear below only as references, so a declaration is enough and this header does
// not pull in the engine's server and client.
class NetClient;
class NetServer;
}  // namespace Engine

namespace Korvane {

// A function may be declared with an incomplete return type but not called with one, so a source
// that calls a builder must include the record's definition first. The same goes for
// SocialCharacterData before a vector of it is filled.
struct GuildRoleData;
struct SocialCharacterData;
struct UpdateGuildMessage;
struct UpdatePartyMessage;
struct UpdateSocialMemberMessage;
struct UpdateSocialMembersMessage;

/// Builds the party and guild update records and sends them on the social data channel, reliable and ordered, as
/// one-way messages under the id the caller chooses. Each `Make...` fills the type, the group id and the fields of
/// that type, nothing else; each `Send...` captures its arguments and builds the record only when the message is
/// written, to one connection of a server or from a client to its server.
namespace SocialMessageExtensions {

/// The data channel of every social update.
constexpr uint8_t SOCIAL_MSG_DATA_CHANNEL = 5;

// Has the same parameters and return type as MakeUpdateSocialMember, so calling one in place of
// the other compiles; only the type stored in the record tells the two apart.
UpdateSocialMemberMessage MakeAddSocialMember(int32_t id, const SocialCharacterData& character);
// Here msgType and id are both integers that convert silently, so swapped arguments can compile: a
// group id of 70000 in the place of msgType would be cut to 70000 - 65536 = 4464. The order,
// msgType before id, is the same in the senders below that take an id.
void SendAddSocialMember(Engine::NetServer& server, Engine::ConnectionId connectionId, uint16_t msgType, int32_t id,
                         const SocialCharacterData& character);
void SendAddSocialMember(Engine::NetClient& client, uint16_t msgType, int32_t id, const SocialCharacterData& character);
UpdateSocialMemberMessage MakeUpdateSocialMember(int32_t id, const SocialCharacterData& character);
void SendUpdateSocialMember(Engine::NetServer& server, Engine::ConnectionId connectionId, uint16_t msgType, int32_t id,
                            const SocialCharacterData& character);
void SendUpdateSocialMember(Engine::NetClient& client, uint16_t msgType, int32_t id,
                            const SocialCharacterData& character);
// Needs only the character's id, so it can be called when the rest of that character's data is no
// longer at hand.
UpdateSocialMemberMessage MakeRemoveSocialMember(int32_t id, const std::string& characterId);
void SendRemoveSocialMember(Engine::NetServer& server, Engine::ConnectionId connectionId, uint16_t msgType, int32_t id,
                            const std::string& characterId);
void SendRemoveSocialMember(Engine::NetClient& client, uint16_t msgType, int32_t id, const std::string& characterId);
// Takes no character: the group id is all the record receives besides its type.
UpdateSocialMemberMessage MakeClearSocialMember(int32_t id);
void SendClearSocialMember(Engine::NetServer& server, Engine::ConnectionId connectionId, uint16_t msgType, int32_t id);
void SendClearSocialMember(Engine::NetClient& client, uint16_t msgType, int32_t id);
// The one builder here without a group id, so a caller has no way to name the group through it.
// The members go out together in one record, not as one message each.
UpdateSocialMembersMessage MakeSocialMembers(const std::vector<SocialCharacterData>& members);
void SendSocialMembers(Engine::NetServer& server, Engine::ConnectionId connectionId, uint16_t msgType,
                       const std::vector<SocialCharacterData>& members);
void SendSocialMembers(Engine::NetClient& client, uint16_t msgType, const std::vector<SocialCharacterData>& members);
// The two flags are neighbouring bools, so exchanging them compiles. The order, shareExp before
// shareItem, is the same in MakePartySetting.
UpdatePartyMessage MakeCreateParty(int32_t id, bool shareExp, bool shareItem, const std::string& characterId);
void SendCreateParty(Engine::NetServer& server, Engine::ConnectionId connectionId, uint16_t msgType, int32_t id,
                     bool shareExp, bool shareItem, const std::string& characterId);
void SendCreateParty(Engine::NetClient& client, uint16_t msgType, int32_t id, bool shareExp, bool shareItem,
                     const std::string& characterId);
UpdatePartyMessage MakeChangePartyLeader(int32_t id, const std::string& characterId);
void SendChangePartyLeader(Engine::NetServer& server, Engine::ConnectionId connectionId, uint16_t msgType, int32_t id,
                           const std::string& characterId);
void SendChangePartyLeader(Engine::NetClient& client, uint16_t msgType, int32_t id, const std::string& characterId);
// Carries both flags at once, so a caller that changes one must also pass the present value of the
// other: to turn on shareItem where shareExp is already true, pass (id, true, true).
UpdatePartyMessage MakePartySetting(int32_t id, bool shareExp, bool shareItem);
void SendPartySetting(Engine::NetServer& server, Engine::ConnectionId connectionId, uint16_t msgType, int32_t id,
                      bool shareExp, bool shareItem);
void SendPartySetting(Engine::NetClient& client, uint16_t msgType, int32_t id, bool shareExp, bool shareItem);
UpdatePartyMessage MakePartyTerminate(int32_t id);
void SendPartyTerminate(Engine::NetServer& server, Engine::ConnectionId connectionId, uint16_t msgType, int32_t id);
void SendPartyTerminate(Engine::NetClient& client, uint16_t msgType, int32_t id);
// Both texts are strings, so the compiler accepts them in either order; the name comes first and
// the character id second.
UpdateGuildMessage MakeCreateGuild(int32_t id, const std::string& guildName, const std::string& characterId);
void SendCreateGuild(Engine::NetServer& server, Engine::ConnectionId connectionId, uint16_t msgType, int32_t id,
                     const std::string& guildName, const std::string& characterId);
void SendCreateGuild(Engine::NetClient& client, uint16_t msgType, int32_t id, const std::string& guildName,
                     const std::string& characterId);
UpdateGuildMessage MakeChangeGuildLeader(int32_t id, const std::string& characterId);
void SendChangeGuildLeader(Engine::NetServer& server, Engine::ConnectionId connectionId, uint16_t msgType, int32_t id,
                           const std::string& characterId);
void SendChangeGuildLeader(Engine::NetClient& client, uint16_t msgType, int32_t id, const std::string& characterId);
// Carries one text. MakeSetGuildMessage2 has the same signature and fills a record of its own, so
// changing both texts takes two messages.
UpdateGuildMessage MakeSetGuildMessage(int32_t id, const std::string& message);
void SendSetGuildMessage(Engine::NetServer& server, Engine::ConnectionId connectionId, uint16_t msgType, int32_t id,
                         const std::string& message);
void SendSetGuildMessage(Engine::NetClient& client, uint16_t msgType, int32_t id, const std::string& message);
UpdateGuildMessage MakeSetGuildMessage2(int32_t id, const std::string& message);
void SendSetGuildMessage2(Engine::NetServer& server, Engine::ConnectionId connectionId, uint16_t msgType, int32_t id,
                          const std::string& message);
void SendSetGuildMessage2(Engine::NetClient& client, uint16_t msgType, int32_t id, const std::string& message);
// The role number is one byte, from 0 to 255, and a wider integer is narrowed on the way in: 256
// would become 0.
UpdateGuildMessage MakeSetGuildRole(int32_t id, uint8_t guildRole, const GuildRoleData& guildRoleData);
void SendSetGuildRole(Engine::NetServer& server, Engine::ConnectionId connectionId, uint16_t msgType, int32_t id,
                      uint8_t guildRole, const GuildRoleData& guildRoleData);
void SendSetGuildRole(Engine::NetClient& client, uint16_t msgType, int32_t id, uint8_t guildRole,
                      const GuildRoleData& guildRoleData);
// Refers to the role by number alone and carries none of the role's data, which travels through
// MakeSetGuildRole. The character id comes before the role here.
UpdateGuildMessage MakeSetGuildMemberRole(int32_t id, const std::string& characterId, uint8_t guildRole);
void SendSetGuildMemberRole(Engine::NetServer& server, Engine::ConnectionId connectionId, uint16_t msgType, int32_t id,
                            const std::string& characterId, uint8_t guildRole);
void SendSetGuildMemberRole(Engine::NetClient& client, uint16_t msgType, int32_t id, const std::string& characterId,
                            uint8_t guildRole);
UpdateGuildMessage MakeGuildTerminate(int32_t id);
void SendGuildTerminate(Engine::NetServer& server, Engine::ConnectionId connectionId, uint16_t msgType, int32_t id);
void SendGuildTerminate(Engine::NetClient& client, uint16_t msgType, int32_t id);
// Four int32_t values in a row, so a wrong order compiles: (7, 3, 250, 1) means id 7, level 3, exp
// 250 and skillPoint 1. The three values share one record, so a caller that changes one passes the
// present values of the other two.
UpdateGuildMessage MakeSetGuildLevelExpSkillPoint(int32_t id, int32_t level, int32_t exp, int32_t skillPoint);
void SendSetGuildLevelExpSkillPoint(Engine::NetServer& server, Engine::ConnectionId connectionId, uint16_t msgType,
                                    int32_t id, int32_t level, int32_t exp, int32_t skillPoint);
void SendSetGuildLevelExpSkillPoint(Engine::NetClient& client, uint16_t msgType, int32_t id, int32_t level, int32_t exp,
                                    int32_t skillPoint);
// Again plain integers in a row: dataId says which skill and level follows it, so (7, 1200, 2) is
// id 7, dataId 1200, level 2.
UpdateGuildMessage MakeSetGuildSkillLevel(int32_t id, int32_t dataId, int32_t level);
void SendSetGuildSkillLevel(Engine::NetServer& server, Engine::ConnectionId connectionId, uint16_t msgType, int32_t id,
                            int32_t dataId, int32_t level);
void SendSetGuildSkillLevel(Engine::NetClient& client, uint16_t msgType, int32_t id, int32_t dataId, int32_t level);
// The amount is 64 bits wide, unlike the other numbers here; a caller that keeps it in an int32_t
// on the way loses anything above 2,147,483,647.
UpdateGuildMessage MakeSetGuildSoftCurrency(int32_t id, int64_t softCurrency);
void SendSetGuildSoftCurrency(Engine::NetServer& server, Engine::ConnectionId connectionId, uint16_t msgType,
                              int32_t id, int64_t softCurrency);
void SendSetGuildSoftCurrency(Engine::NetClient& client, uint16_t msgType, int32_t id, int64_t softCurrency);
// Shares its signature with MakeSetGuildRank, so the function name is the only thing at the call
// that separates a score from a rank.
UpdateGuildMessage MakeSetGuildScore(int32_t id, int32_t score);
void SendSetGuildScore(Engine::NetServer& server, Engine::ConnectionId connectionId, uint16_t msgType, int32_t id,
                       int32_t score);
void SendSetGuildScore(Engine::NetClient& client, uint16_t msgType, int32_t id, int32_t score);
UpdateGuildMessage MakeSetGuildOptions(int32_t id, const std::string& options);
void SendSetGuildOptions(Engine::NetServer& server, Engine::ConnectionId connectionId, uint16_t msgType, int32_t id,
                         const std::string& options);
void SendSetGuildOptions(Engine::NetClient& client, uint16_t msgType, int32_t id, const std::string& options);
UpdateGuildMessage MakeSetGuildAutoAcceptRequests(int32_t id, bool autoAcceptRequests);
void SendSetGuildAutoAcceptRequests(Engine::NetServer& server, Engine::ConnectionId connectionId, uint16_t msgType,
                                    int32_t id, bool autoAcceptRequests);
void SendSetGuildAutoAcceptRequests(Engine::NetClient& client, uint16_t msgType, int32_t id, bool autoAcceptRequests);
UpdateGuildMessage MakeSetGuildRank(int32_t id, int32_t rank);
void SendSetGuildRank(Engine::NetServer& server, Engine::ConnectionId connectionId, uint16_t msgType, int32_t id,
                      int32_t rank);
void SendSetGuildRank(Engine::NetClient& client, uint16_t msgType, int32_t id, int32_t rank);

}  // namespace SocialMessageExtensions

}  // namespace Korvane
