/*
 * Builds the social, party and guild update records and sends them, either from the server to one
 * connection or from a client to its server. Each update has a Make function that fills one record
 * and two Send overloads that differ only in direction. A Send captures its arguments by value in
 * a lambda and passes it to ToConnection or ToServer; the record is built and serialized when the
 * writer callback runs. The caller picks msgType, while the type tag in the record, set for all
 * but the whole member list, says which fields matter. Nothing is kept between calls.
 */
#include "game/network/records/social_message_extensions.h"

#include "engine/net/net_client.h"
#include "engine/net/net_server.h"
#include "game/character/social_messages.h"

namespace Korvane {

namespace social_message_extensions {

// Shared path of the server overloads. Build takes no arguments and returns a record that has
// Serialize(writer). It runs inside the writer callback, so each run of the callback makes a new
// record. That callback is not mutable, which makes build const within it: a lambda passed here
// must not be declared mutable, or the call will not compile.
template <class Build>
void ToConnection(Engine::NetServer& server, Engine::ConnectionId connectionId, uint16_t msgType, Build build)
{
    // One channel and reliable ordered delivery serve all these messages, so related updates keep
    // their order: a Clear sent before an Add to the same connection is delivered before it. A
    // different channel for one kind of update would lose that order against the others. The
    // builder is moved into the callback, as the parameter itself ends with this function.
    server.SendMessage(connectionId, msgType, SocialMessageExtensions::SOCIAL_MSG_DATA_CHANNEL,
                       Engine::DeliveryMethod::ReliableOrdered,
                       [build = std::move(build)](Engine::BinaryWriter& writer) { build().Serialize(writer); });
}

// Client twin of ToConnection, with the same demands on Build. It takes no connection id because a
// client has just its server to send to.
template <class Build>
void ToServer(Engine::NetClient& client, uint16_t msgType, Build build)
{
    // Channel and delivery method equal those in ToConnection, so both directions follow the same
    // ordering rule. Change them in both places together.
    client.SendMessage(msgType, SocialMessageExtensions::SOCIAL_MSG_DATA_CHANNEL,
                       Engine::DeliveryMethod::ReliableOrdered,
                       [build = std::move(build)](Engine::BinaryWriter& writer) { build().Serialize(writer); });
}

}  // namespace social_message_extensions

// Copies the whole character, so later changes to the caller's object do not reach the record. It
// has to be static, since the lambdas in the Send overloads call it without capturing this; the
// same holds for the other Make functions.
UpdateSocialMemberMessage SocialMessageExtensions::MakeAddSocialMember(int32_t id, const SocialCharacterData& character)
{
    UpdateSocialMemberMessage message;
    message.type = UpdateSocialMemberMessage::UpdateType::Add;
    message.socialId = id;
    message.character = character;
    return message;
}

// The lambda owns copies of id and character, so it does not matter whether the caller's object
// has changed or gone when the callback runs. Capturing character by reference would tie the
// message to that object's lifetime.
void SocialMessageExtensions::SendAddSocialMember(Engine::NetServer& server, Engine::ConnectionId connectionId,
                                                  uint16_t msgType, int32_t id, const SocialCharacterData& character)
{
    social_message_extensions::ToConnection(server, connectionId, msgType,
                                            [id, character] { return MakeAddSocialMember(id, character); });
}

// The first argument, NetClient or NetServer, selects the overload. Both build through the same
// Make function, so the record has one form in either direction.
void SocialMessageExtensions::SendAddSocialMember(Engine::NetClient& client, uint16_t msgType, int32_t id,
                                                  const SocialCharacterData& character)
{
    social_message_extensions::ToServer(client, msgType,
                                        [id, character] { return MakeAddSocialMember(id, character); });
}

// Fills the same fields as MakeAddSocialMember and differs in the tag alone. The full character is
// carried with no mark of what changed, so pass a complete one and not just the new values.
UpdateSocialMemberMessage SocialMessageExtensions::MakeUpdateSocialMember(int32_t id,
                                                                          const SocialCharacterData& character)
{
    UpdateSocialMemberMessage message;
    message.type = UpdateSocialMemberMessage::UpdateType::Update;
    message.socialId = id;
    message.character = character;
    return message;
}

// The character is captured at the call. Two updates sent in a row therefore each carry the state
// of their own moment, even if the first callback runs after the second call.
void SocialMessageExtensions::SendUpdateSocialMember(Engine::NetServer& server, Engine::ConnectionId connectionId,
                                                     uint16_t msgType, int32_t id, const SocialCharacterData& character)
{
    social_message_extensions::ToConnection(server, connectionId, msgType,
                                            [id, character] { return MakeUpdateSocialMember(id, character); });
}

void SocialMessageExtensions::SendUpdateSocialMember(Engine::NetClient& client, uint16_t msgType, int32_t id,
                                                     const SocialCharacterData& character)
{
    social_message_extensions::ToServer(client, msgType,
                                        [id, character] { return MakeUpdateSocialMember(id, character); });
}

// Needs just the id of the member, not its data. With id 7 and characterId "c1" the record holds
// type Remove, socialId 7 and character.id "c1"; the rest of character is as default construction
// leaves it and says nothing about the member.
UpdateSocialMemberMessage SocialMessageExtensions::MakeRemoveSocialMember(int32_t id, const std::string& characterId)
{
    UpdateSocialMemberMessage message;
    message.type = UpdateSocialMemberMessage::UpdateType::Remove;
    message.socialId = id;
    // The id sits inside character, where Add and Update carry it too, so the member is identified
    // by the same field for all three types.
    message.character.id = characterId;
    return message;
}

// The string is copied into the lambda, so a temporary may be passed as characterId.
void SocialMessageExtensions::SendRemoveSocialMember(Engine::NetServer& server, Engine::ConnectionId connectionId,
                                                     uint16_t msgType, int32_t id, const std::string& characterId)
{
    social_message_extensions::ToConnection(server, connectionId, msgType,
                                            [id, characterId] { return MakeRemoveSocialMember(id, characterId); });
}

void SocialMessageExtensions::SendRemoveSocialMember(Engine::NetClient& client, uint16_t msgType, int32_t id,
                                                     const std::string& characterId)
{
    social_message_extensions::ToServer(client, msgType,
                                        [id, characterId] { return MakeRemoveSocialMember(id, characterId); });
}

// Concerns the group under socialId as a whole, so no member is named and character stays default
// constructed. An empty character.id is expected with this tag and does not point to a member.
UpdateSocialMemberMessage SocialMessageExtensions::MakeClearSocialMember(int32_t id)
{
    UpdateSocialMemberMessage message;
    message.type = UpdateSocialMemberMessage::UpdateType::Clear;
    message.socialId = id;
    return message;
}

// Takes no character argument, and the lambda holds a single integer, so nothing here depends on
// objects of the caller.
void SocialMessageExtensions::SendClearSocialMember(Engine::NetServer& server, Engine::ConnectionId connectionId,
                                                    uint16_t msgType, int32_t id)
{
    social_message_extensions::ToConnection(server, connectionId, msgType, [id] { return MakeClearSocialMember(id); });
}

void SocialMessageExtensions::SendClearSocialMember(Engine::NetClient& client, uint16_t msgType, int32_t id)
{
    social_message_extensions::ToServer(client, msgType, [id] { return MakeClearSocialMember(id); });
}

// Carries a whole list in one record. Neither a type tag nor a social id is set, so msgType has to
// tell the receiver which list this is. An empty vector is accepted and gives a record with no
// members.
UpdateSocialMembersMessage SocialMessageExtensions::MakeSocialMembers(const std::vector<SocialCharacterData>& members)
{
    UpdateSocialMembersMessage message;
    message.members = members;
    return message;
}

// The vector is copied into the lambda at the call and again into the record whenever the callback
// runs. For one long list sent to many connections, that cost is paid for each connection.
void SocialMessageExtensions::SendSocialMembers(Engine::NetServer& server, Engine::ConnectionId connectionId,
                                                uint16_t msgType, const std::vector<SocialCharacterData>& members)
{
    social_message_extensions::ToConnection(server, connectionId, msgType,
                                            [members] { return MakeSocialMembers(members); });
}

void SocialMessageExtensions::SendSocialMembers(Engine::NetClient& client, uint16_t msgType,
                                                const std::vector<SocialCharacterData>& members)
{
    social_message_extensions::ToServer(client, msgType, [members] { return MakeSocialMembers(members); });
}

// The two flags stand side by side and are both bool, so swapping them compiles without complaint.
// For id 12, true, false and "c1" the record gets shareExp true, shareItem false and characterId
// "c1".
UpdatePartyMessage SocialMessageExtensions::MakeCreateParty(int32_t id, bool shareExp, bool shareItem,
                                                            const std::string& characterId)
{
    UpdatePartyMessage record;
    record.type = UpdatePartyMessage::UpdateType::Create;
    record.id = id;
    record.shareExp = shareExp;
    record.shareItem = shareItem;
    record.characterId = characterId;
    return record;
}

// The default capture copies the text behind the characterId reference, not the reference, so the
// lambda holds its own string. Replacing [=] with [&] would leave it pointing at parameters that
// end with this call.
void SocialMessageExtensions::SendCreateParty(Engine::NetServer& server, Engine::ConnectionId connectionId,
                                              uint16_t msgType, int32_t id, bool shareExp, bool shareItem,
                                              const std::string& characterId)
{
    social_message_extensions::ToConnection(server, connectionId, msgType,
                                            [=] { return MakeCreateParty(id, shareExp, shareItem, characterId); });
}

void SocialMessageExtensions::SendCreateParty(Engine::NetClient& client, uint16_t msgType, int32_t id, bool shareExp,
                                              bool shareItem, const std::string& characterId)
{
    social_message_extensions::ToServer(client, msgType,
                                        [=] { return MakeCreateParty(id, shareExp, shareItem, characterId); });
}

// Uses the characterId field that Create also fills; the tag alone tells a new leader from a new
// party. The share flags are not set, so their values in this record are no statement about the
// party's settings.
UpdatePartyMessage SocialMessageExtensions::MakeChangePartyLeader(int32_t id, const std::string& characterId)
{
    UpdatePartyMessage record;
    record.type = UpdatePartyMessage::UpdateType::ChangeLeader;
    record.id = id;
    record.characterId = characterId;
    return record;
}

void SocialMessageExtensions::SendChangePartyLeader(Engine::NetServer& server, Engine::ConnectionId connectionId,
                                                    uint16_t msgType, int32_t id, const std::string& characterId)
{
    social_message_extensions::ToConnection(server, connectionId, msgType,
                                            [=] { return MakeChangePartyLeader(id, characterId); });
}

// As the client overload names no connection, the party is identified by id alone.
void SocialMessageExtensions::SendChangePartyLeader(Engine::NetClient& client, uint16_t msgType, int32_t id,
                                                    const std::string& characterId)
{
    social_message_extensions::ToServer(client, msgType, [=] { return MakeChangePartyLeader(id, characterId); });
}

// Both flags travel together, and neither can be marked as unchanged. To switch item sharing on
// while experience sharing is already on, pass true and true; passing false for shareExp would
// announce that it is off.
UpdatePartyMessage SocialMessageExtensions::MakePartySetting(int32_t id, bool shareExp, bool shareItem)
{
    UpdatePartyMessage record;
    record.type = UpdatePartyMessage::UpdateType::Setting;
    record.id = id;
    record.shareExp = shareExp;
    record.shareItem = shareItem;
    return record;
}

// The flags are captured as they are at the call, so a later change needs a further send.
void SocialMessageExtensions::SendPartySetting(Engine::NetServer& server, Engine::ConnectionId connectionId,
                                               uint16_t msgType, int32_t id, bool shareExp, bool shareItem)
{
    social_message_extensions::ToConnection(server, connectionId, msgType,
                                            [=] { return MakePartySetting(id, shareExp, shareItem); });
}

void SocialMessageExtensions::SendPartySetting(Engine::NetClient& client, uint16_t msgType, int32_t id, bool shareExp,
                                               bool shareItem)
{
    social_message_extensions::ToServer(client, msgType, [=] { return MakePartySetting(id, shareExp, shareItem); });
}

// The id is all that an ended party needs. The flags and characterId keep what default
// construction gives and carry no meaning under this tag.
UpdatePartyMessage SocialMessageExtensions::MakePartyTerminate(int32_t id)
{
    UpdatePartyMessage record;
    record.type = UpdatePartyMessage::UpdateType::Terminate;
    record.id = id;
    return record;
}

void SocialMessageExtensions::SendPartyTerminate(Engine::NetServer& server, Engine::ConnectionId connectionId,
                                                 uint16_t msgType, int32_t id)
{
    social_message_extensions::ToConnection(server, connectionId, msgType, [=] { return MakePartyTerminate(id); });
}

void SocialMessageExtensions::SendPartyTerminate(Engine::NetClient& client, uint16_t msgType, int32_t id)
{
    social_message_extensions::ToServer(client, msgType, [=] { return MakePartyTerminate(id); });
}

// guildName comes before characterId and both are strings, so a swapped call still compiles. Other
// guild details, such as messages, score or options, are not filled here; each has a Make function
// and a tag of its own.
UpdateGuildMessage SocialMessageExtensions::MakeCreateGuild(int32_t id, const std::string& guildName,
                                                            const std::string& characterId)
{
    UpdateGuildMessage record;
    record.type = UpdateGuildMessage::UpdateType::Create;
    record.id = id;
    record.guildName = guildName;
    record.characterId = characterId;
    return record;
}

// Both strings are copied into the lambda, so neither has to outlive this call.
void SocialMessageExtensions::SendCreateGuild(Engine::NetServer& server, Engine::ConnectionId connectionId,
                                              uint16_t msgType, int32_t id, const std::string& guildName,
                                              const std::string& characterId)
{
    social_message_extensions::ToConnection(server, connectionId, msgType,
                                            [=] { return MakeCreateGuild(id, guildName, characterId); });
}

void SocialMessageExtensions::SendCreateGuild(Engine::NetClient& client, uint16_t msgType, int32_t id,
                                              const std::string& guildName, const std::string& characterId)
{
    social_message_extensions::ToServer(client, msgType, [=] { return MakeCreateGuild(id, guildName, characterId); });
}

// Mirrors MakeChangePartyLeader but fills an UpdateGuildMessage. The two records have separate
// UpdateType enums, so the ChangeLeader tag of one must not be used for the other.
UpdateGuildMessage SocialMessageExtensions::MakeChangeGuildLeader(int32_t id, const std::string& characterId)
{
    UpdateGuildMessage record;
    record.type = UpdateGuildMessage::UpdateType::ChangeLeader;
    record.id = id;
    record.characterId = characterId;
    return record;
}

void SocialMessageExtensions::SendChangeGuildLeader(Engine::NetServer& server, Engine::ConnectionId connectionId,
                                                    uint16_t msgType, int32_t id, const std::string& characterId)
{
    social_message_extensions::ToConnection(server, connectionId, msgType,
                                            [=] { return MakeChangeGuildLeader(id, characterId); });
}

void SocialMessageExtensions::SendChangeGuildLeader(Engine::NetClient& client, uint16_t msgType, int32_t id,
                                                    const std::string& characterId)
{
    social_message_extensions::ToServer(client, msgType, [=] { return MakeChangeGuildLeader(id, characterId); });
}

// The text goes to guildMessage, and the local is record because message is already the parameter.
// An empty string is passed on like other text, as the tag and not the content marks the update.
UpdateGuildMessage SocialMessageExtensions::MakeSetGuildMessage(int32_t id, const std::string& message)
{
    UpdateGuildMessage record;
    record.type = UpdateGuildMessage::UpdateType::SetGuildMessage;
    record.id = id;
    record.guildMessage = message;
    return record;
}

void SocialMessageExtensions::SendSetGuildMessage(Engine::NetServer& server, Engine::ConnectionId connectionId,
                                                  uint16_t msgType, int32_t id, const std::string& message)
{
    social_message_extensions::ToConnection(server, connectionId, msgType,
                                            [=] { return MakeSetGuildMessage(id, message); });
}

void SocialMessageExtensions::SendSetGuildMessage(Engine::NetClient& client, uint16_t msgType, int32_t id,
                                                  const std::string& message)
{
    social_message_extensions::ToServer(client, msgType, [=] { return MakeSetGuildMessage(id, message); });
}

// Writes to the same guildMessage field as MakeSetGuildMessage, so the SetGuildMessage2 tag is the
// sole difference between the two texts. With the wrong tag, the second message would be taken for
// the first.
UpdateGuildMessage SocialMessageExtensions::MakeSetGuildMessage2(int32_t id, const std::string& message)
{
    UpdateGuildMessage record;
    record.type = UpdateGuildMessage::UpdateType::SetGuildMessage2;
    record.id = id;
    record.guildMessage = message;
    return record;
}

void SocialMessageExtensions::SendSetGuildMessage2(Engine::NetServer& server, Engine::ConnectionId connectionId,
                                                   uint16_t msgType, int32_t id, const std::string& message)
{
    social_message_extensions::ToConnection(server, connectionId, msgType,
                                            [=] { return MakeSetGuildMessage2(id, message); });
}

void SocialMessageExtensions::SendSetGuildMessage2(Engine::NetClient& client, uint16_t msgType, int32_t id,
                                                   const std::string& message)
{
    social_message_extensions::ToServer(client, msgType, [=] { return MakeSetGuildMessage2(id, message); });
}

// Describes a role itself, not who holds it, so no characterId is set. guildRole is a uint8_t,
// which limits role numbers to 0 through 255; a larger int argument would be cut down on the way
// in, 256 becoming 0.
UpdateGuildMessage SocialMessageExtensions::MakeSetGuildRole(int32_t id, uint8_t guildRole,
                                                             const GuildRoleData& guildRoleData)
{
    UpdateGuildMessage record;
    record.type = UpdateGuildMessage::UpdateType::SetGuildRole;
    record.id = id;
    record.guildRole = guildRole;
    record.guildRoleData = guildRoleData;
    return record;
}

// guildRoleData is copied into the lambda, so the caller may edit its role table right after the
// call without altering this message.
void SocialMessageExtensions::SendSetGuildRole(Engine::NetServer& server, Engine::ConnectionId connectionId,
                                               uint16_t msgType, int32_t id, uint8_t guildRole,
                                               const GuildRoleData& guildRoleData)
{
    social_message_extensions::ToConnection(server, connectionId, msgType,
                                            [=] { return MakeSetGuildRole(id, guildRole, guildRoleData); });
}

void SocialMessageExtensions::SendSetGuildRole(Engine::NetClient& client, uint16_t msgType, int32_t id,
                                               uint8_t guildRole, const GuildRoleData& guildRoleData)
{
    social_message_extensions::ToServer(client, msgType,
                                        [=] { return MakeSetGuildRole(id, guildRole, guildRoleData); });
}

// Gives one member a role, the counterpart of MakeSetGuildRole. It carries the role number alone
// and leaves guildRoleData default constructed, so the receiver must take the role's details from
// elsewhere.
UpdateGuildMessage SocialMessageExtensions::MakeSetGuildMemberRole(int32_t id, const std::string& characterId,
                                                                   uint8_t guildRole)
{
    UpdateGuildMessage record;
    record.type = UpdateGuildMessage::UpdateType::SetGuildMemberRole;
    record.id = id;
    record.characterId = characterId;
    record.guildRole = guildRole;
    return record;
}

void SocialMessageExtensions::SendSetGuildMemberRole(Engine::NetServer& server, Engine::ConnectionId connectionId,
                                                     uint16_t msgType, int32_t id, const std::string& characterId,
                                                     uint8_t guildRole)
{
    social_message_extensions::ToConnection(server, connectionId, msgType,
                                            [=] { return MakeSetGuildMemberRole(id, characterId, guildRole); });
}

void SocialMessageExtensions::SendSetGuildMemberRole(Engine::NetClient& client, uint16_t msgType, int32_t id,
                                                     const std::string& characterId, uint8_t guildRole)
{
    social_message_extensions::ToServer(client, msgType,
                                        [=] { return MakeSetGuildMemberRole(id, characterId, guildRole); });
}

// Same shape as MakePartyTerminate with the guild record: the tag and id are set, and no other
// field should be read.
UpdateGuildMessage SocialMessageExtensions::MakeGuildTerminate(int32_t id)
{
    UpdateGuildMessage record;
    record.type = UpdateGuildMessage::UpdateType::Terminate;
    record.id = id;
    return record;
}

void SocialMessageExtensions::SendGuildTerminate(Engine::NetServer& server, Engine::ConnectionId connectionId,
                                                 uint16_t msgType, int32_t id)
{
    social_message_extensions::ToConnection(server, connectionId, msgType, [=] { return MakeGuildTerminate(id); });
}

void SocialMessageExtensions::SendGuildTerminate(Engine::NetClient& client, uint16_t msgType, int32_t id)
{
    social_message_extensions::ToServer(client, msgType, [=] { return MakeGuildTerminate(id); });
}

// Three int32_t values follow the id, so their order is not checked by the compiler. The call (7,
// 3, 250, 2) gives guild 7 level 3, exp 250 and skillPoint 2. All three are sent together, so pass
// current values for those that did not change.
UpdateGuildMessage SocialMessageExtensions::MakeSetGuildLevelExpSkillPoint(int32_t id, int32_t level, int32_t exp,
                                                                           int32_t skillPoint)
{
    UpdateGuildMessage record;
    record.type = UpdateGuildMessage::UpdateType::LevelExpSkillPoint;
    record.id = id;
    record.level = level;
    record.exp = exp;
    record.skillPoint = skillPoint;
    return record;
}

// The lambda repeats the argument order of the Make function. A new parameter has to be added to
// the Make function, both Send overloads and both lambdas.
void SocialMessageExtensions::SendSetGuildLevelExpSkillPoint(Engine::NetServer& server,
                                                             Engine::ConnectionId connectionId, uint16_t msgType,
                                                             int32_t id, int32_t level, int32_t exp, int32_t skillPoint)
{
    social_message_extensions::ToConnection(server, connectionId, msgType,
                                            [=] { return MakeSetGuildLevelExpSkillPoint(id, level, exp, skillPoint); });
}

void SocialMessageExtensions::SendSetGuildLevelExpSkillPoint(Engine::NetClient& client, uint16_t msgType, int32_t id,
                                                             int32_t level, int32_t exp, int32_t skillPoint)
{
    social_message_extensions::ToServer(client, msgType,
                                        [=] { return MakeSetGuildLevelExpSkillPoint(id, level, exp, skillPoint); });
}

// Reuses the level field, which here is the level of the skill in dataId and not that of the
// guild. For (7, 1201, 4) the record has id 7, dataId 1201 and level 4; a receiver must check the
// tag before reading level.
UpdateGuildMessage SocialMessageExtensions::MakeSetGuildSkillLevel(int32_t id, int32_t dataId, int32_t level)
{
    UpdateGuildMessage record;
    record.type = UpdateGuildMessage::UpdateType::SetSkillLevel;
    record.id = id;
    record.dataId = dataId;
    record.level = level;
    return record;
}

void SocialMessageExtensions::SendSetGuildSkillLevel(Engine::NetServer& server, Engine::ConnectionId connectionId,
                                                     uint16_t msgType, int32_t id, int32_t dataId, int32_t level)
{
    social_message_extensions::ToConnection(server, connectionId, msgType,
                                            [=] { return MakeSetGuildSkillLevel(id, dataId, level); });
}

void SocialMessageExtensions::SendSetGuildSkillLevel(Engine::NetClient& client, uint16_t msgType, int32_t id,
                                                     int32_t dataId, int32_t level)
{
    social_message_extensions::ToServer(client, msgType, [=] { return MakeSetGuildSkillLevel(id, dataId, level); });
}

// The parameter is int64_t, unlike the int32_t of level and score, so a sum such as 5000000000
// passes in whole. It lands in the general currency field, and the tag says that it is soft
// currency.
UpdateGuildMessage SocialMessageExtensions::MakeSetGuildSoftCurrency(int32_t id, int64_t softCurrency)
{
    UpdateGuildMessage record;
    record.type = UpdateGuildMessage::UpdateType::SetSoftCurrency;
    record.id = id;
    record.currency = softCurrency;
    return record;
}

// The capture keeps the int64_t type, so a large amount is not narrowed between this call and the
// Make function.
void SocialMessageExtensions::SendSetGuildSoftCurrency(Engine::NetServer& server, Engine::ConnectionId connectionId,
                                                       uint16_t msgType, int32_t id, int64_t softCurrency)
{
    social_message_extensions::ToConnection(server, connectionId, msgType,
                                            [=] { return MakeSetGuildSoftCurrency(id, softCurrency); });
}

void SocialMessageExtensions::SendSetGuildSoftCurrency(Engine::NetClient& client, uint16_t msgType, int32_t id,
                                                       int64_t softCurrency)
{
    social_message_extensions::ToServer(client, msgType, [=] { return MakeSetGuildSoftCurrency(id, softCurrency); });
}

// Carries the value to set, not an amount to add: to go from 40 to 55, pass 55 and not 15.
UpdateGuildMessage SocialMessageExtensions::MakeSetGuildScore(int32_t id, int32_t score)
{
    UpdateGuildMessage record;
    record.type = UpdateGuildMessage::UpdateType::SetScore;
    record.id = id;
    record.score = score;
    return record;
}

void SocialMessageExtensions::SendSetGuildScore(Engine::NetServer& server, Engine::ConnectionId connectionId,
                                                uint16_t msgType, int32_t id, int32_t score)
{
    social_message_extensions::ToConnection(server, connectionId, msgType,
                                            [=] { return MakeSetGuildScore(id, score); });
}

void SocialMessageExtensions::SendSetGuildScore(Engine::NetClient& client, uint16_t msgType, int32_t id, int32_t score)
{
    social_message_extensions::ToServer(client, msgType, [=] { return MakeSetGuildScore(id, score); });
}

// The options are one text that is handed on unparsed, so its format is a matter between the
// caller and the receiver. It replaces no other field of the record.
UpdateGuildMessage SocialMessageExtensions::MakeSetGuildOptions(int32_t id, const std::string& options)
{
    UpdateGuildMessage record;
    record.type = UpdateGuildMessage::UpdateType::SetOptions;
    record.id = id;
    record.options = options;
    return record;
}

void SocialMessageExtensions::SendSetGuildOptions(Engine::NetServer& server, Engine::ConnectionId connectionId,
                                                  uint16_t msgType, int32_t id, const std::string& options)
{
    social_message_extensions::ToConnection(server, connectionId, msgType,
                                            [=] { return MakeSetGuildOptions(id, options); });
}

void SocialMessageExtensions::SendSetGuildOptions(Engine::NetClient& client, uint16_t msgType, int32_t id,
                                                  const std::string& options)
{
    social_message_extensions::ToServer(client, msgType, [=] { return MakeSetGuildOptions(id, options); });
}

// False is a real setting here, not a missing one. The receiver has to go by the tag, since in
// records with other tags the same field is simply unset.
UpdateGuildMessage SocialMessageExtensions::MakeSetGuildAutoAcceptRequests(int32_t id, bool autoAcceptRequests)
{
    UpdateGuildMessage record;
    record.type = UpdateGuildMessage::UpdateType::SetAutoAcceptRequests;
    record.id = id;
    record.autoAcceptRequests = autoAcceptRequests;
    return record;
}

// The bool and id are captured by value like the larger arguments, so the callback never reads
// this function's parameters after it has returned.
void SocialMessageExtensions::SendSetGuildAutoAcceptRequests(Engine::NetServer& server,
                                                             Engine::ConnectionId connectionId, uint16_t msgType,
                                                             int32_t id, bool autoAcceptRequests)
{
    social_message_extensions::ToConnection(server, connectionId, msgType,
                                            [=] { return MakeSetGuildAutoAcceptRequests(id, autoAcceptRequests); });
}

void SocialMessageExtensions::SendSetGuildAutoAcceptRequests(Engine::NetClient& client, uint16_t msgType, int32_t id,
                                                             bool autoAcceptRequests)
{
    social_message_extensions::ToServer(client, msgType,
                                        [=] { return MakeSetGuildAutoAcceptRequests(id, autoAcceptRequests); });
}

// The rank is passed on as given, with no range check or calculation, so the caller must have
// worked it out beforehand.
UpdateGuildMessage SocialMessageExtensions::MakeSetGuildRank(int32_t id, int32_t rank)
{
    UpdateGuildMessage record;
    record.type = UpdateGuildMessage::UpdateType::SetRank;
    record.id = id;
    record.rank = rank;
    return record;
}

void SocialMessageExtensions::SendSetGuildRank(Engine::NetServer& server, Engine::ConnectionId connectionId,
                                               uint16_t msgType, int32_t id, int32_t rank)
{
    social_message_extensions::ToConnection(server, connectionId, msgType, [=] { return MakeSetGuildRank(id, rank); });
}

// Sends the same SetRank record as the server overload, so a receiver needs one way of reading it
// for both directions.
void SocialMessageExtensions::SendSetGuildRank(Engine::NetClient& client, uint16_t msgType, int32_t id, int32_t rank)
{
    social_message_extensions::ToServer(client, msgType, [=] { return MakeSetGuildRank(id, rank); });
}

}  // namespace Korvane
