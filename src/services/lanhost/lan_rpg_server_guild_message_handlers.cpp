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
    template <class Response>
    bool Begin(Engine::ConnectionId connectionId, bool liveEntity, const Engine::RequestResponder<Response>& result)
    {
        return Request::Begin(connectionId, liveEntity, GameInstance::ServerGuildHandlers(), result);
    }
};

using LanRpgSocialRequests::Refused;

/// Gives an online member the role the guild holds for it.
void SyncRole(GuildData& guild, const std::string& characterId)
{
    Engine::Ref<IPlayerCharacterData> member;
    Engine::ConnectionId connectionId = 0;
    if (LanRpgSocialRequests::FindOnline(characterId, member, connectionId))
        member->SetGuildRole(guild.GetMemberRole(characterId));
}

/// Clears an online member's guild and tells it; offline members keep their id.
void ClearOnlineMember(IServerGameMessageHandlers& messages, const std::string& characterId, std::int32_t guildId)
{
    LanRpgSocialRequests::ClearOnlineMember(
        characterId, [](IPlayerCharacterData& member) { PlayerCharacterDataExtensions::ClearGuild(member); },
        [&](Engine::ConnectionId connectionId) { messages.SendClearGuildData(connectionId, guildId); });
}

/// The most guilds one search answers.
constexpr std::int32_t MaxFoundGuilds = 50;

std::string Lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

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

template <class Response>
void AnswerUnimplemented(const Engine::RequestResponder<Response>& result)
{
    Response response;
    response.message = UITextKeys::NONE;
    result(Engine::ResponseCode::Unimplemented, response);
}

}  // namespace lan_rpg_server_guild_message_handlers_cpp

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
    const std::int32_t guildId = ++Id;
    Engine::Ref<SocialSystemSetting> setting = SocialGroupData::SystemSetting();
    const std::vector<GuildRoleData> roles = setting ? setting->GuildMemberRoles() : std::vector<GuildRoleData>{};
    auto guild = std::make_shared<GuildData>(guildId, request.guildName, SocialCharacterData::Create(*r.player), roles);
    if (setting)
        setting->DecreaseCreateGuildResource(*r.player);
    r.groups->SetGuild(guildId, guild);
    r.player->SetGuildId(guildId);
    r.player->SetGuildRole(guild->GetMemberRole(r.player->Id()));
    Senders::SendSetFullGuildData(*r.messages, requestHandler.connectionId, guild);
    Answer(result, true, UITextKeys::NONE);
}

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
    GuildRequest r;
    if (!r.Begin(requestHandler.connectionId, false, result))
        return;
    const ValidateGuildRequestResult v = Rules::CanChangeGuildMessage(*r.groups, *r.player, request.message);
    if (Refused(v, result))
        return;
    v.Guild()->guildMessage = request.message;
    r.groups->SetGuild(v.GuildId(), v.Guild());
    Senders::SendSetGuildMessageToMembers(*r.messages, v.Guild());
    Answer(result, true, UITextKeys::NONE);
}

void LanRpgServerGuildMessageHandlers::HandleRequestChangeGuildMessage2(
    Engine::RequestHandlerData& requestHandler, const RequestChangeGuildMessageMessage& request,
    Engine::RequestResponder<ResponseChangeGuildMessageMessage> result)
{
    using namespace lan_rpg_server_guild_message_handlers_cpp;
    GuildRequest r;
    if (!r.Begin(requestHandler.connectionId, false, result))
        return;
    const ValidateGuildRequestResult v = Rules::CanChangeGuildMessage2(*r.groups, *r.player, request.message);
    if (Refused(v, result))
        return;
    v.Guild()->guildMessage2 = request.message;
    r.groups->SetGuild(v.GuildId(), v.Guild());
    Senders::SendSetGuildMessage2ToMembers(*r.messages, v.Guild());
    Answer(result, true, UITextKeys::NONE);
}

void LanRpgServerGuildMessageHandlers::HandleRequestChangeGuildOptions(
    Engine::RequestHandlerData& requestHandler, const RequestChangeGuildOptionsMessage& request,
    Engine::RequestResponder<ResponseChangeGuildOptionsMessage> result)
{
    using namespace lan_rpg_server_guild_message_handlers_cpp;
    GuildRequest r;
    if (!r.Begin(requestHandler.connectionId, false, result))
        return;
    const ValidateGuildRequestResult v = Rules::CanChangeGuildOptions(*r.groups, *r.player);
    if (Refused(v, result))
        return;
    v.Guild()->options = request.options;
    r.groups->SetGuild(v.GuildId(), v.Guild());
    Senders::SendSetGuildOptionsToMembers(*r.messages, v.Guild());
    Answer(result, true, UITextKeys::NONE);
}

void LanRpgServerGuildMessageHandlers::HandleRequestChangeGuildAutoAcceptRequests(
    Engine::RequestHandlerData& requestHandler, const RequestChangeGuildAutoAcceptRequestsMessage& request,
    Engine::RequestResponder<ResponseChangeGuildAutoAcceptRequestsMessage> result)
{
    using namespace lan_rpg_server_guild_message_handlers_cpp;
    GuildRequest r;
    if (!r.Begin(requestHandler.connectionId, false, result))
        return;
    const ValidateGuildRequestResult v = Rules::CanChangeGuildOptions(*r.groups, *r.player);
    if (Refused(v, result))
        return;
    v.Guild()->autoAcceptRequests = request.autoAcceptRequests;
    r.groups->SetGuild(v.GuildId(), v.Guild());
    Senders::SendSetGuildAutoAcceptRequestsToMembers(*r.messages, v.Guild());
    Answer(result, true, UITextKeys::NONE);
}

void LanRpgServerGuildMessageHandlers::HandleRequestChangeGuildRole(
    Engine::RequestHandlerData& requestHandler, const RequestChangeGuildRoleMessage& request,
    Engine::RequestResponder<ResponseChangeGuildRoleMessage> result)
{
    using namespace lan_rpg_server_guild_message_handlers_cpp;
    GuildRequest r;
    if (!r.Begin(requestHandler.connectionId, false, result))
        return;
    GuildRoleData roleData = request.guildRoleData;
    if (Engine::Ref<SocialSystemSetting> setting = SocialGroupData::SystemSetting())
        roleData.shareExpPercentage = std::min(roleData.shareExpPercentage, setting->MaxShareExpPercentage());
    const ValidateGuildRequestResult v =
        Rules::CanChangeGuildRole(*r.groups, *r.player, request.guildRole, roleData.roleName);
    if (Refused(v, result))
        return;
    const std::shared_ptr<GuildData>& guild = v.Guild();
    guild->SetRole(request.guildRole, roleData);
    r.groups->SetGuild(v.GuildId(), guild);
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
    guild->SetMemberRole(request.memberId, request.guildRole);
    r.groups->SetGuild(v.GuildId(), guild);
    SyncRole(*guild, request.memberId);
    Senders::SendSetGuildMemberRoleToMembers(*r.messages, guild, request.memberId, request.guildRole);
    Answer(result, true, UITextKeys::NONE);
}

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
    if (!LanRpgSocialRequests::FindOnline(request.inviteeId, invitee, inviteeConnection)) {
        Answer(result, false, UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND);
        return;
    }
    const ValidateGuildRequestResult v = Rules::CanSendGuildInvitation(*r.groups, *r.player, *invitee);
    if (Refused(v, result))
        return;
    r.groups->AppendGuildInvitation(v.GuildId(), request.inviteeId);
    GuildInvitationData invitation;
    invitation.InviterId = r.player->Id();
    invitation.InviterName = r.player->CharacterName();
    invitation.InviterLevel = r.player->Level();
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
    const ValidateGuildRequestResult v = Rules::CanAcceptGuildInvitation(*r.groups, request.guildId, *r.player);
    if (Refused(v, result))
        return;
    const std::shared_ptr<GuildData>& guild = v.Guild();
    r.player->SetGuildId(request.guildId);
    const SocialCharacterData member = SocialCharacterData::Create(*r.player);
    guild->AddMember(member);
    r.groups->SetGuild(request.guildId, guild);
    r.groups->RemoveGuildInvitation(request.guildId, r.player->Id());
    // The new member's own role field follows the guild (the lowest role), not the leader's 0 it started with.
    r.player->SetGuildRole(guild->GetMemberRole(r.player->Id()));
    Senders::SendSetFullGuildData(*r.messages, requestHandler.connectionId, guild);
    Senders::SendAddGuildMemberToMembers(*r.messages, guild, member);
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
    r.groups->RemoveGuildInvitation(request.guildId, r.player->Id());
    Senders::SendGameMessageByCharacterId(*r.messages, request.inviterId, UITextKeys::UI_GUILD_INVITATION_DECLINED);
    Answer(result, true, UITextKeys::UI_GUILD_INVITATION_DECLINED);
}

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
    ClearOnlineMember(*r.messages, request.memberId, v.GuildId());
    guild->RemoveMember(request.memberId);
    r.groups->SetGuild(v.GuildId(), guild);
    Senders::SendRemoveGuildMemberToMembers(*r.messages, guild, request.memberId);
    Answer(result, true, UITextKeys::NONE);
}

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
    const std::shared_ptr<GuildData> guild = v.Guild();
    const std::int32_t guildId = v.GuildId();
    if (r.player->Id() == guild->leaderId) {
        for (const std::string& memberId : guild->GetMemberIds())
            ClearOnlineMember(*r.messages, memberId, guildId);
        r.groups->RemoveGuild(guildId);
    } else {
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
    GuildRequest r;
    if (!r.Begin(requestHandler.connectionId, false, result))
        return;
    const ValidateGuildRequestResult v = Rules::CanIncreaseGuildSkillLevel(*r.groups, *r.player, request.dataId);
    if (Refused(v, result))
        return;
    v.Guild()->AddSkillLevel(request.dataId);
    r.groups->SetGuild(v.GuildId(), v.Guild());
    Senders::SendSetGuildSkillLevelToMembers(*r.messages, v.Guild(), request.dataId);
    Senders::SendSetGuildLevelExpSkillPointToMembers(*r.messages, v.Guild());
    Answer(result, true, UITextKeys::NONE);
}

void LanRpgServerGuildMessageHandlers::HandleRequestSendGuildRequest(
    Engine::RequestHandlerData&, const RequestSendGuildRequestMessage&,
    Engine::RequestResponder<ResponseSendGuildRequestMessage> result)
{
    lan_rpg_server_guild_message_handlers_cpp::AnswerUnimplemented(result);
}

void LanRpgServerGuildMessageHandlers::HandleRequestAcceptGuildRequest(
    Engine::RequestHandlerData&, const RequestAcceptGuildRequestMessage&,
    Engine::RequestResponder<ResponseAcceptGuildRequestMessage> result)
{
    lan_rpg_server_guild_message_handlers_cpp::AnswerUnimplemented(result);
}

void LanRpgServerGuildMessageHandlers::HandleRequestDeclineGuildRequest(
    Engine::RequestHandlerData&, const RequestDeclineGuildRequestMessage&,
    Engine::RequestResponder<ResponseDeclineGuildRequestMessage> result)
{
    lan_rpg_server_guild_message_handlers_cpp::AnswerUnimplemented(result);
}

void LanRpgServerGuildMessageHandlers::HandleRequestGetGuildRequests(
    Engine::RequestHandlerData&, const RequestGetGuildRequestsMessage&,
    Engine::RequestResponder<ResponseGetGuildRequestsMessage> result)
{
    lan_rpg_server_guild_message_handlers_cpp::AnswerUnimplemented(result);
}

void LanRpgServerGuildMessageHandlers::HandleRequestFindGuilds(
    Engine::RequestHandlerData& requestHandler, const RequestFindGuildsMessage& request,
    Engine::RequestResponder<ResponseFindGuildsMessage> result)
{
    using namespace lan_rpg_server_guild_message_handlers_cpp;
    if (!ServerRequestFrame::FindCharacter(requestHandler.connectionId)) {
        ServerRequestFrame::Answer(result, false, UITextKeys::UI_ERROR_NOT_LOGGED_IN);
        return;
    }
    ResponseFindGuildsMessage response;
    response.message = UITextKeys::NONE;
    const Engine::Ref<IServerGuildHandlers>& guilds = GameInstance::ServerGuildHandlers();
    // The count asked for comes from the client: a page is at most the panel's 50 rows.
    const std::int32_t skip = std::max(request.skip, 0);
    const std::int32_t limit = std::clamp(request.limit, 0, MaxFoundGuilds);
    std::int32_t matched = 0;
    const std::string wanted = Lowered(request.guildName);
    for (const std::shared_ptr<GuildData>& guild :
         guilds ? guilds->GetGuilds() : std::vector<std::shared_ptr<GuildData>>()) {
        if (!guild || Lowered(guild->guildName).find(wanted) == std::string::npos)
            continue;
        if (matched++ < skip)
            continue;
        if (static_cast<std::int32_t>(response.guilds.size()) >= limit)
            break;
        response.guilds.push_back(ListEntry(*guild, request.fieldOptions));
    }
    result(Engine::ResponseCode::Success, response);
}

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
    response.guild.FieldOptions = GuildListFieldOptions::Options;
    result(Engine::ResponseCode::Success, response);
}

void LanRpgServerGuildMessageHandlers::HandleRequestGuildRequestNotification(
    Engine::RequestHandlerData&, const EmptyMessage&,
    Engine::RequestResponder<ResponseGuildRequestNotificationMessage> result)
{
    lan_rpg_server_guild_message_handlers_cpp::AnswerUnimplemented(result);
}

}  // namespace Korvane
