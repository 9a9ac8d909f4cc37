/*
 * Carries out the guild requests of a LAN host, from founding and leaving to roles, invitations,
 * join requests and searches. Most handlers take one path: Begin finds the requester and the
 * services, a Rules check yields the guild and its id, the guild is changed and stored with
 * SetGuild, and the change is sent out before the requester is answered. Online characters hold a
 * guild id and role of their own, which have to be updated along with the guild. Join requests
 * wait in JoinRequests(), apart from the guild data, and are dropped when their sender joins a
 * guild through these handlers or the guild is disbanded.
 */
#include "services/lanhost/lan_rpg_server_guild_message_handlers.h"

#include "services/lanhost/lan_rpg_social_requests.h"

#include "game/character/player_character_data.h"
#include "game/character/player_character_operations.h"
#include "game/instance/game_instance.h"
#include "game/network/server/server_game_message_handlers_extensions.h"
#include "game/network/server/server_guild_handlers_extensions.h"
#include "game/network/server/server_request_frame.h"
#include "game/network/server_handlers.h"
#include "game/rules/guild_data.h"
#include "game/rules/social_system_setting.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace Korvane {

namespace lan_rpg_server_guild_message_handlers_cpp {

using ServerRequestFrame::Answer;
namespace Rules = ServerGuildHandlersExtensions;
namespace Senders = ServerGameMessageHandlersExtensions;

/// The requester and the services a guild request needs.
struct GuildRequest : LanRpgSocialRequests::Request<IServerGuildHandlers> {
    // Hands the guild service to the shared Begin. Callers return on false without answering, so
    // the refusal goes out through the `result` passed here. The three invitation handlers pass
    // true for `liveEntity`, the others false.
    template <class Response>
    bool Begin(Engine::ConnectionId connectionId, bool liveEntity, const Engine::RequestResponder<Response>& result)
    {
        return Request::Begin(connectionId, liveEntity, GameInstance::ServerGuildHandlers(), result);
    }
};

using LanRpgSocialRequests::Refused;

/// A change that only the guild itself takes: checks the requester with `check`, applies `change` to the guild,
/// stores it, tells the members with `tell` and answers.
template <class Response, class Check, class Change, class Tell>
void ChangeGuild(Engine::ConnectionId connectionId, const Engine::RequestResponder<Response>& result, Check check,
                 Change change, Tell tell)
{
    GuildRequest r;
    if (!r.Begin(connectionId, false, result))
        return;
    const ValidateGuildRequestResult v = check(r);
    // Refused sends the error answer itself when the check failed, which is why the handlers
    // simply return after it.
    if (Refused(v, result))
        return;
    // The change is made in place on the shared guild object and has to precede `tell`, which gets
    // only the guild and no separate new value.
    change(*v.Guild());
    r.groups->SetGuild(v.GuildId(), v.Guild());
    tell(*r.messages, v.Guild());
    Answer(result, true, UITextKeys::NONE);
}

/// Gives an online member the role the guild holds for it.
void SyncRole(GuildData& guild, const std::string& characterId)
{
    Engine::Ref<IPlayerCharacterData> member;
    Engine::ConnectionId connectionId = 0;
    // The role is read from the guild, so callers change the guild first. A member who is not
    // online is skipped; its role stays in the guild data alone.
    if (LanRpgSocialRequests::FindOnline(characterId, member, connectionId))
        member->SetGuildRole(guild.GetMemberRole(characterId));
}

/// Clears an online member's guild and tells it; offline members keep their id.
void ClearOnlineMember(IServerGameMessageHandlers& messages, const std::string& characterId, std::int32_t guildId)
{
    // The first callback clears the member's own guild fields, the second tells its client. The
    // guild id is a parameter because the member's own copy is one of the things being cleared.
    LanRpgSocialRequests::ClearOnlineMember(
        characterId, [](IPlayerCharacterData& member) { PlayerCharacterDataExtensions::ClearGuild(member); },
        [&](Engine::ConnectionId connectionId) { messages.SendClearGuildData(connectionId, guildId); });
}

/// The most guilds one search answers.
constexpr std::int32_t MaxFoundGuilds = 50;

// Gives both sides of the guild search the same case, so that "Wolf" is found by "wolf". The text
// is taken by value and changed in place, leaving the caller's string as it was.
std::string Lowered(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can become. Folding goes byte by byte, so a letter encoded in several
    // bytes is not folded as one letter.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Tests one flag in a bit set: options 6 with field 2 gives 2, so the field was asked for; options
// 4 with field 2 gives 0, so it was not.
bool Has(GuildListFieldOptions options, GuildListFieldOptions field)
{
    return (static_cast<std::int32_t>(options) & static_cast<std::int32_t>(field)) != 0;
}

/// A found guild with the optional fields that were asked for.
GuildListEntry ListEntry(GuildData& guild, GuildListFieldOptions options)
{
    GuildListEntry entry;
    entry.Id = guild.id;
    entry.GuildName = guild.guildName;
    entry.Level = guild.level;
    // The requested flags travel with the entry, so the receiver can tell a field that was not
    // asked for from one that is really empty or zero. Id, name and level are filled in
    // regardless.
    entry.FieldOptions = options;
    if (Has(options, GuildListFieldOptions::GuildMessage))
        entry.GuildMessage = guild.guildMessage;
    if (Has(options, GuildListFieldOptions::GuildMessage2))
        entry.GuildMessage2 = guild.guildMessage2;
    if (Has(options, GuildListFieldOptions::Score))
        entry.Score = guild.score;
    if (Has(options, GuildListFieldOptions::Options))
        entry.Options = guild.options;
    if (Has(options, GuildListFieldOptions::AutoAcceptRequests))
        entry.AutoAcceptRequests = guild.autoAcceptRequests;
    if (Has(options, GuildListFieldOptions::Rank))
        entry.Rank = guild.rank;
    if (Has(options, GuildListFieldOptions::CurrentMembers))
        entry.CurrentMembers = guild.CountMember();
    if (Has(options, GuildListFieldOptions::MaxMembers))
        entry.MaxMembers = guild.MaxMember();
    return entry;
}

/// Adds a character to the guild with the guild's lowest role and tells the members. An online character takes the
/// guild at once and is sent all of it; an offline one is listed as it asked and takes the guild at its next spawn.
void AddToGuild(IServerGuildHandlers& groups, IServerGameMessageHandlers& messages,
                const std::shared_ptr<GuildData>& guild, std::int32_t guildId, SocialCharacterData member)
{
    // Callers drop the character's waiting invitation or join requests before coming here; this
    // function touches only the guild, the character and the messages. `member` is taken by value
    // because it may be replaced below.
    Engine::Ref<IPlayerCharacterData> online;
    Engine::ConnectionId connectionId = 0;
    const bool isOnline = LanRpgSocialRequests::FindOnline(member.id, online, connectionId);
    if (isOnline) {
        online->SetGuildId(guildId);
        // A join request can be accepted long after it was sent, so the data stored with it may be
        // out of date. An online character is therefore read afresh.
        member = SocialCharacterData::Create(*online);
    }
    // An offline character's data comes from before it joined, so the guild id has to be set here
    // before the guild takes the entry.
    member.guildId = guildId;
    // The member has to be in the guild before its role is asked for and before the full guild
    // data is sent, or the newcomer would be missing from both.
    guild->AddMember(member);
    groups.SetGuild(guildId, guild);
    if (isOnline) {
        // The new member's own role field follows the guild (the lowest role), not the leader's 0 it started with.
        online->SetGuildRole(guild->GetMemberRole(member.id));
        Senders::SendSetFullGuildData(messages, connectionId, guild);
    }
    Senders::SendAddGuildMemberToMembers(messages, guild, member);
}

/// Whether the host knows the character in a guild: online with a guild id, or listed by any guild.
bool InAnyGuild(const IServerGuildHandlers& groups, const std::string& characterId)
{
    // Asks two sources, because an offline character has no live guild id to read and can be found
    // only in the guilds' member lists.
    Engine::Ref<IPlayerCharacterData> online;
    Engine::ConnectionId connectionId = 0;
    // Ids start at 1 here, so a lower value means no guild. An online character without an id
    // still goes on to the search of the lists.
    if (LanRpgSocialRequests::FindOnline(characterId, online, connectionId) && online->GuildId() >= 1)
        return true;
    for (const std::shared_ptr<GuildData>& guild : groups.GetGuilds())
        if (guild && guild->IsMember(characterId))
            return true;
    return false;
}

/// A page of a list the client asked for: at most the panels' 50 rows.
template <class T>
std::vector<T> Page(const std::vector<T>& list, std::int32_t skip, std::int32_t limit)
{
    // Negative values are raised to 0 before the cast, since -1 would turn into a huge unsigned
    // number. A skip past the end stops at the list's size, which gives an empty page and keeps
    // the subtraction below from wrapping.
    const std::size_t first = std::min(static_cast<std::size_t>(std::max(skip, 0)), list.size());
    // With 120 rows, skip 100 and limit 50, `first` is 100 and the count is the smaller of 50 and
    // 20, so rows 100 to 119 are returned.
    const std::size_t count =
        std::min(static_cast<std::size_t>(std::clamp(limit, 0, MaxFoundGuilds)), list.size() - first);
    return std::vector<T>(list.begin() + static_cast<std::ptrdiff_t>(first),
                          list.begin() + static_cast<std::ptrdiff_t>(first + count));
}

}  // namespace lan_rpg_server_guild_message_handlers_cpp

// Founds a guild with the requester as its first member. All that can refuse the request comes
// before the id is taken and the cost is charged.
void LanRpgServerGuildMessageHandlers::HandleRequestCreateGuild(
    Engine::RequestHandlerData& requestHandler, const RequestCreateGuildMessage& request,
    Engine::RequestResponder<ResponseCreateGuildMessage> result)
{
    using namespace lan_rpg_server_guild_message_handlers_cpp;
    GuildRequest r;
    if (!r.Begin(requestHandler.connectionId, false, result))
        return;
    if (Refused(Rules::CanCreateGuild(*r.player, request.guildName), result))
        return;
    // The counter goes up only after the checks, so a refused request uses up no id. Raising it
    // before use also means a counter at 0 gives 1 as the first id, in keeping with the tests that
    // take ids from 1 up as real.
    const std::int32_t guildId = ++Id;
    Engine::Ref<SocialSystemSetting> setting = SocialGroupData::SystemSetting();
    // Without a social system setting the guild starts with an empty role list, and founding it
    // costs nothing.
    const std::vector<GuildRoleData> roles = setting ? setting->GuildMemberRoles() : std::vector<GuildRoleData>{};
    auto guild = std::make_shared<GuildData>(guildId, request.guildName, SocialCharacterData::Create(*r.player), roles);
    if (setting)
        setting->DecreaseCreateGuildResource(*r.player);
    r.groups->SetGuild(guildId, guild);
    // The character's own id and role are set apart from the guild. The role is asked of the
    // guild, so the guild has to exist first.
    r.player->SetGuildId(guildId);
    r.player->SetGuildRole(guild->GetMemberRole(r.player->Id()));
    // The founder is the only member so far, so the full data goes to this one connection.
    Senders::SendSetFullGuildData(*r.messages, requestHandler.connectionId, guild);
    Answer(result, true, UITextKeys::NONE);
}

// Hands the lead to another member. Two characters change role at once, so both ids are needed
// after the guild has been changed.
void LanRpgServerGuildMessageHandlers::HandleRequestChangeGuildLeader(
    Engine::RequestHandlerData& requestHandler, const RequestChangeGuildLeaderMessage& request,
    Engine::RequestResponder<ResponseChangeGuildLeaderMessage> result)
{
    using namespace lan_rpg_server_guild_message_handlers_cpp;
    GuildRequest r;
    if (!r.Begin(requestHandler.connectionId, false, result))
        return;
    const ValidateGuildRequestResult v = Rules::CanChangeGuildLeader(*r.groups, *r.player, request.memberId);
    if (Refused(v, result))
        return;
    const std::shared_ptr<GuildData>& guild = v.Guild();
    const std::string formerLeader = r.player->Id();
    // From here on the guild answers with the new roles, so both SyncRole calls have to come after
    // this line.
    guild->SetLeader(request.memberId);
    r.groups->SetGuild(v.GuildId(), guild);
    // Both characters' own role fields follow the guild: the new leader holds role 0, the former one the lowest.
    SyncRole(*guild, request.memberId);
    SyncRole(*guild, formerLeader);
    Senders::SendSetGuildLeaderToMembers(*r.messages, guild);
    Senders::SendSetGuildMemberRoleToMembers(*r.messages, guild, request.memberId, GuildData::LeaderRole);
    Answer(result, true, UITextKeys::NONE);
}

void LanRpgServerGuildMessageHandlers::HandleRequestChangeGuildMessage(
    Engine::RequestHandlerData& requestHandler, const RequestChangeGuildMessageMessage& request,
    Engine::RequestResponder<ResponseChangeGuildMessageMessage> result)
{
    using namespace lan_rpg_server_guild_message_handlers_cpp;
    // The lambdas capture the request by reference, which holds because ChangeGuild runs them
    // before it returns and keeps none of them.
    ChangeGuild(
        requestHandler.connectionId, result,
        [&](GuildRequest& r) { return Rules::CanChangeGuildMessage(*r.groups, *r.player, request.message); },
        [&](GuildData& guild) { guild.guildMessage = request.message; }, Senders::SendSetGuildMessageToMembers);
}

void LanRpgServerGuildMessageHandlers::HandleRequestChangeGuildMessage2(
    Engine::RequestHandlerData& requestHandler, const RequestChangeGuildMessageMessage& request,
    Engine::RequestResponder<ResponseChangeGuildMessageMessage> result)
{
    using namespace lan_rpg_server_guild_message_handlers_cpp;
    // Takes the same request type as the first guild message; the rule, the field written and the
    // message sent to members are what differ.
    ChangeGuild(
        requestHandler.connectionId, result,
        [&](GuildRequest& r) { return Rules::CanChangeGuildMessage2(*r.groups, *r.player, request.message); },
        [&](GuildData& guild) { guild.guildMessage2 = request.message; }, Senders::SendSetGuildMessage2ToMembers);
}

void LanRpgServerGuildMessageHandlers::HandleRequestChangeGuildOptions(
    Engine::RequestHandlerData& requestHandler, const RequestChangeGuildOptionsMessage& request,
    Engine::RequestResponder<ResponseChangeGuildOptionsMessage> result)
{
    using namespace lan_rpg_server_guild_message_handlers_cpp;
    ChangeGuild(
        requestHandler.connectionId, result,
        [&](GuildRequest& r) { return Rules::CanChangeGuildOptions(*r.groups, *r.player); },
        [&](GuildData& guild) { guild.options = request.options; }, Senders::SendSetGuildOptionsToMembers);
}

void LanRpgServerGuildMessageHandlers::HandleRequestChangeGuildAutoAcceptRequests(
    Engine::RequestHandlerData& requestHandler, const RequestChangeGuildAutoAcceptRequestsMessage& request,
    Engine::RequestResponder<ResponseChangeGuildAutoAcceptRequestsMessage> result)
{
    using namespace lan_rpg_server_guild_message_handlers_cpp;
    // Uses the same rule as the guild options, so whoever may change those may also switch
    // automatic acceptance.
    ChangeGuild(
        requestHandler.connectionId, result,
        [&](GuildRequest& r) { return Rules::CanChangeGuildOptions(*r.groups, *r.player); },
        [&](GuildData& guild) { guild.autoAcceptRequests = request.autoAcceptRequests; },
        Senders::SendSetGuildAutoAcceptRequestsToMembers);
}

void LanRpgServerGuildMessageHandlers::HandleRequestChangeGuildRole(
    Engine::RequestHandlerData& requestHandler, const RequestChangeGuildRoleMessage& request,
    Engine::RequestResponder<ResponseChangeGuildRoleMessage> result)
{
    using namespace lan_rpg_server_guild_message_handlers_cpp;
    GuildRequest r;
    if (!r.Begin(requestHandler.connectionId, false, result))
        return;
    // The request is const, so the cap is applied to a copy. That copy is what the guild stores
    // and what the members are sent, so both hold the same percentage.
    GuildRoleData roleData = request.guildRoleData;
    // With a maximum of 20, a requested 35 becomes 20 and a requested 10 stays 10. Without a
    // setting no cap is applied.
    if (Engine::Ref<SocialSystemSetting> setting = SocialGroupData::SystemSetting())
        roleData.shareExpPercentage = std::min(roleData.shareExpPercentage, setting->MaxShareExpPercentage());
    const ValidateGuildRequestResult v =
        Rules::CanChangeGuildRole(*r.groups, *r.player, request.guildRole, roleData.roleName);
    if (Refused(v, result))
        return;
    const std::shared_ptr<GuildData>& guild = v.Guild();
    guild->SetRole(request.guildRole, roleData);
    r.groups->SetGuild(v.GuildId(), guild);
    // Goes through the whole guild without asking who holds the changed role; SyncRole passes over
    // those who are offline.
    for (const std::string& memberId : guild->GetMemberIds())
        SyncRole(*guild, memberId);
    Senders::SendSetGuildRoleToMembers(*r.messages, guild, request.guildRole, roleData);
    Answer(result, true, UITextKeys::NONE);
}

void LanRpgServerGuildMessageHandlers::HandleRequestChangeMemberGuildRole(
    Engine::RequestHandlerData& requestHandler, const RequestChangeMemberGuildRoleMessage& request,
    Engine::RequestResponder<ResponseChangeMemberGuildRoleMessage> result)
{
    using namespace lan_rpg_server_guild_message_handlers_cpp;
    GuildRequest r;
    if (!r.Begin(requestHandler.connectionId, false, result))
        return;
    const ValidateGuildRequestResult v = Rules::CanChangeGuildMemberRole(*r.groups, *r.player, request.memberId);
    if (Refused(v, result))
        return;
    const std::shared_ptr<GuildData>& guild = v.Guild();
    // The guild is written first, because SyncRole below takes the member's role from the guild
    // and not from the request.
    guild->SetMemberRole(request.memberId, request.guildRole);
    r.groups->SetGuild(v.GuildId(), guild);
    SyncRole(*guild, request.memberId);
    Senders::SendSetGuildMemberRoleToMembers(*r.messages, guild, request.memberId, request.guildRole);
    Answer(result, true, UITextKeys::NONE);
}

// Offers membership to an online character. Nothing about the guild's members changes until the
// invitee accepts.
void LanRpgServerGuildMessageHandlers::HandleRequestSendGuildInvitation(
    Engine::RequestHandlerData& requestHandler, const RequestSendGuildInvitationMessage& request,
    Engine::RequestResponder<ResponseSendGuildInvitationMessage> result)
{
    using namespace lan_rpg_server_guild_message_handlers_cpp;
    GuildRequest r;
    if (!r.Begin(requestHandler.connectionId, true, result))
        return;
    Engine::Ref<IPlayerCharacterData> invitee;
    Engine::ConnectionId inviteeConnection = 0;
    // FindInvitee is given `result` and answers a failure itself. It has to come before the rule
    // check, which needs the invitee's character and not just its id.
    if (!LanRpgSocialRequests::FindInvitee(request.inviteeId, invitee, inviteeConnection, result))
        return;
    const ValidateGuildRequestResult v = Rules::CanSendGuildInvitation(*r.groups, *r.player, *invitee);
    if (Refused(v, result))
        return;
    // The invitation is recorded under the guild id and the invitee's id; accepting and declining
    // remove it by the same pair.
    r.groups->AppendGuildInvitation(v.GuildId(), request.inviteeId);
    GuildInvitationData invitation;
    LanRpgSocialRequests::SetInviter(invitation, *r.player);
    // Name and level are copied into the notice, so it shows the guild as it was when the
    // invitation went out.
    invitation.GuildId = v.GuildId();
    invitation.GuildName = v.Guild()->guildName;
    invitation.GuildLevel = v.Guild()->level;
    r.messages->SendNotifyGuildInvitation(inviteeConnection, invitation);
    Answer(result, true, UITextKeys::NONE);
}

void LanRpgServerGuildMessageHandlers::HandleRequestAcceptGuildInvitation(
    Engine::RequestHandlerData& requestHandler, const RequestAcceptGuildInvitationMessage& request,
    Engine::RequestResponder<ResponseAcceptGuildInvitationMessage> result)
{
    using namespace lan_rpg_server_guild_message_handlers_cpp;
    GuildRequest r;
    if (!r.Begin(requestHandler.connectionId, true, result))
        return;
    // The guild id comes from the client and the requester is not yet a member, so the rule looks
    // the guild up by that id. The later steps use the guild it returns.
    const ValidateGuildRequestResult v = Rules::CanAcceptGuildInvitation(*r.groups, request.guildId, *r.player);
    if (Refused(v, result))
        return;
    r.groups->RemoveGuildInvitation(request.guildId, r.player->Id());
    // Takes no guild id: joining one guild ends the character's requests to the others as well.
    // One left behind would still be listed and counted there until somebody answered it.
    JoinRequests().RemoveRequester(r.player->Id());
    AddToGuild(*r.groups, *r.messages, v.Guild(), request.guildId, SocialCharacterData::Create(*r.player));
    // The inviter id also comes from the client, but it only addresses this notice and has no say
    // in which guild is joined.
    Senders::SendGameMessageByCharacterId(*r.messages, request.inviterId, UITextKeys::UI_GUILD_INVITATION_ACCEPTED);
    Answer(result, true, UITextKeys::UI_GUILD_INVITATION_ACCEPTED);
}

void LanRpgServerGuildMessageHandlers::HandleRequestDeclineGuildInvitation(
    Engine::RequestHandlerData& requestHandler, const RequestDeclineGuildInvitationMessage& request,
    Engine::RequestResponder<ResponseDeclineGuildInvitationMessage> result)
{
    using namespace lan_rpg_server_guild_message_handlers_cpp;
    GuildRequest r;
    if (!r.Begin(requestHandler.connectionId, true, result))
        return;
    const ValidateGuildRequestResult v = Rules::CanDeclineGuildInvitation(*r.groups, request.guildId, *r.player);
    if (Refused(v, result))
        return;
    // Only this guild's invitation is removed. The character's own join requests stay, since
    // declining leaves it free to join elsewhere.
    r.groups->RemoveGuildInvitation(request.guildId, r.player->Id());
    Senders::SendGameMessageByCharacterId(*r.messages, request.inviterId, UITextKeys::UI_GUILD_INVITATION_DECLINED);
    Answer(result, true, UITextKeys::UI_GUILD_INVITATION_DECLINED);
}

// Removes another member. Someone offline cannot be told now, but is still taken off the guild's
// list.
void LanRpgServerGuildMessageHandlers::HandleRequestKickMemberFromGuild(
    Engine::RequestHandlerData& requestHandler, const RequestKickMemberFromGuildMessage& request,
    Engine::RequestResponder<ResponseKickMemberFromGuildMessage> result)
{
    using namespace lan_rpg_server_guild_message_handlers_cpp;
    GuildRequest r;
    if (!r.Begin(requestHandler.connectionId, false, result))
        return;
    const ValidateGuildRequestResult v = Rules::CanKickMemberFromGuild(*r.groups, *r.player, request.memberId);
    if (Refused(v, result))
        return;
    const std::shared_ptr<GuildData>& guild = v.Guild();
    // The kicked member is told through its own message here, since after RemoveMember the guild's
    // list no longer names it. The members' notice follows the removal.
    ClearOnlineMember(*r.messages, request.memberId, v.GuildId());
    guild->RemoveMember(request.memberId);
    r.groups->SetGuild(v.GuildId(), guild);
    Senders::SendRemoveGuildMemberToMembers(*r.messages, guild, request.memberId);
    Answer(result, true, UITextKeys::NONE);
}

// Handles two different outcomes: a leader who leaves disbands the guild for everyone, while any
// other member just goes and the guild remains.
void LanRpgServerGuildMessageHandlers::HandleRequestLeaveGuild(
    Engine::RequestHandlerData& requestHandler, const EmptyMessage&,
    Engine::RequestResponder<ResponseLeaveGuildMessage> result)
{
    using namespace lan_rpg_server_guild_message_handlers_cpp;
    GuildRequest r;
    if (!r.Begin(requestHandler.connectionId, false, result))
        return;
    const ValidateGuildRequestResult v = Rules::CanLeaveGuild(*r.groups, *r.player);
    if (Refused(v, result))
        return;
    // A shared_ptr of its own keeps the guild alive to the end of the handler, whatever
    // RemoveGuild lets go of.
    const std::shared_ptr<GuildData> guild = v.Guild();
    const std::int32_t guildId = v.GuildId();
    if (r.player->Id() == guild->leaderId) {
        // This has to run before RemoveGuild. The branch sends the leader nothing separately, so
        // the leader's own clearing depends on being among these member ids.
        for (const std::string& memberId : guild->GetMemberIds())
            ClearOnlineMember(*r.messages, memberId, guildId);
        r.groups->RemoveGuild(guildId);
        // Requests still waiting at a disbanded guild would have nobody left to answer them.
        JoinRequests().RemoveGuild(guildId);
    } else {
        // A member who leaves is the requester, so the character and connection are already at
        // hand and no online lookup is needed, unlike for a kick.
        PlayerCharacterDataExtensions::ClearGuild(*r.player);
        guild->RemoveMember(r.player->Id());
        r.groups->SetGuild(guildId, guild);
        Senders::SendRemoveGuildMemberToMembers(*r.messages, guild, r.player->Id());
        r.messages->SendClearGuildData(requestHandler.connectionId, guildId);
    }
    Answer(result, true, UITextKeys::NONE);
}

void LanRpgServerGuildMessageHandlers::HandleRequestIncreaseGuildSkillLevel(
    Engine::RequestHandlerData& requestHandler, const RequestIncreaseGuildSkillLevelMessage& request,
    Engine::RequestResponder<ResponseIncreaseGuildSkillLevelMessage> result)
{
    using namespace lan_rpg_server_guild_message_handlers_cpp;
    ChangeGuild(
        requestHandler.connectionId, result,
        [&](GuildRequest& r) { return Rules::CanIncreaseGuildSkillLevel(*r.groups, *r.player, request.dataId); },
        [&](GuildData& guild) { guild.AddSkillLevel(request.dataId); },
        [&](IServerGameMessageHandlers& messages, const std::shared_ptr<GuildData>& guild) {
            // Both messages are sent after AddSkillLevel has run, so they are built from the guild
            // as changed: one for the skill's level, one for the guild's level, experience and
            // skill points.
            Senders::SendSetGuildSkillLevelToMembers(messages, guild, request.dataId);
            Senders::SendSetGuildLevelExpSkillPointToMembers(messages, guild);
        });
}

// Asks to join a guild, which ends in one of two successes: immediate membership, or a request
// that waits for an answer. The message in the answer tells the client which.
void LanRpgServerGuildMessageHandlers::HandleRequestSendGuildRequest(
    Engine::RequestHandlerData& requestHandler, const RequestSendGuildRequestMessage& request,
    Engine::RequestResponder<ResponseSendGuildRequestMessage> result)
{
    using namespace lan_rpg_server_guild_message_handlers_cpp;
    GuildRequest r;
    if (!r.Begin(requestHandler.connectionId, false, result))
        return;
    const ValidateGuildRequestResult v = Rules::CanSendGuildRequest(*r.groups, *r.player, request.guildId);
    if (Refused(v, result))
        return;
    // Requests are kept by guild and character, so a character may ask several guilds but not the
    // same one twice while the first request waits.
    if (JoinRequests().Has(v.GuildId(), r.player->Id())) {
        Answer(result, false, UITextKeys::UI_ERROR_GUILD_REQUEST_ALREADY_SENT);
        return;
    }
    const std::shared_ptr<GuildData>& guild = v.Guild();
    // With room for 30, a guild of 29 takes the character at once, while at 30 the request is left
    // waiting.
    if (guild->autoAcceptRequests && guild->CountMember() < guild->MaxMember()) {
        // Joining at once makes the character's requests to other guilds pointless, so they go
        // before it is added.
        JoinRequests().RemoveRequester(r.player->Id());
        AddToGuild(*r.groups, *r.messages, guild, v.GuildId(), SocialCharacterData::Create(*r.player));
        Answer(result, true, UITextKeys::UI_GUILD_REQUEST_ACCEPTED);
        return;
    }
    // The request waits for an answer; so does one to a full guild that takes anyone, to be answered once it has room.
    JoinRequests().Add(v.GuildId(), SocialCharacterData::Create(*r.player));
    Answer(result, true, UITextKeys::UI_GUILD_REQUESTED);
}

// Lets a guild take in a character that asked to join. The requester may be offline by now, in
// which case the data stored with the request stands in for the live character.
void LanRpgServerGuildMessageHandlers::HandleRequestAcceptGuildRequest(
    Engine::RequestHandlerData& requestHandler, const RequestAcceptGuildRequestMessage& request,
    Engine::RequestResponder<ResponseAcceptGuildRequestMessage> result)
{
    using namespace lan_rpg_server_guild_message_handlers_cpp;
    GuildRequest r;
    if (!r.Begin(requestHandler.connectionId, false, result))
        return;
    const ValidateGuildRequestResult v = Rules::CanAcceptGuildRequest(*r.groups, *r.player);
    if (Refused(v, result))
        return;
    SocialCharacterData requester;
    // The rule above is not told which requester is meant, so the request itself is looked up
    // here. An id without a waiting request at this guild is refused, which keeps a client from
    // adding a character that never asked.
    if (!JoinRequests().TryGet(v.GuildId(), request.requesterId, requester)) {
        Answer(result, false, UITextKeys::UI_ERROR_GUILD_REQUEST_NOT_FOUND);
        return;
    }
    // Joined elsewhere since asking (an invitation, or a guild founded): the request is void.
    if (InAnyGuild(*r.groups, request.requesterId)) {
        // Drops the void request from this guild only; one waiting at another guild meets the same
        // test when it is answered there.
        JoinRequests().Remove(v.GuildId(), request.requesterId);
        Answer(result, false, UITextKeys::UI_ERROR_CHARACTER_JOINED_ANOTHER_GUILD);
        return;
    }
    // `requester` is a local copy filled by TryGet, so it can still be used once the stored
    // requests are gone.
    JoinRequests().RemoveRequester(request.requesterId);
    AddToGuild(*r.groups, *r.messages, v.Guild(), v.GuildId(), requester);
    Senders::SendGameMessageByCharacterId(*r.messages, request.requesterId, UITextKeys::UI_GUILD_REQUEST_ACCEPTED);
    Answer(result, true, UITextKeys::UI_GUILD_REQUEST_ACCEPTED);
}

void LanRpgServerGuildMessageHandlers::HandleRequestDeclineGuildRequest(
    Engine::RequestHandlerData& requestHandler, const RequestDeclineGuildRequestMessage& request,
    Engine::RequestResponder<ResponseDeclineGuildRequestMessage> result)
{
    using namespace lan_rpg_server_guild_message_handlers_cpp;
    GuildRequest r;
    if (!r.Begin(requestHandler.connectionId, false, result))
        return;
    const ValidateGuildRequestResult v = Rules::CanDeclineGuildRequest(*r.groups, *r.player);
    if (Refused(v, result))
        return;
    // If two members decline the same request, the second gets this error and the requester is not
    // notified twice.
    if (!JoinRequests().Has(v.GuildId(), request.requesterId)) {
        Answer(result, false, UITextKeys::UI_ERROR_GUILD_REQUEST_NOT_FOUND);
        return;
    }
    JoinRequests().Remove(v.GuildId(), request.requesterId);
    Senders::SendGameMessageByCharacterId(*r.messages, request.requesterId, UITextKeys::UI_GUILD_REQUEST_DECLINED);
    Answer(result, true, UITextKeys::UI_GUILD_REQUEST_DECLINED);
}

void LanRpgServerGuildMessageHandlers::HandleRequestGetGuildRequests(
    Engine::RequestHandlerData& requestHandler, const RequestGetGuildRequestsMessage& request,
    Engine::RequestResponder<ResponseGetGuildRequestsMessage> result)
{
    using namespace lan_rpg_server_guild_message_handlers_cpp;
    GuildRequest r;
    if (!r.Begin(requestHandler.connectionId, false, result))
        return;
    // Only those who may answer the requests see them.
    const ValidateGuildRequestResult v = Rules::CanDeclineGuildRequest(*r.groups, *r.player);
    if (Refused(v, result))
        return;
    ResponseGetGuildRequestsMessage response;
    response.message = UITextKeys::NONE;
    // Skip and limit come from the client; Page bounds them, so odd values give a short or empty
    // page and not an error.
    response.guildRequests = Page(JoinRequests().Of(v.GuildId()), request.skip, request.limit);
    result(Engine::ResponseCode::Success, response);
}

void LanRpgServerGuildMessageHandlers::HandleRequestFindGuilds(
    Engine::RequestHandlerData& requestHandler, const RequestFindGuildsMessage& request,
    Engine::RequestResponder<ResponseFindGuildsMessage> result)
{
    using namespace lan_rpg_server_guild_message_handlers_cpp;
    // A search needs a character but no guild, so it tests the connection directly and does
    // without GuildRequest.
    if (!ServerRequestFrame::FindCharacter(requestHandler.connectionId)) {
        ServerRequestFrame::Answer(result, false, UITextKeys::UI_ERROR_NOT_LOGGED_IN);
        return;
    }
    ResponseFindGuildsMessage response;
    response.message = UITextKeys::NONE;
    const Engine::Ref<IServerGuildHandlers>& guilds = GameInstance::ServerGuildHandlers();
    // The count asked for comes from the client: a page is at most the panel's 50 rows.
    const std::int32_t skip = std::max(request.skip, 0);
    // A limit of 0 or less leaves no rows to return, and the answer is still a success.
    const std::int32_t limit = std::clamp(request.limit, 0, MaxFoundGuilds);
    std::int32_t matched = 0;
    // Lowered once, outside the loop. An empty name matches every guild, because searching for an
    // empty string succeeds at position 0.
    const std::string wanted = Lowered(request.guildName);
    // If there is no guild service the loop runs over an empty list, so the client gets a success
    // with no guilds.
    for (const std::shared_ptr<GuildData>& guild :
         guilds ? guilds->GetGuilds() : std::vector<std::shared_ptr<GuildData>>()) {
        if (!guild || Lowered(guild->guildName).find(wanted) == std::string::npos)
            continue;
        // Skipping counts matches, not guilds. With skip 2 and limit 3, the first two matches are
        // passed over, the next three are listed and a sixth ends the loop.
        if (matched++ < skip)
            continue;
        if (static_cast<std::int32_t>(response.guilds.size()) >= limit)
            break;
        response.guilds.push_back(ListEntry(*guild, request.fieldOptions));
    }
    result(Engine::ResponseCode::Success, response);
}

// Shows the basic data of a guild by id. The requester need not belong to it, so no member rule is
// applied.
void LanRpgServerGuildMessageHandlers::HandleRequestGetGuildInfo(
    Engine::RequestHandlerData& requestHandler, const RequestGetGuildInfoMessage& request,
    Engine::RequestResponder<ResponseGetGuildInfoMessage> result)
{
    using ServerRequestFrame::Answer;
    if (!ServerRequestFrame::FindCharacter(requestHandler.connectionId)) {
        Answer(result, false, UITextKeys::UI_ERROR_NOT_LOGGED_IN);
        return;
    }
    std::shared_ptr<GuildData> guild;
    const Engine::Ref<IServerGuildHandlers>& guilds = GameInstance::ServerGuildHandlers();
    // The lookup can fail in three ways: no guild service, an unknown id or a null entry. All get
    // the same answer.
    if (!guilds || !guilds->TryGetGuild(request.guildId, guild) || !guild) {
        Answer(result, false, UITextKeys::UI_ERROR_GUILD_NOT_FOUND);
        return;
    }
    ResponseGetGuildInfoMessage response;
    response.message = UITextKeys::NONE;
    response.guild.Id = guild->id;
    response.guild.GuildName = guild->guildName;
    response.guild.Level = guild->level;
    response.guild.Options = guild->options;
    // Marks Options as the only optional field filled in, so the receiver does not take the unset
    // score, rank or member counts for real values.
    response.guild.FieldOptions = GuildListFieldOptions::Options;
    result(Engine::ResponseCode::Success, response);
}

// Counts the join requests that the requester could answer. A connection that fails Begin still
// gets an error.
void LanRpgServerGuildMessageHandlers::HandleRequestGuildRequestNotification(
    Engine::RequestHandlerData& requestHandler, const EmptyMessage&,
    Engine::RequestResponder<ResponseGuildRequestNotificationMessage> result)
{
    using namespace lan_rpg_server_guild_message_handlers_cpp;
    GuildRequest r;
    if (!r.Begin(requestHandler.connectionId, false, result))
        return;
    // The requests waiting for this character's answer: none for a member who may not answer them, nor outside a
    // guild. Neither is an error, since the badge asks whenever it shows.
    const ValidateGuildRequestResult v = Rules::CanDeclineGuildRequest(*r.groups, *r.player);
    ResponseGuildRequestNotificationMessage response;
    response.message = UITextKeys::NONE;
    // Refused is not called here, as it would send an error answer. The guild id is read only
    // after a successful check, and otherwise the count is 0.
    response.notificationCount = v.IsSuccess() ? JoinRequests().CountOf(v.GuildId()) : 0;
    result(Engine::ResponseCode::Success, response);
}

}  // namespace Korvane
